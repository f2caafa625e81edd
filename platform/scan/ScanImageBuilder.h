#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmoor::scan {

// What a device says of the frame it is about to send (the fields of SANE_Parameters).
struct FrameParameters {
    enum Format { Gray, RGB, Red, Green, Blue };
    Format format = Gray;
    bool lastFrame = true;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    // -1 when the device does not know the height in advance (hand scanners, sheet feeders).
    int lines = 0;
    int depth = 8;
};

// Assembles the bytes of one or more frames into an image: grey frames of 1 bit become a
// black-and-white image, 8- and 16-bit grey frames an 8-bit grey image, RGB frames (one
// interleaved frame or three single-colour frames) a 24-bit image. 16-bit samples (host byte
// order) keep their high byte. Bytes past the pixels of a line are skipped.
//
// The data comes from a device driver, so everything is checked: parameters that do not fit
// together, frames that disagree, and images beyond kMaxPixels fail with a message.
class ScanImageBuilder {
public:
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 30;
    static constexpr int kMaxWidth = 1 << 18;

    // Starts a frame; false (with `error`) when the parameters cannot be read.
    bool beginFrame(const FrameParameters& params, QString* error);
    // Takes the next bytes of the current frame, in any chunking.
    bool append(const std::uint8_t* data, std::size_t size, QString* error);
    // Ends the current frame. A frame shorter than announced keeps the lines that arrived; a
    // frame without a single complete line fails.
    bool endFrame(QString* error);
    // True once the frame flagged as last has ended.
    bool complete() const { return complete_; }
    // The assembled image (null until complete).
    QImage image() const;

private:
    enum class Kind { None, Mono, Gray, Color };
    bool fail(QString* error, const QString& message);
    void storeLine(const std::uint8_t* line);
    std::uint8_t* outputRow(std::int64_t y);

    FrameParameters params_;
    Kind kind_ = Kind::None;
    int width_ = 0;
    std::size_t rowBytes_ = 0;
    std::int64_t height_ = 0;       // lines of the image (from the first frame)
    std::int64_t linesInFrame_ = 0;  // complete lines of the current frame
    bool inFrame_ = false;
    bool complete_ = false;
    int framesSeen_ = 0;            // bit mask of the single-colour frames received
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> line_;
    std::size_t lineFill_ = 0;
};

}  // namespace pixmoor::scan
