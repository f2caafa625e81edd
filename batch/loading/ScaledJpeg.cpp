/*
 * Reads a JPEG's size from its header and decodes it at the smallest scale that still covers a
 * requested size. Both entry points open their own TurboJPEG handle and parse the header first,
 * returning an empty result if that fails. Decoding then picks a scale, tries a separate 1/8
 * decoder where it applies, and otherwise fills a 32-bit image, converting CMYK pixels in place.
 */
#include "batch/loading/ScaledJpeg.h"

#include "imagebox/icBitmap/codecs/JpegEighth.h"
#include "platform/graphicengine/ImageLimits.h"

#include <turbojpeg.h>

#include <memory>

namespace pixmoor::ScaledJpeg {

namespace {

// The handle may be null, so callers test it before use; the destructor releases it on every
// return path.
struct Decompressor {
    tjhandle handle = tjInitDecompress();
    ~Decompressor() {
        if (handle)
            tjDestroy(handle);
    }
};

struct Header {
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
};

// Also fails for dimensions outside the program's image limits, so decode() rejects them before
// allocating pixels.
bool readHeader(tjhandle handle, const QByteArray& jpeg, Header& header) {
    return tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), &header.width,
                               &header.height, &header.subsampling, &header.colorspace) == 0 &&
           graphicengine::fitsLimits(header.width, header.height);
}

// The smallest reduction (num/denom <= 1) whose scaled size still covers `atLeast`.
tjscalingfactor chooseScale(const Header& header, QSize atLeast) {
    tjscalingfactor best{1, 1};
    if (atLeast.isEmpty())
        return best;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        // Enlarging factors such as 2/1 are passed over.
        if (f.num > f.denom)
            continue;
        const int w = TJSCALED(header.width, f), h = TJSCALED(header.height, f);
        const int bestW = TJSCALED(header.width, best);
        // For a 4000x3000 picture and a 500x300 request, 1/8 gives 500x375 and wins; a request 501
        // wide needs 1/4. If the picture is smaller than the request, 1/1 stays.
        if (w >= atLeast.width() && h >= atLeast.height() && w < bestW)
            best = f;
    }
    return best;
}

// Adobe CMYK JPEGs store inverted inks: red = cyan' x black' / 255 and so on.
void cmykToRgb32(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        const auto* cmyk = reinterpret_cast<const uchar*>(row);
        for (int x = 0; x < image.width(); ++x) {
            // All four inks are read before the write below, which replaces the same four bytes.
            const int c = cmyk[4 * x], m = cmyk[4 * x + 1], ye = cmyk[4 * x + 2],
                      k = cmyk[4 * x + 3];
            // With c = 200 and k = 128, red is 25600 / 255 = 100.
            row[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
}

}  // namespace

bool isJpeg(const QByteArray& head) {
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 &&
           uchar(head[2]) == 0xFF;
}

QSize imageSize(const QByteArray& jpeg) {
    Decompressor d;
    Header header;
    if (!d.handle || !readHeader(d.handle, jpeg, header))
        return {};
    return {header.width, header.height};
}

QImage decode(const QByteArray& jpeg, QSize atLeast) {
    Decompressor d;
    Header header;
    if (!d.handle || !readHeader(d.handle, jpeg, header))
        return {};
    const tjscalingfactor scale = chooseScale(header, atLeast);
    const bool cmyk = header.colorspace == TJCS_CMYK || header.colorspace == TJCS_YCCK;
    if (scale.num == 1 && scale.denom == 8 && !cmyk) {
        // A thumbnail at 1/8: only the coefficients that size needs are read.
        QImage eighth = imagebox::codecs::JpegEighth::fncDecodeFile(
            reinterpret_cast<const std::uint8_t*>(jpeg.constData()), std::size_t(jpeg.size()));
        // A null result falls through to the TurboJPEG decode below.
        if (!eighth.isNull())
            return eighth;
    }
    const bool reduced = scale.num != scale.denom;
    const int width = TJSCALED(header.width, scale), height = TJSCALED(header.height, scale);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // A reduced picture is smoothed down further by the caller, so the fast inverse DCT and
    // plain upsampling cost nothing visible there.
    const int flags = reduced ? TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE : 0;
    // CMYK and BGRA both take four bytes per pixel, so either fits the RGB32 buffer; the row
    // stride comes from the image.
    const int result =
        tjDecompress2(d.handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                      static_cast<unsigned long>(jpeg.size()), image.bits(), width,
                      int(image.bytesPerLine()), height, cmyk ? TJPF_CMYK : TJPF_BGRA, flags);
    // A warning (a truncated or slightly damaged stream) still leaves a usable picture.
    if (result != 0 && tjGetErrorCode(d.handle) != TJERR_WARNING)
        return {};
    if (cmyk)
        cmykToRgb32(image);
    return image;
}

}  // namespace pixmoor::ScaledJpeg
