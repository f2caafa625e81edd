/*
 * Decodes and encodes JPEG data in memory with TurboJPEG. decode() reads the header, checks the
 * size against the engine's limits and decompresses straight into the QImage, except for CMYK
 * pictures, which go through a buffer and fromCmyk(). encode() compresses grey or 32-bit pixels,
 * then setDensity() patches the resolution into the finished bytes. Every call creates its own
 * handle, so calls share no state here.
 */
#include "platform/graphicengine/JpegCodec.h"

#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pixmoor::graphicengine::JpegCodec {

namespace {

struct TjDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// `pixels` must be packed, 4 bytes per pixel without row padding, as decode() requests. Since 255
// means no ink, each colour is simply scaled by the black channel: 200 with black 128 gives 200 *
// 128 / 255 = 100.
QImage fromCmyk(const QByteArray& pixels, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    const auto* src = reinterpret_cast<const uchar*>(pixels.constData());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* p = src + qsizetype(y) * width * 4;
        for (int x = 0; x < width; ++x, p += 4)  // Adobe writes CMYK inverted
            row[x] = qRgb(p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
    }
    return out;
}

// JFIF density in dots per inch, written into the APP0 segment the encoder made.
void setDensity(QByteArray& jpeg, const QImage& image) {
    // "JFIF" sits at byte 6, after the start marker, the APP0 marker and the segment length. The
    // patch writes up to byte 17, hence the minimum of 18 bytes; a picture without a resolution
    // leaves the header as encoded.
    if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0 || jpeg.size() < 18 ||
        jpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
        return;
    const int dx = std::clamp(int(std::lround(image.dotsPerMeterX() / 39.3700787)), 1, 65535);
    const int dy = std::clamp(int(std::lround(image.dotsPerMeterY() / 39.3700787)), 1, 65535);
    // Unit 1 means dots per inch; the two densities follow as 16-bit big-endian numbers. 11811
    // dots per metre round to 300 dpi, stored as bytes 1 and 44.
    jpeg[13] = 1;
    jpeg[14] = char(dx >> 8);
    jpeg[15] = char(dx & 0xFF);
    jpeg[16] = char(dy >> 8);
    jpeg[17] = char(dy & 0xFF);
}

}  // namespace

QImage decode(const QByteArray& jpeg) {
    TjHandle tj(tjInitDecompress());
    if (!tj)
        throw GraphicEngineError(QStringLiteral("The JPEG decoder cannot be started."));
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const auto size = static_cast<unsigned long>(jpeg.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
        throw GraphicEngineError(QStringLiteral("Cannot read the JPEG image: %1")
                                     .arg(QString::fromUtf8(tjGetErrorStr2(tj.get()))));
    // Checked on the header alone, before any pixel memory is allocated.
    if (!fitsLimits(width, height))
        throw GraphicEngineError(QStringLiteral("The JPEG image has an unsupported size %1 x %2.")
                                     .arg(width)
                                     .arg(height));
    QImage out;
    int rc = 0;
    // Makes the library give up on progressive files with an excessive number of scans, which cost
    // much time for few bytes.
    const int flags = TJFLAG_LIMITSCANS;
    // TurboJPEG decompresses these two colour spaces only to CMYK pixels, so the conversion to RGB
    // is done here.
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) {
        QByteArray cmyk(qsizetype(width) * height * 4, Qt::Uninitialized);
        rc = tjDecompress2(tj.get(), data, size, reinterpret_cast<unsigned char*>(cmyk.data()),
                           width, width * 4, height, TJPF_CMYK, flags);
        if (rc == 0)
            out = fromCmyk(cmyk, width, height);
    } else {
        const bool grey = colorspace == TJCS_GRAY;
        out = QImage(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (out.isNull())
            throw GraphicEngineError(QStringLiteral("Not enough memory for the JPEG image."));
        // The row pitch comes from QImage, which pads rows to 4 bytes: a grey picture 5 pixels
        // wide uses 8. BGRX is how RGB32 lies in memory on little-endian machines.
        rc = tjDecompress2(tj.get(), data, size, out.bits(), width, int(out.bytesPerLine()), height,
                           grey ? TJPF_GRAY : TJPF_BGRX, flags);
    }
    // A warning (for example a truncated file) still leaves a usable picture.
    if (rc != 0 && tjGetErrorCode(tj.get()) != TJERR_WARNING)
        throw GraphicEngineError(QStringLiteral("Cannot decode the JPEG image: %1")
                                     .arg(QString::fromUtf8(tjGetErrorStr2(tj.get()))));
    return out;
}

QByteArray encode(const QImage& image, int quality) {
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("There is no image to save."));
    TjHandle tj(tjInitCompress());
    if (!tj)
        throw GraphicEngineError(QStringLiteral("The JPEG encoder cannot be started."));
    // Only Format_Grayscale8 is written as grey; other formats, including grey-looking colour
    // pictures, become RGB32 and lose their alpha.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage src = grey ? image : image.convertToFormat(QImage::Format_RGB32);
    quality = std::clamp(quality, 1, 100);
    const int subsampling = grey ? TJSAMP_GRAY : quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // A null buffer lets TurboJPEG allocate the output itself. It must go back through tjFree(),
    // so the bytes are copied out first and the buffer is released before a possible throw.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int rc =
        tjCompress2(tj.get(), src.constBits(), src.width(), int(src.bytesPerLine()), src.height(),
                    grey ? TJPF_GRAY : TJPF_BGRX, &buffer, &size, subsampling, quality, 0);
    QByteArray out;
    if (rc == 0 && buffer)
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    tjFree(buffer);
    if (out.isEmpty())
        throw GraphicEngineError(QStringLiteral("Cannot encode the JPEG image: %1")
                                     .arg(QString::fromUtf8(tjGetErrorStr2(tj.get()))));
    setDensity(out, image);
    return out;
}

}  // namespace pixmoor::graphicengine::JpegCodec
