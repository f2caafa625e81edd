#include "tests/batch/support/EngineBatchBox.h"

#include "imagebox/icBitmap/icErrors.h"
#include "platform/gdi/HandleRegistry.h"
#include "platform/vb/Err.h"

#include <QFileInfo>

namespace pixmoor::test {
namespace {

// Runs an engine call; its failures reach the caller as the box reports them.
template <typename F>
auto guarded(F&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const std::exception& e) {
        throw vb::Err(kImageBoxFailure, QString::fromUtf8(e.what()), QStringLiteral("Zimbrel.ImageBox"));
    }
}

// Lanczos3, the engine's sharpest reduction.
constexpr int kResizeFilter = 5;

}  // namespace

void EngineBatchBox::Clear() {
    calls << "Clear";
    bitmap = imagebox::TicBitmap();
}

void EngineBatchBox::applyWriteProperties() {
    bitmap.SetCompression(imagebox::TxCompression(compression));
    bitmap.SetProgressiveJPEG(progressive);
    bitmap.SetTransparent(transparent);
    bitmap.SetBGColor(bgColor);
    bitmap.SetUseLZW(useLZW);
}

void EngineBatchBox::LoadFromFile(const QString& fileName) {
    calls << "LoadFromFile " + QFileInfo(fileName).fileName();
    if (++engineLoads_ == failLoadCall)
        throw vb::Err(kImageBoxFailure, QStringLiteral("File is not a supported graphics format"));
    guarded([&] {
        imagebox::TicBitmap loaded;
        loaded.SetUseLZW(useLZW);
        loaded.LoadImageFile(fileName, readImageNumber);
        if (loaded.Empty())
            return;
        bitmap = std::move(loaded);
    });
}

void EngineBatchBox::SaveToFile(const QString& fileName) {
    calls << "SaveToFile " + QFileInfo(fileName).suffix();
    guarded([&] {
        applyWriteProperties();
        bitmap.SaveImageFile(fileName, useLZW, jpegQuality);
    });
}

gdi::PicturePtr EngineBatchBox::Picture() {
    return bitmap.Empty() ? nullptr : gdi::Picture::fromImage(bitmap.ToQImage());
}

void EngineBatchBox::setImage(const QImage& picture) {
    bitmap = imagebox::TicBitmap();
    if (picture.isNull())
        return;
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono ||
        picture.format() == QImage::Format_Grayscale8)
        bitmap.Assign(picture);
    else
        bitmap.Assign(picture.convertToFormat(QImage::Format_BGR888));
    bitmap.DetectColorFormat();
}

void EngineBatchBox::setBMPHandle(gdi::Handle handle) {
    calls << "BMPHandle";
    if (handle != 0)
        guarded([&] { setImage(gdi::HandleRegistry::bitmap(handle)); });
}

void EngineBatchBox::ReadBinary(std::int32_t format, const QByteArray& data) {
    calls << QStringLiteral("ReadBinary %1").arg(format);
    guarded([&] { bitmap.ReadBinary(data, 1); });
}

QByteArray EngineBatchBox::WriteBinary(std::int32_t format) {
    return guarded([&] {
        applyWriteProperties();
        return bitmap.WriteBinary(imagebox::TxGraphicsFormat(format), useLZW, jpegQuality);
    });
}

void EngineBatchBox::setColorFormat(std::int32_t format) {
    calls << QStringLiteral("ColorFormat %1").arg(format);
    if (!bitmap.Empty())
        guarded([&] { bitmap.SetColorFormat(imagebox::TxColorFormat(format)); });
}

std::int32_t EngineBatchBox::ColorFormat() const {
    return bitmap.Empty() ? imagebox::cfNone : bitmap.ColorFormat();
}

void EngineBatchBox::setCompression(std::int32_t value) {
    calls << QStringLiteral("Compression %1").arg(value);
    compression = value;
}

bool EngineBatchBox::ExifSetAttribute(const QString& name, const QString& value) {
    exif << name + "=" + value;
    return bitmap.Exif().SetAttribute(name, value);
}

bool EngineBatchBox::ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) {
    const std::int64_t w = bitmap.Width();
    const std::int64_t h = bitmap.Height();
    if (maxWidth <= 0 || maxHeight <= 0 || (maxWidth >= w && maxHeight >= h))
        return false;
    std::int64_t newWidth = maxWidth;
    std::int64_t newHeight = (maxWidth * h + w / 2) / w;
    if (newHeight > maxHeight) {
        newHeight = maxHeight;
        newWidth = (maxHeight * w + h / 2) / h;
    }
    ResizeImage(std::int32_t(std::max<std::int64_t>(newWidth, 1)),
                std::int32_t(std::max<std::int64_t>(newHeight, 1)));
    return true;
}

void EngineBatchBox::ResizeImage(std::int32_t width, std::int32_t height) {
    calls << QStringLiteral("ResizeImage %1x%2").arg(width).arg(height);
    guarded([&] { bitmap.ResizeImage(width, height, resample, kResizeFilter); });
}

std::int32_t EngineBatchBox::NewFileSize(std::int32_t format) {
    if (bitmap.Empty())
        return 0;
    return guarded([&] {
        applyWriteProperties();
        return std::int32_t(bitmap.EncodedSize(imagebox::TxGraphicsFormat(format), useLZW, jpegQuality));
    });
}

QString EngineBatchBox::ExifValueByIndex(std::int32_t index) const {
    return bitmap.Exif().ValueByIndex(index);
}

QString EngineBatchBox::ExifValueByName(const QString& name) const {
    return bitmap.Exif().ValueByName(name);
}

QString EngineBatchBox::FFO_Headline() const {
    return QString::fromLocal8Bit(bitmap.FFO_Text(imagebox::TFileInfo::Headline));
}

QString EngineBatchBox::FFO_Caption() const {
    return QString::fromLocal8Bit(bitmap.FFO_Text(imagebox::TFileInfo::Caption));
}

void EngineBatchBox::FFO_Load(const QString& fileName) {
    calls << "FFO_Load";
    guarded([&] { bitmap.FFO_Load(fileName); });
}

}  // namespace pixmoor::test
