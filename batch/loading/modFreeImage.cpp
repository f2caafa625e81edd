/*
 * Moves images between files, FreeImage bitmaps and gdi pictures, changing depth and size on the
 * way. Loading goes from file through a size check to a FreeImage bitmap, an optional rescale and
 * the picture; saving goes from picture to bitmap, optional rescale, depth choice and a checked
 * file stream. FreeImage is reached through fi(), which first requires the library. FIBITMAP
 * pointers are owned by hand: a step called with releaseSource may unload its input, so the caller
 * must go on with the pointer it returns. A conversion or rescale that fails returns the bitmap it
 * was given.
 */
#include "batch/loading/modFreeImage.h"

#include "batch/loading/FreeImageLibrary.h"
#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace pixmoor::modFreeImage {

namespace {

FreeImageLibrary& fi() {
    FreeImageLibrary& library = FreeImageLibrary::instance();
    library.require();
    return library;
}

[[noreturn]] void raiseInvalidPicture() {
    throw vb::Err(kErrInvalidPicture, QStringLiteral("Invalid picture"));
}

[[noreturn]] void raiseFormatError(const QString& text) {
    throw vb::Err(
        vb::vbErrInvalidProcedureCall,
        vb::errorDescription(vb::vbErrInvalidProcedureCall) + QStringLiteral("\r\n\r\n") + text,
        QStringLiteral("MFreeImage"));
}

QByteArray nativeName(const QString& fileName) {
    return QFile::encodeName(fileName);
}

// Replaces `bitmap` by `converted`: a failed conversion (nullptr) keeps the source; the source
// is unloaded only once the new bitmap exists.
FIBITMAP* adopt(FIBITMAP* bitmap, FIBITMAP* converted, bool releaseSource) {
    if (!converted)
        return bitmap;
    // convert() hands back the source itself when nothing was to be done; unloading it here would
    // leave the caller with a dead pointer.
    if (releaseSource && converted != bitmap)
        fi().FreeImage_Unload(bitmap);
    return converted;
}

// Three intermediate steps release their own intermediate whatever the caller asked.
FIBITMAP* through(FIBITMAP* intermediate, FIBITMAP* result) {
    // When the second step fails, the intermediate becomes the result instead of being lost, so a
    // grey bitmap that cannot go to 4 bits still comes back as grey.
    if (result && intermediate && result != intermediate)
        fi().FreeImage_Unload(intermediate);
    return result ? result : intermediate;
}

bool isFiveFiveFive(FIBITMAP* bitmap) {
    return fi().FreeImage_GetBPP(bitmap) == 16 &&
           fi().FreeImage_GetRedMask(bitmap) == FI16_555_RED_MASK;
}

FIBITMAP* quantize(FIBITMAP* bitmap24, int quantizeMethod, int paletteSize,
                   std::span<const RGBQUAD> reservePalette) {
    auto& lib = fi();
    // The plain call has no reserved colours, so reservePalette has an effect for sizes below 256
    // alone.
    if (paletteSize == 256)
        return lib.FreeImage_ColorQuantize(bitmap24, FREE_IMAGE_QUANTIZE(quantizeMethod));
    // No more colours can be reserved than the palette holds: 20 reserved colours with a
    // paletteSize of 16 give a reserveSize of 16.
    const int reserveSize =
        int(std::min<std::size_t>(reservePalette.size(), std::size_t(paletteSize)));
    return lib.FreeImage_ColorQuantizeEx(bitmap24, FREE_IMAGE_QUANTIZE(quantizeMethod), paletteSize,
                                         reserveSize, const_cast<RGBQUAD*>(reservePalette.data()));
}

// One conversion without releasing anything: the new bitmap, the same one when nothing was
// to be done, or nullptr when FreeImage failed.
FIBITMAP* convert(FIBITMAP* bitmap, int conversion, std::uint8_t threshold, int ditherMethod,
                  int quantizeMethod, int paletteSize, std::span<const RGBQUAD> reservePalette) {
    auto& lib = fi();
    const unsigned bpp = lib.FreeImage_GetBPP(bitmap);
    const bool byColorType = (conversion & kConvertFlagColorType) != 0;
    // The flag bit is taken off before the choice: 0x1004 becomes case 4 with byColorType set.
    switch (conversion & ~kConvertFlagColorType) {
        case 1:
            return bpp > 1 ? lib.FreeImage_Threshold(bitmap, threshold) : bitmap;
        case 3:
            return bpp >= 2 ? lib.FreeImage_Dither(bitmap, FREE_IMAGE_DITHER(ditherMethod))
                            : bitmap;
        case 4:
            if (bpp == 4) {
                // Without the flag, a 4-bit palette of greys in any order is good enough; with it,
                // FreeImage must also see a regular grey ramp, since other palettes are reported
                // as FIC_PALETTE.
                const bool needed = byColorType ? lib.FreeImage_GetColorType(bitmap) == FIC_PALETTE
                                                : !fncIsGreyscale(bitmap);
                if (!needed)
                    return bitmap;
                // ConvertTo4Bits does not change the colours of a bitmap that has 4 bits already,
                // so they are removed by going through an 8-bit grey bitmap first.
                FIBITMAP* grey = lib.FreeImage_ConvertToGreyscale(bitmap);
                return grey ? through(grey, lib.FreeImage_ConvertTo4Bits(grey)) : nullptr;
            }
            return lib.FreeImage_ConvertTo4Bits(bitmap);
        case 8: {
            paletteSize = std::clamp(paletteSize, 2, 256);
            // An 8-bit bitmap is quantized again when fewer colours are asked for, by way of the
            // 24-bit copy below.
            if (bpp == 8 && paletteSize == 256)
                return bitmap;
            // Quantized straight from the source, which must not be unloaded here: that is decided
            // in adopt(). The 24-bit copy made below belongs to this function and is unloaded even
            // when quantizing fails.
            if (bpp == 24)
                return quantize(bitmap, quantizeMethod, paletteSize, reservePalette);
            FIBITMAP* rgb = lib.FreeImage_ConvertTo24Bits(bitmap);
            if (!rgb)
                return nullptr;
            FIBITMAP* result = quantize(rgb, quantizeMethod, paletteSize, reservePalette);
            lib.FreeImage_Unload(rgb);
            return result;
        }
        case 9:
            if (bpp == 8 && fncIsGreyscale(bitmap) && !byColorType)
                return bitmap;
            return lib.FreeImage_ConvertToGreyscale(bitmap);
        case 15:
            return isFiveFiveFive(bitmap) ? bitmap : lib.FreeImage_ConvertTo16Bits555(bitmap);
        case 16:
            // A 5-5-5 bitmap has 16 bits per pixel as well, so it is converted to 5-6-5 although
            // the depth stays the same.
            return bpp == 16 && !isFiveFiveFive(bitmap) ? bitmap
                                                        : lib.FreeImage_ConvertTo16Bits565(bitmap);
        case 24:
            return bpp == 24 ? bitmap : lib.FreeImage_ConvertTo24Bits(bitmap);
        case 32:
            return bpp == 32 ? bitmap : lib.FreeImage_ConvertTo32Bits(bitmap);
        case 256:
            // Interpolation makes colours that a palette does not hold, so greys go to 8 bits and
            // other bitmaps below 24 bits go to 24. Deeper bitmaps pass unchanged, which keeps the
            // alpha of 32-bit ones.
            if (fncIsGreyscale(bitmap))
                return lib.FreeImage_ConvertTo8Bits(bitmap);
            return bpp >= 24 ? bitmap : lib.FreeImage_ConvertTo24Bits(bitmap);
        default:
            return bitmap;
    }
}

// A result of 0 or less means that this side is not given; fncRescale then derives it from the
// other one.
int rescaleSide(const RescaleValue& value, unsigned current, bool inPercent) {
    if (const auto* pixels = std::get_if<std::int32_t>(&value))
        return *pixels;
    if (const auto* factor = std::get_if<double>(&value)) {
        // Rounded twice, half to even: 50 percent of 201 gives 10050, then 100.5, then 100. As a
        // plain factor, 0.5 of 201 gives 100.5 and also 100.
        double size = vb::roundHalfEven(*factor * current);
        if (inPercent)
            size = vb::roundHalfEven(size / 100.0);
        // Keeps the cast to int in range; zero, negative, NaN and huge sizes count as not given.
        return size > 0 && size < 1e9 ? int(size) : 0;
    }
    return 0;
}

// A standard 8-bit-per-channel bitmap of any FreeImage picture (16-bit and floating-point
// pictures included); a new bitmap, or nullptr.
FIBITMAP* toDisplayable32(FIBITMAP* bitmap) {
    auto& lib = fi();
    const FREE_IMAGE_TYPE type = lib.FreeImage_GetImageType(bitmap);
    // Floating-point pixels have no fixed range to cut to 8 bits, so they are tone mapped first;
    // the two zeros ask for the operator's default settings.
    if (type == FIT_RGBF || type == FIT_RGBAF || type == FIT_FLOAT) {
        FIBITMAP* mapped = lib.FreeImage_ToneMapping(bitmap, FITMO_DRAGO03, 0, 0);
        return mapped ? through(mapped, lib.FreeImage_ConvertTo32Bits(mapped)) : nullptr;
    }
    // ConvertTo32Bits does not accept the remaining types, such as FIT_UINT16 or FIT_DOUBLE. TRUE
    // scales their values linearly, so that the smallest and largest found become 0 and 255.
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        FIBITMAP* standard = lib.FreeImage_ConvertToStandardType(bitmap, TRUE);
        return standard ? through(standard, lib.FreeImage_ConvertTo32Bits(standard)) : nullptr;
    }
    return lib.FreeImage_ConvertTo32Bits(bitmap);
}

void setResolution(QImage& image, FIBITMAP* bitmap) {
    auto& lib = fi();
    if (const unsigned x = lib.FreeImage_GetDotsPerMeterX(bitmap))
        image.setDotsPerMeterX(int(x));
    if (const unsigned y = lib.FreeImage_GetDotsPerMeterY(bitmap))
        image.setDotsPerMeterY(int(y));
}

// Bits per pixel and the QImage format the bitmap is copied from.
struct Layout {
    // 15 marks 5-5-5 pixels; fncPictureToBitmap allocates them with 16 bits and uses the mark to
    // pick the masks.
    unsigned bpp;
    QImage image;
};

// Chooses a QImage format whose row bytes are laid out like FreeImage's, so that
// fncPictureToBitmap can copy whole rows with memcpy. Formats without a counterpart are converted
// first, in the default case to 32 bits, with alpha if the source has it.
Layout layoutOf(const QImage& source) {
    switch (source.format()) {
        case QImage::Format_Mono:
            return {1, source};
        case QImage::Format_MonoLSB:
            return {1, source.convertToFormat(QImage::Format_Mono)};
        case QImage::Format_Indexed8:
            return {8, source};
        case QImage::Format_Grayscale8:
            return {8, source.convertToFormat(QImage::Format_Indexed8)};
        case QImage::Format_RGB888:
        case QImage::Format_BGR888:
            return {24, source.convertToFormat(QImage::Format_BGR888)};
        case QImage::Format_RGB555:
            return {15, source};
        case QImage::Format_RGB16:
            return {16, source};
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
            return {32, source};
        default:
            return {32, source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32)};
    }
}

}  // namespace

QString fncGetFormatName(int format) {
    return fncStringFromPointer(fi().FreeImage_GetFormatFromFIF(FREE_IMAGE_FORMAT(format)));
}

QString fncGetExtensionList(int format) {
    return fncStringFromPointer(fi().FreeImage_GetFIFExtensionList(FREE_IMAGE_FORMAT(format)));
}

bool fncCanRead(int format) {
    return fi().FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format)) == 1;
}

bool fncCanWrite(int format) {
    return fi().FreeImage_FIFSupportsWriting(FREE_IMAGE_FORMAT(format)) == 1;
}

bool fncCanWriteType(int format, int imageType) {
    return fi().FreeImage_FIFSupportsExportType(FREE_IMAGE_FORMAT(format),
                                                FREE_IMAGE_TYPE(imageType)) == 1;
}

bool fncCanWriteDepth(int format, int bitsPerPixel) {
    return fi().FreeImage_FIFSupportsExportBPP(FREE_IMAGE_FORMAT(format), bitsPerPixel) == 1;
}

bool fncSaveBitmap(int format, FIBITMAP* bitmap, const QString& fileName, int flags) {
    auto& lib = fi();
    // replaceFile hands over a temporary name and learns from the returned bool whether the new
    // file is complete, so each failure in here must return false.
    return app::replaceFile(fileName, [&](const QString& temp) {
        // FreeImage does not check its own writes: they go through this stream, which notes
        // every short write, so a full disk is a failure and not a truncated "success".
        struct Sink {
            std::FILE* file;
            bool failed = false;
        } sink{std::fopen(nativeName(temp).constData(), "wb")};
        if (!sink.file)
            return false;
        FreeImageIO io{};
        // The callbacks become plain C function pointers and cannot capture anything, so the file
        // and the failure mark travel through the handle.
        io.write_proc = [](void* buffer, unsigned size, unsigned count,
                           fi_handle handle) -> unsigned {
            auto* s = static_cast<Sink*>(handle);
            // fwrite counts items, not bytes: with size 1 and count 4096, a disk that fills up may
            // give 1000, and failed is set.
            const std::size_t written = std::fwrite(buffer, size, count, s->file);
            if (written != count)
                s->failed = true;
            return unsigned(written);
        };
        io.seek_proc = [](fi_handle handle, long offset, int origin) -> int {
            return std::fseek(static_cast<Sink*>(handle)->file, offset, origin);
        };
        io.tell_proc = [](fi_handle handle) -> long {
            return std::ftell(static_cast<Sink*>(handle)->file);
        };
        io.read_proc = [](void*, unsigned, unsigned, fi_handle) -> unsigned { return 0; };
        const bool saved =
            lib.FreeImage_SaveToHandle(FREE_IMAGE_FORMAT(format), bitmap, &io, &sink, flags) == 1;
        // Buffered data may fail to reach the disk as late as here. fclose has its own statement
        // because it must run whatever the earlier results were; inside the && chain a failed save
        // would skip it and leave the file open.
        const bool flushed = std::fflush(sink.file) == 0 && !std::ferror(sink.file);
        const bool closed = std::fclose(sink.file) == 0;
        return saved && flushed && closed && !sink.failed;
    });
}

// The span points into the bitmap's own memory: writing to it recolours the bitmap, and it must
// not be used after the bitmap is unloaded.
std::span<RGBQUAD> fncGetPaletteArray(FIBITMAP* bitmap) {
    if (!bitmap)
        return {};
    auto& lib = fi();
    RGBQUAD* palette = lib.FreeImage_GetPalette(bitmap);
    return palette ? std::span<RGBQUAD>(palette, lib.FreeImage_GetColorsUsed(bitmap))
                   : std::span<RGBQUAD>();
}

bool fncIsExtensionValid(int format, const QString& fileName, Qt::CaseSensitivity compare) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString list = fncGetExtensionList(format) + QLatin1Char(',');
    return list.contains(fileName.mid(dot + 1), compare);
}

QString fncGetPrimaryExtension(int format) {
    const QString list = fncGetExtensionList(format);
    // For a list such as "jpg,jif,jpeg,jpe" the comma is at 3 and the result is "jpg"; a list of
    // one extension comes back whole.
    const qsizetype comma = list.indexOf(QLatin1Char(','));
    return comma < 0 ? list : list.left(comma);
}

bool fncIsGreyscale(FIBITMAP* bitmap) {
    if (!bitmap)
        return false;
    const unsigned bpp = fi().FreeImage_GetBPP(bitmap);
    if (bpp != 1 && bpp != 4 && bpp != 8)
        return false;
    for (const RGBQUAD& entry : fncGetPaletteArray(bitmap))
        if (entry.rgbRed != entry.rgbGreen || entry.rgbGreen != entry.rgbBlue)
            return false;
    return true;
}

// With releaseSource the pointer passed in may be dead after the call, so callers assign the
// result to the same variable. Without it, a result that differs from the source is a second
// bitmap to unload.
FIBITMAP* fncConvertColorDepth(FIBITMAP* bitmap, int conversion, bool releaseSource,
                               std::uint8_t threshold, int ditherMethod, int quantizeMethod,
                               int paletteSize, std::span<const RGBQUAD> reservePalette) {
    if (!bitmap)
        return nullptr;
    return adopt(bitmap,
                 convert(bitmap, conversion, threshold, ditherMethod, quantizeMethod, paletteSize,
                         reservePalette),
                 releaseSource);
}

FIBITMAP* fncRescale(FIBITMAP* bitmap, RescaleValue width, RescaleValue height, bool inPercent,
                     bool releaseSource, int filter) {
    if (!bitmap)
        return nullptr;
    auto& lib = fi();
    const unsigned currentWidth = lib.FreeImage_GetWidth(bitmap);
    const unsigned currentHeight = lib.FreeImage_GetHeight(bitmap);
    if (currentWidth == 0 || currentHeight == 0)
        return bitmap;
    int w = rescaleSide(width, currentWidth, inPercent);
    int h = rescaleSide(height, currentHeight, inPercent);
    const double ratio = double(currentWidth) / currentHeight;
    if (w <= 0 && h <= 0)
        return bitmap;
    // With one side given, the other follows from the proportions: 400 x 300 with a width of 200
    // has a ratio of 1.333, and the height becomes 150.
    if (w <= 0)
        w = int(vb::roundHalfEven(ratio * h));
    else if (h <= 0)
        h = int(vb::roundHalfEven(w / ratio));
    // A size outside the limits is not an error here: the bitmap comes back unscaled.
    if (!graphicengine::fitsLimits(w, h))
        return bitmap;
    return adopt(bitmap, lib.FreeImage_Rescale(bitmap, w, h, FREE_IMAGE_FILTER(filter)),
                 releaseSource);
}

gdi::PicturePtr fncBitmapToPicture(FIBITMAP* bitmap, bool releaseBitmap) {
    if (!bitmap)
        return nullptr;
    auto& lib = fi();
    gdi::PicturePtr picture;
    if (lib.FreeImage_HasPixels(bitmap)) {
        FIBITMAP* rgba = toDisplayable32(bitmap);
        if (rgba) {
            const int width = int(lib.FreeImage_GetWidth(rgba));
            const int height = int(lib.FreeImage_GetHeight(rgba));
            QImage image(width, height, QImage::Format_RGB32);
            if (!image.isNull()) {
                // FreeImage keeps rows bottom-up, blue-green-red-alpha: the bytes of RGB32.
                for (int y = 0; y < height; ++y) {
                    const auto* src = reinterpret_cast<const quint32*>(
                        lib.FreeImage_GetScanLine(rgba, height - 1 - y));
                    auto* dst = reinterpret_cast<quint32*>(image.scanLine(y));
                    for (int x = 0; x < width; ++x)
                        dst[x] = src[x] | 0xFF000000u;
                }
                setResolution(image, bitmap);
                picture = gdi::Picture::fromImage(image);
            }
            if (rgba != bitmap)
                lib.FreeImage_Unload(rgba);
        }
    }
    // Runs on the failing paths too, so a caller that passes true must not unload the bitmap
    // itself, even when no picture comes back.
    if (releaseBitmap)
        lib.FreeImage_Unload(bitmap);
    return picture;
}

FIBITMAP* fncPictureToBitmap(const gdi::PicturePtr& picture) {
    if (!picture || picture->handle() == 0 || picture->image().isNull())
        return nullptr;
    auto& lib = fi();
    const Layout layout = layoutOf(picture->image());
    const QImage& image = layout.image;
    const unsigned bpp = layout.bpp == 15 ? 16 : layout.bpp;
    unsigned red = 0, green = 0, blue = 0;
    if (layout.bpp == 15) {
        red = FI16_555_RED_MASK, green = FI16_555_GREEN_MASK, blue = FI16_555_BLUE_MASK;
    } else if (layout.bpp == 16) {
        red = FI16_565_RED_MASK, green = FI16_565_GREEN_MASK, blue = FI16_565_BLUE_MASK;
    }
    FIBITMAP* bitmap =
        lib.FreeImage_Allocate(image.width(), image.height(), int(bpp), red, green, blue);
    if (!bitmap)
        return nullptr;
    // Pixel bytes without row padding, rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2
    // bytes at 1 bit and 30 bytes at 24 bits.
    const std::size_t rowBytes = (std::size_t(image.width()) * bpp + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(lib.FreeImage_GetScanLine(bitmap, image.height() - 1 - y),
                    image.constScanLine(y), rowBytes);
    if (bpp <= 8) {
        const QList<QRgb> table = image.colorTable();
        std::span<RGBQUAD> palette = fncGetPaletteArray(bitmap);
        // The depth sets the size of the FreeImage palette, so a colour table of 16 entries in an
        // 8-bit image leaves entries 16 to 255 black.
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const QRgb c = i < std::size_t(table.size()) ? table[qsizetype(i)] : qRgb(0, 0, 0);
            palette[i] = {BYTE(qBlue(c)), BYTE(qGreen(c)), BYTE(qRed(c)), 0};
        }
    }
    if (image.dotsPerMeterX() > 0)
        lib.FreeImage_SetDotsPerMeterX(bitmap, unsigned(image.dotsPerMeterX()));
    if (image.dotsPerMeterY() > 0)
        lib.FreeImage_SetDotsPerMeterY(bitmap, unsigned(image.dotsPerMeterY()));
    return bitmap;
}

gdi::PicturePtr fncLoadPicture(const QString& fileName, RescaleValue width, RescaleValue height,
                               bool inPercent, int filter, int* format, int contentFormat) {
    if (fileName.isEmpty())
        return nullptr;
    auto& lib = fi();
    const QByteArray name = nativeName(fileName);
    const FREE_IMAGE_FORMAT fif = contentFormat != FIF_UNKNOWN
                                      ? FREE_IMAGE_FORMAT(contentFormat)
                                      : lib.FreeImage_GetFIFFromFilename(name.constData());
    // Set before the checks, so the caller learns the format even when the load then raises an
    // error.
    if (format)
        *format = fif;
    if (fif == FIF_UNKNOWN || !fncCanRead(fif))
        raiseInvalidPicture();
    // Damaged or hostile files must not make FreeImage allocate without bound: where the
    // plugin can read the header alone, the size is checked first.
    if (lib.FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = lib.FreeImage_Load(fif, name.constData(), FIF_LOAD_NOPIXELS);
        if (!header)
            raiseInvalidPicture();
        const bool fits = graphicengine::fitsLimits(lib.FreeImage_GetWidth(header),
                                                    lib.FreeImage_GetHeight(header));
        lib.FreeImage_Unload(header);
        if (!fits)
            raiseInvalidPicture();
    }
    FIBITMAP* bitmap = lib.FreeImage_Load(fif, name.constData(), 0);
    if (!bitmap)
        raiseInvalidPicture();
    if (!graphicengine::fitsLimits(lib.FreeImage_GetWidth(bitmap),
                                   lib.FreeImage_GetHeight(bitmap))) {
        lib.FreeImage_Unload(bitmap);
        raiseInvalidPicture();
    }
    if (!std::holds_alternative<std::monostate>(width) ||
        !std::holds_alternative<std::monostate>(height)) {
        // Palette colours have to be expanded before scaling. Both calls release their source, so
        // bitmap names the one live bitmap after each line.
        bitmap = fncConvertColorDepth(bitmap, 256, true, 128, 0, 0, 256);
        bitmap = fncRescale(bitmap, width, height, inPercent, true, filter);
    }
    gdi::PicturePtr picture = fncBitmapToPicture(bitmap, true);
    if (!picture)
        raiseInvalidPicture();
    return picture;
}

bool fncSavePicture(const gdi::PicturePtr& picture, const QString& fileName, int& format, int flags,
                    int colorDepth, RescaleValue width, RescaleValue height, bool inPercent,
                    int filter) {
    if (!picture)
        throw vb::Err(vb::vbErrObjectNotSet);
    auto& lib = fi();
    FIBITMAP* bitmap = fncPictureToBitmap(picture);
    if (!bitmap)
        raiseInvalidPicture();
    // The working bitmap is released on every way out.
    struct Holder {
        // A reference, so that the destructor sees the bitmap that later conversions put in place
        // of the first one, not a pointer that is already unloaded.
        FIBITMAP*& bitmap;
        FreeImageLibrary& lib;
        ~Holder() {
            if (bitmap)
                lib.FreeImage_Unload(bitmap);
        }
    } holder{bitmap, lib};

    // Taken before rescaling, which can raise the depth: an 8-bit colour picture is scaled at 24
    // bits and brought back to 8 below.
    int originalDepth = int(lib.FreeImage_GetBPP(bitmap));
    bool converted = false;
    if (!std::holds_alternative<std::monostate>(width) ||
        !std::holds_alternative<std::monostate>(height)) {
        bitmap = fncConvertColorDepth(bitmap, 256, true);
        bitmap = fncRescale(bitmap, width, height, inPercent, true, filter);
        converted = true;
    }
    if (format == FIF_UNKNOWN) {
        format = lib.FreeImage_GetFIFFromFilename(nativeName(fileName).constData());
        if (format == FIF_UNKNOWN)
            raiseFormatError(
                QStringLiteral("Unknown image format. Neither an explicit image format "
                               "was specified nor any known image format was parsed "
                               "from the filename given."));
    }
    if (!fncCanWriteType(format, FIT_BITMAP) || !fncCanWrite(format))
        raiseFormatError(QStringLiteral("FreeImage Library plugin '%1' is unable to write images "
                                        "of the image format requested.")
                             .arg(fncGetFormatName(format)));
    QString target = fileName;
    if (!fncIsExtensionValid(format, fileName, Qt::CaseSensitive))
        target += QLatin1Char('.') + fncGetPrimaryExtension(format);

    if (colorDepth == 0) {
        // The depth doubles as the conversion code of fncConvertColorDepth: 8 quantizes to 256
        // colours, and 1 applies the threshold of 128.
        int depth = converted ? originalDepth : int(lib.FreeImage_GetBPP(bitmap));
        if (fncCanWriteDepth(format, depth)) {
            if (converted)
                bitmap = fncConvertColorDepth(bitmap, depth, true, 128, 0, 0, 256);
        } else {
            // A 32-bit picture saved as JPEG steps to 24, which JPEG accepts. When the chain runs
            // out, depth is 0 and the bitmap goes to the plugin as it is.
            do
                depth = fncNextLowerDepth(depth);
            while (depth != 0 && !fncCanWriteDepth(format, depth));
            if (depth != 0)
                bitmap = fncConvertColorDepth(bitmap, depth, true, 128, 0, 0, 256);
        }
    } else {
        // The source is kept until the result has passed the depth check: on an error Holder
        // unloads bitmap, and the branch below unloads result. The check uses the depth reached
        // rather than colorDepth, since a conversion code need not be a depth: code 9 gives 8
        // bits.
        FIBITMAP* result = fncConvertColorDepth(bitmap, colorDepth, false, 128, 0, 0, 256);
        if (!fncCanWriteDepth(format, int(lib.FreeImage_GetBPP(result)))) {
            if (result != bitmap)
                lib.FreeImage_Unload(result);
            raiseFormatError(QStringLiteral("FreeImage Library plugin '%1' is unable to write "
                                            "images with a color depth of %2 bpp.")
                                 .arg(fncGetFormatName(format))
                                 .arg(colorDepth));
        }
        bitmap = adopt(bitmap, result, true);
    }
    return fncSaveBitmap(format, bitmap, target, flags);
}

// A depth that is not in the chain, such as 4, gives 0 at once and so ends the search in
// fncSavePicture.
int fncNextLowerDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 32:
            return 24;
        case 24:
            return 16;
        case 16:
            return 15;
        case 15:
            return 8;
        case 8:
            return 1;
        default:
            return 0;
    }
}

QString fncStringFromPointer(const char* text) {
    return text ? QString::fromLatin1(text) : QString();
}

// memcpy lets the address be unaligned; four readable bytes are required, taken in the machine's
// byte order.
std::int32_t fncReadPointer(const void* address) {
    std::int32_t value = 0;
    std::memcpy(&value, address, sizeof value);
    return value;
}

}  // namespace pixmoor::modFreeImage
