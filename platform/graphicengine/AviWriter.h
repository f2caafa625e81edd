#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace pixmoor::graphicengine {

// Writes an AVI movie through FFmpeg, one picture per frame. The movie is built in the
// private temporary folder and put in place by `close`, so an existing file of that name is
// replaced only by a complete movie. Every failure throws GraphicEngineError.
class AviWriter {
public:
    // `codec` is a FourCC: "msvc" (Microsoft Video 1), "cvid" (Cinepak), "iv50" (Indeo 5),
    // "mrle" (Microsoft RLE) or "DIVX" (MPEG-4 part 2), case-insensitive. Microsoft RLE frames
    // are 8-bit palette pictures of our own encoder; the others are FFmpeg's. A codec that
    // cannot be written here is refused with a message naming it.
    AviWriter(const QString& target, int frameCount, const QString& codec);
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Appends a frame. The first frame fixes the movie's picture size and its timing:
    // `duration` seconds for all `frameCount` frames; later pictures are scaled to that size.
    // Where a codec needs sides of a multiple of 2 or 4, the frame is that picture padded with
    // black on the right and at the bottom.
    void addFrame(const QImage& picture, int duration);

    // Finishes the movie and writes it to the target.
    void close();

    // True when movies of the FourCC can be written here (false for unknown ones).
    static bool isAvailable(const QString& codec);

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace pixmoor::graphicengine
