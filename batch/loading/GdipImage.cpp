/*
 * Turns a file's bytes into an image whose size is known at once and whose pixels are asked for
 * later. JPEG and metafile bytes are kept undecoded, so damage in them may show only when pixels()
 * runs; everything else is decoded on loading and kept as a picture. The kind set at loading
 * decides which of the two stores pixels() reads.
 */
#include "batch/loading/GdipImage.h"

#include "batch/loading/Metafile.h"
#include "batch/loading/ScaledJpeg.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/graphicengine/TiffFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace pixmoor {

namespace {

// Readers see at most this much memory for one picture (the size limits of the engine).
constexpr int kAllocationLimitMB = 1024;

// The length 4 is given because the signatures hold a zero byte, at which a plain C string would
// end.
bool isTiff(const QByteArray& head) {
    // Classic and big TIFF, both byte orders.
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
           head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4));
}

QImage readWithQt(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    // The size is asked for before any pixels are decoded; a format that does not tell it gives an
    // invalid size and goes on to read() under the allocation limit alone.
    if (size.isValid() && !graphicengine::fitsLimits(size.width(), size.height()))
        return {};
    return reader.read();
}

QImage readTiff(const QString& path) {
    try {
        return graphicengine::TiffFile::readPage(path, 1);
    } catch (const graphicengine::GraphicEngineError&) {
        return {};
    }
}

}  // namespace

std::optional<GdipImage> GdipImage::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    file.close();
    if (ScaledJpeg::isJpeg(data)) {
        const QSize size = ScaledJpeg::imageSize(data);
        if (size.isEmpty())
            return std::nullopt;
        GdipImage image(Kind::Jpeg, size);
        image.data_ = std::move(data);
        return image;
    }
    if (Metafile::isMetafile(data)) {
        const QSize size = Metafile::pixelSize(data);
        if (size.isEmpty() || !graphicengine::fitsLimits(size.width(), size.height()))
            return std::nullopt;
        GdipImage image(Kind::Metafile, size);
        image.data_ = std::move(data);
        return image;
    }
    QImage decoded = isTiff(data) ? readTiff(path) : readWithQt(data);
    if (decoded.isNull())
        return std::nullopt;
    return fromImage(std::move(decoded));
}

GdipImage GdipImage::fromImage(QImage image) {
    // The size is taken before the move leaves image empty.
    GdipImage result(Kind::Raster, image.size());
    result.image_ = std::move(image);
    return result;
}

QImage GdipImage::pixels(QSize drawn, const QColor& background) const {
    switch (kind_) {
        case Kind::Jpeg:
            return ScaledJpeg::decode(data_, drawn);
        case Kind::Metafile:
            // An empty drawn size means the natural size: 0x0 for a 640x480 metafile plays it at
            // 640x480.
            return Metafile::render(data_, drawn.isEmpty() ? size_ : drawn, background);
        case Kind::Raster:
            break;
    }
    return image_;
}

}  // namespace pixmoor
