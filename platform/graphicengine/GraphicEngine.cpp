/*
 * Keeps one current picture with its page count, save settings and EXIF entries, and owns at most
 * one open video and one AVI movie. Loading, RAW development and video seeking put their result
 * into the picture; saving, binary export and AVI frames take it from there. The JPEG and TIFF
 * calls work on files and leave this state alone. Video and AVI calls need their open call first,
 * and an AVI movie reaches its target only through `CloseAVI`.
 */
#include "platform/graphicengine/GraphicEngine.h"

#include "platform/graphicengine/AviWriter.h"
#include "platform/graphicengine/ImageFiles.h"
#include "platform/graphicengine/JpegMetadata.h"
#include "platform/graphicengine/JpegTransform.h"
#include "platform/graphicengine/TiffToPdf.h"
#include "platform/graphicengine/VideoReader.h"

namespace pixmoor::graphicengine {

// Defined here rather than in the header, where VideoReader and AviWriter are only declared:
// destroying the unique pointers needs the complete types.
GraphicEngine::GraphicEngine() = default;
GraphicEngine::~GraphicEngine() = default;

// Gives saving, binary export and AVI frames one common error when nothing has been loaded.
const QImage& GraphicEngine::requireImage() const {
    if (image_.isNull())
        throw GraphicEngineError(QStringLiteral("The graphic engine holds no image."));
    return image_;
}

void GraphicEngine::LoadImage(const QString& file) {
    // The page count is known before the picture, so a failed load leaves both unchanged.
    const int pages = ImageFiles::pageCount(file);
    image_ = ImageFiles::load(file, 1);
    pageCount_ = pages;
}

void GraphicEngine::SaveImage(const QString& file) {
    // Both settings go along whatever the format, and they stay in force for later saves.
    ImageFiles::save(file, requireImage(), {jpegQuality_, iconBits_});
}

// A refused value leaves the previous setting in place.
void GraphicEngine::JPEGQuality(int quality) {
    if (quality < 1 || quality > 100)
        throw GraphicEngineError(
            QStringLiteral("The quality %1 is outside 1 to 100.").arg(quality));
    jpegQuality_ = quality;
}

void GraphicEngine::BitsPerPixel(int bits) {
    if (bits != 24 && bits != 8 && bits != 4 && bits != 2 && bits != 1)
        throw GraphicEngineError(QStringLiteral("Icons cannot have %1 bits per pixel.").arg(bits));
    iconBits_ = bits;
}

int GraphicEngine::ImageWidth() const {
    // A null picture has width and height 0, so this works before anything is loaded.
    return image_.width();
}

int GraphicEngine::ImageHeight() const {
    return image_.height();
}

QByteArray GraphicEngine::SaveToBinary(const QString& format) const {
    return ImageFiles::encode(requireImage(), format);
}

void GraphicEngine::LoadFromBinary(const QByteArray& data, const QString& format) {
    // The picture is assigned only once decoding has succeeded, so an exception leaves the old
    // picture and page count.
    image_ = ImageFiles::decode(data, format);
    pageCount_ = 1;
}

void GraphicEngine::LoadPage(const QString& file, int page) {
    // As in `LoadImage`, both calls that can fail come before the page count changes.
    const int pages = ImageFiles::pageCount(file);
    image_ = ImageFiles::load(file, page);
    pageCount_ = pages;
}

void GraphicEngine::LoadRAW(const QString& file, const RawDevelopment& settings) {
    image_ = RawDecoder::develop(file, settings);
    pageCount_ = 1;
}

int GraphicEngine::ReadEXIF(const QString& file) {
    // Cleared first so that, if reading throws, `EXIFValue` cannot answer with entries of the
    // previous file.
    exif_.clear();
    exif_ = RawExif::read(file);
    return int(exif_.size());
}

QString GraphicEngine::EXIFValue(const QString& tag) const {
    return exif_.value(tag);
}

int GraphicEngine::TransformJPEG(const QString& source, const QString& target, int operation,
                                 JpegTransform::EdgeBlocks edges) {
    JpegTransform::transformFile(source, target, operation, edges);
    // Failure arrives as an exception, so 1 is the only value returned.
    return 1;
}

JpegTransform::PartialEdge GraphicEngine::JPEGPartialEdge(const QString& file, int operation) {
    return JpegTransform::partialEdgeOfFile(file, operation);
}

void GraphicEngine::CopyEXIF(const QString& sourceJpeg, const QString& targetJpeg) {
    JpegMetadata::copyExif(sourceJpeg, targetJpeg);
}

void GraphicEngine::CopyIPTC(const QString& sourceJpeg, const QString& targetJpeg) {
    JpegMetadata::copyIptc(sourceJpeg, targetJpeg);
}

QString GraphicEngine::GetJPEGComment(const QString& file) {
    return JpegMetadata::readComment(file);
}

void GraphicEngine::SetJPEGComment(const QString& file, const QString& text) {
    JpegMetadata::writeComment(file, text);
}

void GraphicEngine::ConvertTIFFToPDF(const QString& tiff, const QString& pdf,
                                     const QString& producer) {
    TiffToPdf::convert(tiff, pdf, producer);
}

double GraphicEngine::OpenVideo(const QString& file) {
    // The old reader is released before the new one opens. If opening throws, no video is open and
    // the calls below refuse to work.
    video_.reset();
    video_ = std::make_unique<VideoReader>(file);
    return video_->frameCount();
}

double GraphicEngine::VideoFrameRate() const {
    if (!video_)
        throw GraphicEngineError(QStringLiteral("No video is open."));
    return video_->frameRate();
}

void GraphicEngine::SeekVideoFrame(double position) {
    if (!video_)
        throw GraphicEngineError(QStringLiteral("No video is open."));
    // The frame replaces the picture only if the reader delivers it; an exception keeps the old
    // one.
    image_ = video_->frame(position);
}

void GraphicEngine::CloseVideo() {
    video_.reset();
}

void GraphicEngine::OpenAVI(const QString& file, int frameCount, const QString& codec) {
    // A movie still in progress is dropped without `close`, so it is not put in place. If the new
    // writer cannot be created, no movie is open.
    avi_.reset();
    avi_ = std::make_unique<AviWriter>(file, frameCount, codec);
}

void GraphicEngine::AddAVIFrame(int position, int duration) {
    if (!avi_)
        throw GraphicEngineError(QStringLiteral("No AVI file is open."));
    // Only -1, meaning the end, is accepted; even the number of the next frame is refused.
    if (position != -1)
        throw GraphicEngineError(QStringLiteral("Frames can only be appended to an AVI file."));
    avi_->addFrame(requireImage(), duration);
}

void GraphicEngine::CloseAVI() {
    if (!avi_)
        throw GraphicEngineError(QStringLiteral("No AVI file is open."));
    // The writer is released whatever happens: a failed movie leaves nothing behind.
    std::unique_ptr<AviWriter> avi = std::move(avi_);
    // `avi_` is already empty here, so after success or failure a new `OpenAVI` is needed before
    // more frames.
    avi->close();
}

void GraphicEngine::AbortAVI() {
    // Destroying the writer without `close` discards the movie; with none open this does nothing.
    avi_.reset();
}

bool GraphicEngine::AVICodecAvailable(const QString& codec) {
    return AviWriter::isAvailable(codec);
}

}  // namespace pixmoor::graphicengine
