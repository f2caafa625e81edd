#pragma once

#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/JpegTransform.h"
#include "platform/graphicengine/RawDecoder.h"
#include "platform/graphicengine/RawExif.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

namespace pixmoor::graphicengine {

class AviWriter;
class VideoReader;

// The imaging engine of the main program: one current picture, loaded from and saved to files
// of many formats, camera RAW development, RAW EXIF, lossless JPEG work on files (transforms,
// EXIF/IPTC copy, comments), pages of multi-page files, video frames and AVI writing.
// Every failing call throws GraphicEngineError; files are only ever replaced whole (temporary
// file, then rename), so a failure never damages an existing file.
class GraphicEngine {
public:
    GraphicEngine();
    ~GraphicEngine();
    GraphicEngine(const GraphicEngine&) = delete;
    GraphicEngine& operator=(const GraphicEngine&) = delete;

    // The current picture.
    void LoadImage(const QString& file);  // a camera RAW file gives its embedded preview
    void SaveImage(const QString& file);  // format by extension: jpg jp2 j2k jpc ico bmp gif tif png
    void JPEGQuality(int quality);        // JPEG 1..100; JPEG 2000 1..40, 40 = lossless
    void BitsPerPixel(int bits);          // depth of the next icon save: 24, 8, 4, 2 or 1
    int ImageWidth() const;
    int ImageHeight() const;
    const QImage& image() const { return image_; }

    // Binary exchange of the current picture: "BMP" (and "JPG" for loading).
    QByteArray SaveToBinary(const QString& format) const;
    void LoadFromBinary(const QByteArray& data, const QString& format);

    // Pages of multi-page files (TIFF pages, GIF frames, icon images), from 1.
    void LoadPage(const QString& file, int page);
    int PageCount() const { return pageCount_; }

    // Camera RAW development of the sensor data into the current picture.
    void LoadRAW(const QString& file, const RawDevelopment& settings);

    // EXIF of a camera RAW file: ReadEXIF returns the number of entries read (0 = none) and
    // EXIFValue answers by tag name ("Main.Make", "Sub.s", "Nikon.ISO"...) for that file;
    // empty when it has no such entry.
    int ReadEXIF(const QString& file);
    QString EXIFValue(const QString& tag) const;

    // Files handled without touching the current picture.
    // 1 = done; a partial edge that the operation cannot move is trimmed or kept (`edges`).
    int TransformJPEG(const QString& source, const QString& target, int operation,
                      JpegTransform::EdgeBlocks edges = JpegTransform::EdgeBlocks::Trim);
    // The pixels of the file's right and bottom edge that the operation cannot move losslessly.
    JpegTransform::PartialEdge JPEGPartialEdge(const QString& file, int operation);
    void CopyEXIF(const QString& sourceJpeg, const QString& targetJpeg);
    void CopyIPTC(const QString& sourceJpeg, const QString& targetJpeg);
    QString GetJPEGComment(const QString& file);
    void SetJPEGComment(const QString& file, const QString& text);
    void ConvertTIFFToPDF(const QString& tiff, const QString& pdf, const QString& producer);

    // Video: frames numbered from 1.0; the sought frame becomes the current picture.
    double OpenVideo(const QString& file);
    double VideoFrameRate() const;
    void SeekVideoFrame(double position);
    void CloseVideo();

    // AVI writing: the current picture is appended as a frame (position -1 = at the end).
    void OpenAVI(const QString& file, int frameCount, const QString& codec);
    void AddAVIFrame(int position, int duration);
    void CloseAVI();
    // Drops the movie being written without writing it; an existing file stays as it was.
    void AbortAVI();
    // Whether movies of the codec (a FourCC of OpenAVI) can be written on this system.
    static bool AVICodecAvailable(const QString& codec);

private:
    const QImage& requireImage() const;

    QImage image_;
    int jpegQuality_ = 90;
    int iconBits_ = 24;
    int pageCount_ = 0;
    RawExif::Entries exif_;
    std::unique_ptr<VideoReader> video_;
    std::unique_ptr<AviWriter> avi_;
};

}  // namespace pixmoor::graphicengine
