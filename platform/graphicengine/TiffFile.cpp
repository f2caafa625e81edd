/*
 * Reads pages of TIFF files into QImage and writes a QImage as a single-page LZW file. Each public
 * function opens its own Tiff, which owns the libtiff handle and supplies the error text for the
 * exceptions. readPage selects the page, checks its size, then tries readWideSamples and falls
 * back to libtiff's RGBA reader. write produces the file inside the callback of app::replaceFile
 * and counts as successful only if closing the file raised no error either.
 */
#include "platform/graphicengine/TiffFile.h"

#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/imageformat/TiffSamples.h"

#include <QFile>

#include <tiffio.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace pixmoor::graphicengine::TiffFile {

namespace {

// An open TIFF file that collects libtiff's first error message instead of printing it.
class Tiff {
public:
    // The handlers are set on this one file rather than globally, with this object as their user
    // data. The options are needed only for the open call, so they are freed before its result is
    // checked.
    Tiff(const QString& file, const char* mode) : file_(file) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, &Tiff::onError, this);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &Tiff::onWarning, this);
        // Limits any single libtiff allocation to four bytes for each of kMaxPixels pixels, so a
        // damaged size field cannot request arbitrary amounts of memory.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxPixels) * 4);
        tif_ = TIFFOpenExt(QFile::encodeName(file).constData(), mode, options);
        TIFFOpenOptionsFree(options);
        if (!tif_)
            fail(QStringLiteral("Cannot open the TIFF file \"%1\"").arg(file));
    }
    ~Tiff() {
        if (tif_)
            TIFFClose(tif_);
    }
    // libtiff holds the address of this object for its handlers and the handle has one owner, so
    // the object must neither be copied nor moved.
    Tiff(const Tiff&) = delete;
    Tiff& operator=(const Tiff&) = delete;

    TIFF* get() const { return tif_; }

    // Closes the file and reports whether everything was written.
    bool close() {
        // The handle is cleared first so that the destructor does not close it again. TIFFClose
        // returns nothing, so a failure while flushing shows only through error_. Any error
        // recorded earlier also makes the result false.
        TIFF* t = tif_;
        tif_ = nullptr;
        TIFFClose(t);
        return error_.isEmpty();
    }

    // `what` comes without final punctuation: a full stop is added, or a colon and the libtiff
    // message if there is one.
    [[noreturn]] void fail(const QString& what) const {
        throw GraphicEngineError(error_.isEmpty() ? what + QStringLiteral(".")
                                                  : what + QStringLiteral(": ") + error_);
    }

private:
    static int onError(TIFF*, void* self, const char*, const char* fmt, va_list ap) {
        auto* me = static_cast<Tiff*>(self);
        // Later messages are dropped because they are often just consequences of the first.
        if (me->error_.isEmpty()) {
            char text[512];
            std::vsnprintf(text, sizeof text, fmt, ap);
            me->error_ = QString::fromLocal8Bit(text);
        }
        // A non-zero result keeps libtiff from passing the message on to its global handler.
        return 1;
    }
    static int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    QString file_;
    TIFF* tif_ = nullptr;
    QString error_;
};

// The directory's resolution in dots per metre; 0 x 0 when it gives none, or only an aspect
// ratio (resolution unit "none").
QSize dotsPerMetre(TIFF* tif) {
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) ||
        !TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres))
        return {0, 0};
    // 300 dots per inch give 300 * 39.3700787 = 11811 after rounding; 118.11 per centimetre give
    // the same. Other units give 0 and so no resolution.
    const double perMetre = unit == RESUNIT_CENTIMETER ? 100.0
                            : unit == RESUNIT_INCH     ? 39.3700787
                                                       : 0;
    // The upper bound keeps the rounded product within int: below 1e6 per centimetre it stays
    // under 1e8.
    if (perMetre > 0 && xres > 0 && yres > 0 && xres < 1e6 && yres < 1e6)
        return {qRound(xres * perMetre), qRound(yres * perMetre)};
    return {0, 0};
}

// Leaves the image's own resolution untouched when the file gives no usable one.
void applyResolution(TIFF* tif, QImage& image) {
    const QSize resolution = dotsPerMetre(tif);
    if (resolution.width() > 0 && resolution.height() > 0) {
        image.setDotsPerMeterX(resolution.width());
        image.setDotsPerMeterY(resolution.height());
    }
}

// Pages count from 1 and libtiff directories from 0. The lower bound is tested first because page
// 0 would wrap around in the unsigned directory number.
void selectPage(Tiff& tif, const QString& file, int page) {
    if (page < 1 || !TIFFSetDirectory(tif.get(), tdir_t(page - 1)))
        tif.fail(QStringLiteral("The TIFF file \"%1\" has no page %2").arg(file).arg(page));
}

// A page whose samples libtiff's RGBA reader does not take (12- and 32-bit integers, signed
// integers, floating point), scaled to 8 bits; nothing when the page is not of that kind, a
// null picture when its data cannot be decoded.
std::optional<QImage> readWideSamples(TIFF* tif) {
    const std::optional<imageformat::TiffSamples> samples = imageformat::TiffSamples::fncOpen(tif);
    if (!samples)
        return std::nullopt;
    const bool alpha = samples->alpha();
    QImage image(int(samples->width()), int(samples->height()), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("Not enough memory for the TIFF page."));
    const int channels = samples->channels();
    // Each callback delivers one row of interleaved 8-bit samples. `s` advances by a whole pixel
    // per step, so with four channels pixel 2 starts at s + 8 of the row.
    const bool ok = samples->fncRead([&](std::uint32_t y, const std::uint8_t* s) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < samples->width(); ++x, s += channels) {
            // One or two channels mean grey, the second being alpha when there is one; alpha is
            // taken from the last channel.
            const int grey = channels <= 2;
            const int a = alpha ? s[channels - 1] : 255;
            row[x] = grey ? qRgba(s[0], s[0], s[0], a) : qRgba(s[0], s[1], s[2], a);
        }
    });
    return ok ? image : QImage();
}

}  // namespace

int pageCount(const QString& file) {
    Tiff tif(file, "rm");
    // Opening the file has already read the first directory, so counting starts at 1. A directory
    // that cannot be read ends the count just as the end of the chain does.
    int count = 1;
    // TIFFReadDirectory detects loops in the directory chain.
    while (TIFFReadDirectory(tif.get()) && count < 65535)
        ++count;
    return count;
}

QSize pageResolution(const QString& file, int page) {
    Tiff tif(file, "rm");
    selectPage(tif, file, page);
    return dotsPerMetre(tif.get());
}

QImage readPage(const QString& file, int page) {
    Tiff tif(file, "rm");
    selectPage(tif, file, page);
    uint32_t width = 0, height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    // The size comes from the file, so it is checked before any picture is allocated from it.
    if (!fitsLimits(width, height))
        tif.fail(
            QStringLiteral("The TIFF page has an unsupported size %1 x %2").arg(width).arg(height));
    // An empty optional means the page is left to the RGBA reader below; a null picture means
    // decoding was tried and failed.
    if (std::optional<QImage> wide = readWideSamples(tif.get())) {
        if (wide->isNull())
            tif.fail(QStringLiteral("Cannot decode the TIFF file \"%1\"").arg(file));
        applyResolution(tif.get(), *wide);
        return *wide;
    }
    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    if (image.isNull())
        throw GraphicEngineError(QStringLiteral("Not enough memory for the TIFF page."));
    // TIFFReadRGBAImage packs R in the lowest byte: on little-endian machines that is the
    // memory order of Format_RGBA8888.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    // Top-left orientation matches QImage's row order, as libtiff would otherwise put the bottom
    // row first. Four bytes per pixel leave no padding between rows, so the image memory can serve
    // as the raster. The final 0 lets decoding go on past errors in the data.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height,
                                   reinterpret_cast<uint32_t*>(image.bits()), ORIENTATION_TOPLEFT,
                                   0))
        tif.fail(QStringLiteral("Cannot decode the TIFF file \"%1\"").arg(file));
    // `extra` stays 0 when the tag is absent, and the page then becomes RGB without alpha. The
    // type array belongs to libtiff and must not be freed.
    uint16_t extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tif.get(), TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    // libtiff's default for both tags is 1, so a page that omits them counts as bilevel.
    uint16_t bits = 1, samples = 1;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (bits == 1 && samples == 1)  // bilevel pages (fax, scans) stay one bit deep
        image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    else
        image = image.convertToFormat(extra > 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    applyResolution(tif.get(), image);
    return image;
}

void write(const QString& file, const QImage& source) {
    // An indexed picture counts as grey only if its colour table is a grey ramp; other palettes
    // are expanded to RGB or RGBA.
    const bool grey = source.format() == QImage::Format_Grayscale8 ||
                      (source.format() == QImage::Format_Indexed8 && source.isGrayscale());
    const bool alpha = !grey && source.hasAlphaChannel();
    const QImage image = source.convertToFormat(grey    ? QImage::Format_Grayscale8
                                                : alpha ? QImage::Format_RGBA8888
                                                        : QImage::Format_RGB888);
    const uint16_t samples = grey ? 1 : alpha ? 4 : 3;
    const bool ok = app::replaceFile(file, [&](const QString& temp) {
        Tiff tif(temp, "w");
        TIFF* t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // The predictor tag belongs to the LZW codec, so libtiff accepts it only after the
        // compression has been set.
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // The default strip size is derived from the row size, so width, bit depth and sample
        // count must be set before this.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (alpha) {
            // Format_RGBA8888 holds colours not multiplied by alpha, and the tag tells readers so.
            const uint16_t unassociated = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &unassociated);
        }
        if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            // Converts back to dots per inch: 11811 per metre become about 299.9994, which
            // dotsPerMetre rounds to 11811 again.
            TIFFSetField(t, TIFFTAG_XRESOLUTION, float(image.dotsPerMeterX() / 39.3700787));
            TIFFSetField(t, TIFFTAG_YRESOLUTION, float(image.dotsPerMeterY() / 39.3700787));
        }
        for (int y = 0; y < image.height(); ++y)
            if (TIFFWriteScanline(t, const_cast<uchar*>(image.constScanLine(y)), uint32_t(y), 0) <
                0)
                return false;
        // Closing writes out the remaining data and the directory, so it has to happen before
        // success is reported.
        return tif.close();
    });
    if (!ok)
        throw GraphicEngineError(QStringLiteral("Cannot write the TIFF file \"%1\".").arg(file));
}

}  // namespace pixmoor::graphicengine::TiffFile
