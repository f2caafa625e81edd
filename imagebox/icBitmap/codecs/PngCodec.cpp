/*
 * Reads and writes PNG data in memory through libpng, with an Io record carrying the buffers and
 * the error text to the callbacks. Reading sets up libpng transformations so that rows arrive in
 * the bitmap's own layout, and a transparent colour is reported as a background colour instead of
 * alpha. Writing picks grey, palette or RGB from the depth and palette and can mark one colour as
 * transparent. A libpng error jumps back to the setjmp in Read or Write, which destroys the libpng
 * structures and throws EInvalidGraphic.
 */
#include "imagebox/icBitmap/codecs/PngCodec.h"

#include "imagebox/icBitmap/icErrors.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox::codecs::PngCodec {

namespace {

// One record serves as both the error pointer and the I/O pointer of libpng. Reading uses in and
// pos, writing uses out.
struct Io {
    ByteSpan in;
    std::size_t pos = 0;
    QByteArray* out = nullptr;
    char message[256] = {0};
};

// libpng requires that an error handler does not return. The text is copied, cut to the buffer if
// need be, so that it is still there once the libpng structures are destroyed.
void onError(png_structp png, png_const_charp text) {
    auto* io = static_cast<Io*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", text ? text : "PNG error");
    png_longjmp(png, 1);
}

// Warnings are dropped, so they neither stop the work nor reach the caller.
void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep dst, png_size_t size) {
    auto* io = static_cast<Io*>(png_get_io_ptr(png));
    // pos never passes in.size, so the subtraction cannot wrap, whereas pos + size could.
    if (size > io->in.size - io->pos)
        png_error(png, "Read Error: the data ends early");
    std::memcpy(dst, io->in.data + io->pos, size);
    io->pos += size;
}

void writeData(png_structp png, png_bytep src, png_size_t size) {
    auto* io = static_cast<Io*>(png_get_io_ptr(png));
    io->out->append(reinterpret_cast<const char*>(src), qsizetype(size));
}

// Nothing is buffered here, but without a function of its own libpng would use its default flush,
// which expects a FILE pointer.
void flushData(png_structp) {}

bool isBlackWhite(const TPalette& p) {
    return p.size() == 2 && p[0] == TPaletteEntry{0, 0, 0} && p[1] == TPaletteEntry{255, 255, 255};
}

// The order counts: in a grey PNG the stored sample is the brightness itself, so a reversed ramp
// has to be written as a palette image.
bool isGreyRamp(const TPalette& p) {
    if (p.size() != 256)
        return false;
    for (std::size_t i = 0; i < 256; ++i)
        if (p[i] != TPaletteEntry{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)})
            return false;
    return true;
}

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result) {
    // io, rows and palette are declared ahead of setjmp, so an error jump does not skip their
    // destructors.
    Io io;
    io.in = data;
    std::vector<png_bytep> rows;
    TPalette palette;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    if (!png)
        throw EInvalidGraphic(QStringLiteral("Cannot create the PNG reader"));
    png_infop info = png_create_info_struct(png);
    // Control returns here with a nonzero value after onError. info can still be null at this
    // point, which is why it is tested only below, where png_error has a place to jump to.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw EInvalidGraphic(QString::fromUtf8(io.message));
    }
    if (!info)
        png_error(png, "Out of memory");
    png_set_read_fn(png, &io, readData);
    // Lifts libpng's default limit of a million pixels a side and leaves the size decision to
    // CheckSize below.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Caps the memory for one chunk at 64 MiB.
    png_set_chunk_malloc_max(png, 64u << 20);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    int depth = 24;
    png_bytep trans = nullptr;
    int transCount = 0;
    png_color_16p transColor = nullptr;
    png_get_tRNS(png, info, &trans, &transCount, &transColor);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        for (int i = 0; i < count; ++i)
            palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
        // The two-bit case is unpacked to one index per byte, with the index values unchanged;
        // other depths keep their packing.
        depth = bitDepth == 2 ? 8 : bitDepth;
        if (bitDepth == 2)
            png_set_packing(png);
        // The first fully transparent entry becomes the background colour; partly transparent
        // entries are treated as opaque.
        for (int i = 0; hasTrns && i < transCount && i < count; ++i)
            if (trans[i] == 0) {
                result.transparent = true;
                result.bgColor = RGBColor(palette[i].Red, palette[i].Green, palette[i].Blue);
                break;
            }
    } else if (colorType == PNG_COLOR_TYPE_GRAY) {
        if (bitDepth == 1) {
            depth = 1;
            palette = {{0, 0, 0}, {255, 255, 255}};
        } else if (bitDepth == 4) {
            depth = 4;
            for (int i = 0; i < 16; ++i)
                palette.push_back({std::uint8_t(17 * i), std::uint8_t(17 * i), std::uint8_t(17 * i)});
        } else {
            depth = 8;
            palette = GreyPalette(256);
            // Unlike png_set_packing, this also scales the samples, so 1 of 3 becomes 85 and fits
            // the 256-step grey palette.
            if (bitDepth == 2)
                png_set_expand_gray_1_2_4_to_8(png);
        }
        if (hasTrns && transColor) {
            const int maxValue = (1 << bitDepth) - 1;
            // Brings the key to the 0..255 scale of the palette: a 4-bit 5 gives 5 * 255 / 15 =
            // 85, the same as entry 5 above.
            const int v = std::min<int>(transColor->gray, maxValue) * 255 / maxValue;
            result.transparent = true;
            result.bgColor = RGBColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
        }
    } else if (colorType == PNG_COLOR_TYPE_RGB) {
        png_set_bgr(png);
        if (hasTrns && transColor) {
            // A 16-bit key keeps its high byte, just as png_set_strip_16 does with the pixels.
            const int shift = bitDepth == 16 ? 8 : 0;
            result.transparent = true;
            result.bgColor = RGBColor(std::uint8_t(transColor->red >> shift),
                                      std::uint8_t(transColor->green >> shift),
                                      std::uint8_t(transColor->blue >> shift));
        }
    } else {
        // Alpha images are composited on white: the engine has no alpha channel.
        png_color_16 white{0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        // The background has to be given in the file's own sample range, and alpha images have 8
        // or 16 bits a sample.
        if (bitDepth == 8) {
            white.red = white.green = white.blue = white.gray = 255;
        }
        png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            depth = 8;
            palette = GreyPalette(256);
        } else {
            png_set_bgr(png);
        }
    }
    if (bitDepth == 16)
        png_set_strip_16(png);
    png_set_interlace_handling(png);
    // Applies the transformations requested so far, so all of them must be set before this call.
    png_read_update_info(png, info);

    TBitmap::CheckSize(width, height, depth);
    // zlib expands at most 1032 times; every row carries its filter byte.
    const int channels = colorType == PNG_COLOR_TYPE_RGB          ? 3
                         : colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
    // Counts the row as the file stores it, not as the bitmap does, since that is what zlib
    // expands: 100 RGBA pixels of 8 bits make 400 bytes, plus the filter byte.
    const std::uint64_t rawRowBytes = (std::uint64_t(width) * channels * bitDepth + 7) / 8;
    CheckExpansion((rawRowBytes + 1) * std::uint64_t(height), data.size, 1032,
                   QStringLiteral("The PNG file is too small for its image size"));
    image.SetSize(int(width), int(height), depth);
    if (depth <= 8)
        image.SetPalette(palette);
    // libpng decodes straight into the bitmap. It needs all rows at once because an interlaced
    // file returns to them in several passes.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.ScanLine(int(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // Without a pHYs chunk in metres, the resolution fields of result are left as they came in.
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        result.resolution = ResolutionKind::PelsPerMeter;
        result.resolutionX = std::int32_t(std::min<png_uint_32>(resX, 0x7FFFFFFF));
        result.resolutionY = std::int32_t(std::min<png_uint_32>(resY, 0x7FFFFFFF));
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

QByteArray Write(const TBitmap& image, const WriteOptions& options) {
    const int depth = image.BitsPerPixel();
    if (image.Empty() || (depth != 1 && depth != 4 && depth != 8 && depth != 24))
        throw EInvalidGraphic(QStringLiteral("Cannot write this image as PNG"));
    QByteArray out;
    // As in Read, the objects with destructors that libpng's error jump could pass over are
    // declared before setjmp.
    Io io;
    io.out = &out;
    std::vector<png_color> entries;
    std::vector<png_byte> alpha;
    png_color_16 key{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    if (!png)
        throw EInvalidGraphic(QStringLiteral("Cannot create the PNG writer"));
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw EInvalidGraphic(QString::fromUtf8(io.message));
    }
    if (!info)
        png_error(png, "Out of memory");
    png_set_write_fn(png, &io, writeData, flushData);
    // With libpng's adaptive row filters, zlib level 3 gives files within a fraction of a
    // percent of the default level 6 at about a third of the time on photographs.
    png_set_compression_level(png, 3);

    const TPalette& palette = image.Palette();
    const TColor bg = options.bgColor;
    int colorType = PNG_COLOR_TYPE_RGB;
    // Grey is chosen only where Read would rebuild exactly the same palette; 4-bit images keep
    // their palette even when it is grey.
    if (depth == 1 && isBlackWhite(palette))
        colorType = PNG_COLOR_TYPE_GRAY;
    else if (depth == 8 && isGreyRamp(palette))
        colorType = PNG_COLOR_TYPE_GRAY;
    else if (depth <= 8)
        colorType = PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()),
                 depth == 24 ? 8 : depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        for (const TPaletteEntry& e : palette)
            entries.push_back({e.Red, e.Green, e.Blue});
        png_set_PLTE(png, info, entries.data(), int(entries.size()));
        if (options.transparent) {
            for (std::size_t i = 0; i < palette.size(); ++i) {
                if (RGBColor(palette[i].Red, palette[i].Green, palette[i].Blue) == bg) {
                    // Entries after the last one listed count as opaque, so the list can stop at
                    // the match: index 3 gives 255, 255, 255, 0. If no entry has the background
                    // colour, no transparency is written.
                    alpha.assign(i + 1, 255);
                    alpha[i] = 0;
                    png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
                    break;
                }
            }
        }
    } else if (options.transparent) {
        const std::uint8_t r = ColorRed(bg), g = ColorGreen(bg), b = ColorBlue(bg);
        if (colorType == PNG_COLOR_TYPE_RGB) {
            key.red = r;
            key.green = g;
            key.blue = b;
            png_set_tRNS(png, info, nullptr, 0, &key);
        } else if (r == g && g == b && (depth == 8 || r == 0 || r == 255)) {
            key.gray = depth == 1 ? (r ? 1 : 0) : r;
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    if (image.XPelsPerMeter() > 0 && image.YPelsPerMeter() > 0)
        png_set_pHYs(png, info, png_uint_32(image.XPelsPerMeter()),
                     png_uint_32(image.YPelsPerMeter()), PNG_RESOLUTION_METER);
    // Writes the header chunks, so palette, transparency and resolution must be set by now. The
    // byte order only concerns the rows and can follow.
    png_write_info(png, info);
    if (depth == 24)
        png_set_bgr(png);
    for (int y = 0; y < image.Height(); ++y)
        png_write_row(png, image.ScanLine(y));
    // Completes the image data and writes the end chunk; until then out is not a whole PNG file.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace pixmoor::imagebox::codecs::PngCodec
