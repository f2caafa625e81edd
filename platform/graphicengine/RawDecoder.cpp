/*
 * Decodes camera RAW files through LibRaw into QImage pictures, and reads the few shooting values
 * LibRaw knows. Each entry point opens its own LibRaw object, so no state is shared between calls.
 * Developing follows a fixed order: open, check the size, set the parameters, unpack, set the
 * white balance, process, and copy the bitmap out. The preview path unpacks only the stored
 * thumbnail and turns it afterwards. LibRaw error codes become GraphicEngineError along the way.
 */
#include "platform/graphicengine/RawDecoder.h"

#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/graphicengine/JpegCodec.h"

#include <QFile>
#include <QTransform>

#include <libraw/libraw.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pixmoor::graphicengine::RawDecoder {

namespace {

[[noreturn]] void fail(const QString& what, int code) {
    throw GraphicEngineError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(libraw_strerror(code))));
}

// open_file reads the headers only; the caller still has to unpack the sensor data or the
// thumbnail before using it.
std::unique_ptr<LibRaw> openRaw(const QString& file) {
    auto raw = std::make_unique<LibRaw>();
    const int rc = raw->open_file(QFile::encodeName(file).constData());
    if (rc != LIBRAW_SUCCESS)
        fail(QStringLiteral("Cannot read the RAW file \"%1\"").arg(file), rc);
    return raw;
}

struct ProcessedDeleter {
    void operator()(libraw_processed_image_t* p) const { LibRaw::dcraw_clear_mem(p); }
};
using Processed = std::unique_ptr<libraw_processed_image_t, ProcessedDeleter>;

// A LibRaw bitmap (8 or 16 bits, 1 or 3 colours, packed rows) as a picture.
QImage fromBitmap(const libraw_processed_image_t& p) {
    const int w = p.width, h = p.height, colours = p.colors, bytes = p.bits / 8;
    // Everything the loops below index is checked here. The product is taken in 64 bits: 6000 x
    // 4000 pixels in 3 colours of 2 bytes need 144,000,000 bytes in data_size.
    if ((colours != 1 && colours != 3) || (bytes != 1 && bytes != 2) || !fitsLimits(w, h) ||
        qint64(w) * h * colours * bytes > qint64(p.data_size))
        throw GraphicEngineError(QStringLiteral("LibRaw returned an unexpected picture."));
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        throw GraphicEngineError(QStringLiteral("Not enough memory for the RAW picture."));
    const qsizetype stride = qsizetype(w) * colours * bytes;
    if (colours == 3 && bytes == 1) {  // the usual case: packed 8-bit RGB
        for (int y = 0; y < h; ++y) {
            const uchar* src = p.data + stride * y;
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x, src += 3)
                row[x] = qRgb(src[0], src[1], src[2]);
        }
        return out;
    }
    for (int y = 0; y < h; ++y) {
        const uchar* src = p.data + stride * y;
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int c[3];
            for (int i = 0; i < 3; ++i) {
                // A grey picture reads the same sample for all three channels. Of a 16-bit sample
                // only the high byte is kept: the bytes 34 12 give 0x12.
                const int k = (colours == 1 ? 0 : i) * bytes + x * colours * bytes;
                c[i] = bytes == 1 ? src[k] : (src[k] | (src[k + 1] << 8)) >> 8;  // host order
            }
            row[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return out;
}

// LibRaw's orientation code: 3 = 180 degrees, 5 = 90 counter-clockwise, 6 = 90 clockwise.
QImage oriented(const QImage& image, int flip) {
    // Other codes, 0 among them, leave the picture as it is. Only the preview passes through here,
    // because LibRaw turns a developed picture itself.
    switch (flip) {
        case 3:
            return image.transformed(QTransform().rotate(180));
        case 5:
            return image.transformed(QTransform().rotate(-90));
        case 6:
            return image.transformed(QTransform().rotate(90));
        default:
            return image;
    }
}

void checkSize(const LibRaw& raw, const QString& file) {
    // The sizes are known from the headers, so develop can refuse an oversized picture before it
    // decodes the sensor data.
    if (!fitsLimits(raw.imgdata.sizes.raw_width, raw.imgdata.sizes.raw_height))
        throw GraphicEngineError(
            QStringLiteral("The RAW file \"%1\" has an unsupported size.").arg(file));
}

// Must run before dcraw_process, which reads these parameters. The multipliers are ordered red,
// green, blue, second green, and only red and blue are scaled. With a base of 2, 1, 1.5, 0 and the
// scales 1.2 and 0.8, user_mul becomes 2.4, 1, 1.2, 1: a missing second green takes the value of
// the first. When no usable base exists, user_mul stays unset and the red and blue scales have no
// effect.
void applyWhiteBalance(LibRaw& raw, const RawDevelopment& s) {
    auto& p = raw.imgdata.params;
    const float red = s.redMultiplier > 0 ? s.redMultiplier : 1.0f;
    const float blue = s.blueMultiplier > 0 ? s.blueMultiplier : 1.0f;
    const float* base = nullptr;
    if (s.whiteBalance == 1) {
        p.use_auto_wb = 1;  // computed inside LibRaw; the red/blue scale cannot follow it
    } else if (s.whiteBalance == 2) {
        if (raw.imgdata.color.cam_mul[0] > 0 && raw.imgdata.color.cam_mul[1] > 0)
            base = raw.imgdata.color.cam_mul;
        else
            p.use_camera_wb = 1;  // LibRaw falls back to its automatic balance
    } else {
        base = raw.imgdata.color.pre_mul;  // daylight
    }
    if (!base || base[0] <= 0 || base[1] <= 0)
        return;
    if (s.whiteBalance == 0 && red == 1.0f && blue == 1.0f)
        return;  // LibRaw's own daylight balance
    p.user_mul[0] = base[0] * red;
    p.user_mul[1] = base[1];
    p.user_mul[2] = base[2] * blue;
    p.user_mul[3] = base[3] > 0 ? base[3] : base[1];
}

// Document modes show the sensor mosaic as grey: each output pixel carries one colour sample.
QImage mosaicAsGrey(const QImage& image) {
    QImage grey(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* dst = grey.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            dst[x] = uchar(std::max({qRed(src[x]), qGreen(src[x]), qBlue(src[x])}));
    }
    return grey;
}

}  // namespace

float denoiseThreshold(float domain, float range) {
    // Both values are capped at 10, so the result lies between 0 (off) and 1000: 2 and 3 give 60,
    // while 20 and 5 give 10 * 10 * 5 = 500.
    return domain > 0 && range > 0 ? 10.0f * std::min(domain, 10.0f) * std::min(range, 10.0f)
                                   : 0.0f;
}

QImage develop(const QString& file, const RawDevelopment& s) {
    auto raw = openRaw(file);
    checkSize(*raw, file);
    auto& p = raw->imgdata.params;
    p.output_bps = 8;
    p.bright = s.brightness;
    // -1 keeps the camera's black level. The cap comes before the rounding so that a huge setting
    // cannot overflow the integer; 128.6 becomes 129.
    p.user_black = s.blackPoint < 0 ? -1 : int(std::lround(std::min(s.blackPoint, 65535.0f)));
    p.user_qual = std::clamp(s.interpolationQuality, -1, 3);
    p.half_size = s.halfSize != 0;
    p.threshold = denoiseThreshold(s.bilateralDomain, s.bilateralRange);
    if (s.documentMode >= 1) {
        p.no_interpolation = 1;
        p.output_color = 0;  // raw colour: no camera-to-sRGB matrix
    }
    if (s.documentMode >= 2)
        p.no_auto_scale = 1;
    int rc = raw->unpack();
    if (rc != LIBRAW_SUCCESS)
        fail(QStringLiteral("Cannot decode the RAW file \"%1\"").arg(file), rc);
    applyWhiteBalance(*raw, s);
    rc = raw->dcraw_process();
    if (rc != LIBRAW_SUCCESS)
        fail(QStringLiteral("Cannot develop the RAW file \"%1\"").arg(file), rc);
    Processed image(raw->dcraw_make_mem_image(&rc));
    if (!image)
        fail(QStringLiteral("Cannot develop the RAW file \"%1\"").arg(file), rc);
    QImage out = fromBitmap(*image);
    return s.documentMode >= 1 ? mosaicAsGrey(out) : out;
}

QImage embeddedPreview(const QString& file) {
    auto raw = openRaw(file);
    int rc = raw->unpack_thumb();
    if (rc != LIBRAW_SUCCESS)
        fail(QStringLiteral("The RAW file \"%1\" has no embedded picture").arg(file), rc);
    const auto& thumb = raw->imgdata.thumbnail;
    QImage preview;
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        // fromRawData does not copy: the bytes belong to `raw`, which has to stay alive while they
        // are decoded.
        preview = JpegCodec::decode(QByteArray::fromRawData(thumb.thumb, qsizetype(thumb.tlength)));
    } else {
        Processed bitmap(raw->dcraw_make_mem_thumb(&rc));
        if (!bitmap || bitmap->type != LIBRAW_IMAGE_BITMAP)
            fail(QStringLiteral("The embedded picture of \"%1\" cannot be read").arg(file), rc);
        preview = fromBitmap(*bitmap);
    }
    return oriented(preview, raw->imgdata.sizes.flip);
}

RawShootingInfo shootingInfo(const QString& file) {
    auto raw = openRaw(file);
    const auto& id = raw->imgdata.idata;
    const auto& other = raw->imgdata.other;
    auto text = [](const char* s, size_t n) {
        // LibRaw's text fields are fixed arrays, so the length search is bounded by the array size
        // in case no terminator is found.
        return QString::fromUtf8(s, qsizetype(strnlen(s, n))).trimmed();
    };
    RawShootingInfo info;
    info.make = text(id.make, sizeof id.make);
    info.model = text(id.model, sizeof id.model);
    info.description = text(other.desc, sizeof other.desc);
    info.artist = text(other.artist, sizeof other.artist);
    info.iso = other.iso_speed;
    info.shutter = other.shutter;
    info.aperture = other.aperture;
    info.focalLength = other.focal_len;
    info.timestamp = other.timestamp;
    return info;
}

}  // namespace pixmoor::graphicengine::RawDecoder
