/*
 * Decodes one page of an in-memory TIFF into a bitmap and gathers its metadata, using libtiff for
 * the container and the codecs. Read selects the page, condenses its tags into a Layout, stores
 * the metadata and then takes one of three pixel paths: wide samples, direct scan-line conversion,
 * or libtiff's RGBA reader. The libtiff handle carries the current page, so the directory must be
 * chosen before any tag or pixel is read. Size checks come before the bitmap is sized, and the
 * bitmap is sized before its rows are written. Failures surface as EInvalidGraphic, while
 * PageCount reports 0 for data that cannot be opened.
 */
#include "imagebox/icBitmap/codecs/TiffCodec.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"
#include "imagebox/icBitmap/codecs/Group4.h"
#include "imagebox/icBitmap/codecs/PackBits.h"
#include "imagebox/icBitmap/codecs/TiffMemory.h"
#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "platform/imageformat/TiffSamples.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace pixmoor::imagebox::codecs::TiffCodec {

namespace {

// Prefers the message collected in mem, which tells more about the cause, and uses the fallback
// only when that is empty. It never returns, so callers need no code after it.
[[noreturn]] void fail(const TiffMemory& mem, const char* fallback) {
    throw EInvalidGraphic(mem.error().isEmpty() ? QString::fromUtf8(fallback) : mem.error());
}

// Affects only the value reported in the result; decoding goes by the raw tag kept in Layout.
// Every coding without a case here reports as cmNone.
std::int32_t compressionOf(std::uint16_t tag) {
    switch (tag) {
        case COMPRESSION_PACKBITS: return cmPackBits;
        case COMPRESSION_CCITTFAX4: return cmGroup4;
        default: return cmNone;
    }
}

// Scan-line layouts that are converted directly; the rest goes through libtiff's RGBA path.
struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
    std::uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    std::uint16_t alpha = EXTRASAMPLE_UNSPECIFIED;  // type of the first extra sample
    std::uint16_t inkSet = INKSET_CMYK;
    bool tiled = false;

    // A grey page with an extra sample fails the samples == 1 test and so is not converted
    // directly.
    bool grey() const {
        return (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
               samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16);
    }
    bool palette() const {
        return photometric == PHOTOMETRIC_PALETTE && samples == 1 &&
               (bits == 1 || bits == 2 || bits == 4 || bits == 8);
    }
    bool rgb() const { return photometric == PHOTOMETRIC_RGB && samples >= 3 && (bits == 8 || bits == 16); }
    bool cmyk() const {
        return photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK && samples >= 4 && bits == 8;
    }
    // Tiled pages are excluded because libtiff's scan-line reader works on strips only. Whatever
    // fails this test is read as 24-bit colour through readRgba.
    bool direct() const {
        return !tiled && compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG &&
               (grey() || palette() || rgb() || cmyk());
    }
    // Gives the bitmap depth for a direct page, which can differ from the file's: 2-bit grey
    // widens to 8, 2-bit palette indexes widen to 4, and 16-bit grey narrows to 8. convertRow must
    // produce exactly these row formats.
    int depth() const {
        if (grey())
            return bits == 1 ? 1 : bits == 4 ? 4 : 8;
        if (palette())
            return bits == 1 ? 1 : bits == 8 ? 8 : 4;
        return 24;
    }
};

// The Defaulted getter fills in the standard's default when a tag is absent. Width and height have
// none and stay 0 if missing, which Read refuses later.
Layout layoutOf(TIFF* tif) {
    Layout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
    // Photometric has no default in libtiff, so a missing tag is guessed from the sample count:
    // three or more samples count as RGB, fewer as white-is-zero grey.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &l.inkSet);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // The array belongs to libtiff and must not be freed. For RGB its first entry describes sample
    // 3, the one convertRow treats as alpha.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0)
        l.alpha = extra[0];
    l.tiled = TIFFIsTiled(tif) != 0;
    return l;
}

// The index counts samples, not bytes. libtiff delivers 16-bit samples in host byte order, so the
// shift keeps the most significant byte on any machine: 0xABCD becomes 0xAB.
std::uint8_t sample(const std::uint8_t* row, std::size_t index, int bits) {
    if (bits == 16)
        return std::uint8_t(reinterpret_cast<const std::uint16_t*>(row)[index] >> 8);
    return row[index];
}

// Blends a colour sample over white by its alpha.
std::uint8_t overWhite(unsigned c, unsigned a, bool premultiplied) {
    // A premultiplied colour already contains its alpha share, so only the white remainder is
    // added: c = 50 with a = 128 gives 50 + 127 = 177. The cap stops a wrap when the colour is
    // larger than its alpha allows.
    if (premultiplied)
        return std::uint8_t(std::min(255u, c + (255 - a)));
    // Adding 127 rounds to nearest: c = 100 with a = 128 gives (12800 + 32385 + 127) / 255 = 177.
    // With a = 255 the colour comes back unchanged, so opaque pixels need no special case.
    return std::uint8_t((c * a + 255 * (255 - a) + 127) / 255);
}

// Expects a grey or palette layout. Grey palettes always run from black to white, even for
// white-is-zero pages, because convertRow inverts the pixels instead; inverting here as well would
// cancel that out.
TPalette paletteOf(TIFF* tif, const Layout& l) {
    TPalette palette;
    if (l.grey()) {
        if (l.bits == 1)
            return {{0, 0, 0}, {255, 255, 255}};
        if (l.bits == 4) {
            // A step of 17 spreads 16 levels over the full range, since 15 * 17 = 255.
            for (int i = 0; i < 16; ++i)
                palette.push_back({std::uint8_t(17 * i), std::uint8_t(17 * i), std::uint8_t(17 * i)});
            return palette;
        }
        return GreyPalette(256);
    }
    std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    // Without a colour map the indexes are shown as a grey ramp sized by the bitmap depth, so a
    // 2-bit page, stored at 4 bits, gets 16 entries.
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
        return GreyPalette(l.depth() == 1 ? 2 : l.depth() == 4 ? 16 : 256);
    const int count = 1 << l.bits;
    // Some writers store 8-bit values in the 16-bit colour map.
    bool eightBit = true;
    // A single entry of 256 or more proves the map is 16-bit and ends the scan; its entries then
    // keep their high byte, so 0xFF00 becomes 255.
    for (int i = 0; i < count && eightBit; ++i)
        eightBit = r[i] < 256 && g[i] < 256 && b[i] < 256;
    const int shift = eightBit ? 0 : 8;
    for (int i = 0; i < count; ++i)
        palette.push_back({std::uint8_t(r[i] >> shift), std::uint8_t(g[i] >> shift),
                           std::uint8_t(b[i] >> shift)});
    return palette;
}

// Converts one decoded scan line (all samples, or plane by plane) into an image row.
void convertRow(const Layout& l, const std::vector<std::vector<std::uint8_t>>& planes,
                std::uint8_t* dst) {
    // Output rows follow the bitmap's format: packed indexes or grey for depths up to 8, and blue,
    // green, red byte order for 24 bits. Interleaved data lies entirely in planes[0].
    const std::size_t width = l.width;
    const std::uint8_t* src = planes[0].data();
    const bool invert = l.photometric == PHOTOMETRIC_MINISWHITE;
    if (l.grey() || l.palette()) {
        // These layouts are packed the same way in file and bitmap, so whole bytes are copied. The
        // count rounds up: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
        if (l.bits == 1 || (l.bits == 4) || (l.bits == 8 && l.palette())) {
            const std::size_t bytes = (width * l.bits + 7) / 8;
            std::memcpy(dst, src, bytes);
            if (invert && l.bits == 1)
                for (std::size_t i = 0; i < bytes; ++i)
                    dst[i] = std::uint8_t(~dst[i]);
            // Subtracting from 0xFF inverts both nibbles at once without a borrow: 0x1F becomes
            // 0xE0, that is 1 to 14 and 15 to 0.
            if (invert && l.bits == 4)
                for (std::size_t i = 0; i < bytes; ++i)
                    dst[i] = std::uint8_t(0xFF - dst[i]);
            return;
        }
        if (l.bits == 2) {
            for (std::size_t x = 0; x < width; ++x) {
                // The leftmost pixel sits in the top two bits. Pixel 5 is in byte 1, shifted right
                // by 6 - 2 * 1 = 4.
                int v = (src[x / 4] >> (6 - 2 * (x % 4))) & 3;
                if (invert)
                    v = 3 - v;
                // Palette indexes go two to a byte, the even pixel in the high nibble. They are
                // merged with OR, so the row must be zero on entry. Grey levels take a byte each,
                // and 3 * 85 = 255 reaches full white.
                if (l.palette())
                    dst[x / 2] |= std::uint8_t((x & 1) ? v : v << 4);
                else
                    dst[x] = std::uint8_t(v * 85);
            }
            return;
        }
        // What remains is 8-bit and 16-bit grey, both reduced to one byte a pixel.
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t v = sample(src, x, l.bits);
            dst[x] = invert ? std::uint8_t(255 - v) : v;
        }
        return;
    }
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    const std::size_t stride = separate ? 1 : l.samples;
    // Hides the plane arrangement from the colour code below. With four interleaved samples,
    // sample 1 of pixel 10 is at index 10 * 4 + 1 = 41; with separate planes it is entry 10 of
    // plane 1.
    auto at = [&](std::size_t x, int s) {
        return separate ? sample(planes[std::size_t(s)].data(), x, l.bits)
                        : sample(src, x * stride + std::size_t(s), l.bits);
    };
    if (l.cmyk()) {
        for (std::size_t x = 0; x < width; ++x, dst += 3) {
            // Ink values count up towards dark, so they are complemented, then scaled by the light
            // the black ink lets through. With no cyan and K = 127, k is 128 and red becomes (255
            // * 128 + 127) / 255 = 128.
            const unsigned k = 255u - at(x, 3);
            dst[0] = std::uint8_t(((255u - at(x, 2)) * k + 127) / 255);
            dst[1] = std::uint8_t(((255u - at(x, 1)) * k + 127) / 255);
            dst[2] = std::uint8_t(((255u - at(x, 0)) * k + 127) / 255);
        }
        return;
    }
    // A fourth sample of unspecified type is not taken as alpha, and the colours are then written
    // unblended.
    const bool hasAlpha = l.samples >= 4 && (l.alpha == EXTRASAMPLE_ASSOCALPHA ||
                                             l.alpha == EXTRASAMPLE_UNASSALPHA);
    const bool premultiplied = l.alpha == EXTRASAMPLE_ASSOCALPHA;
    // Plain interleaved 8-bit RGB needs only its byte order reversed, so it skips the per-sample
    // lookup and the alpha test.
    if (!separate && l.bits == 8 && l.samples == 3) {
        for (std::size_t x = 0; x < width; ++x, dst += 3, src += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
        return;
    }
    for (std::size_t x = 0; x < width; ++x, dst += 3) {
        const std::uint8_t r = at(x, 0), g = at(x, 1), b = at(x, 2);
        if (hasAlpha) {
            const unsigned a = at(x, 3);
            dst[0] = overWhite(b, a, premultiplied);
            dst[1] = overWhite(g, a, premultiplied);
            dst[2] = overWhite(r, a, premultiplied);
        } else {
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
        }
    }
}

void readDirect(TIFF* tif, const TiffMemory& mem, const Layout& l, TBitmap& image) {
    const bool separate = l.planar == PLANARCONFIG_SEPARATE && l.samples > 1;
    // At most four planes are read: three colours plus alpha, or the four inks. Further extra
    // samples are ignored, and interleaved pages need a single buffer holding all their samples.
    const int planeCount = separate ? std::min<int>(l.samples, l.cmyk() ? 4 : 4) : 1;
    std::vector<std::vector<std::uint8_t>> planes(std::size_t(planeCount),
                                                  std::vector<std::uint8_t>(std::size_t(TIFFScanlineSize64(tif))));
    for (std::uint32_t y = 0; y < l.height; ++y) {
        for (int p = 0; p < planeCount; ++p)
            if (TIFFReadScanline(tif, planes[std::size_t(p)].data(), y, std::uint16_t(p)) < 0)
                fail(mem, "Cannot read the TIFF image data");
        convertRow(l, planes, image.ScanLine(int(y)));
    }
}

void readRgba(TIFF* tif, const TiffMemory& mem, const Layout& l, TBitmap& image) {
    std::vector<std::uint32_t> raster(std::size_t(l.width) * l.height);
    // Asking for a top-left origin makes raster row y match ScanLine(y); libtiff's plain call puts
    // the origin at the bottom left. The final 0 tells libtiff not to stop at the first decoding
    // error.
    if (!TIFFReadRGBAImageOriented(tif, l.width, l.height, raster.data(), ORIENTATION_TOPLEFT, 0))
        fail(mem, "Cannot read the TIFF image data");
    for (std::uint32_t y = 0; y < l.height; ++y) {
        const std::uint32_t* src = raster.data() + std::size_t(y) * l.width;
        std::uint8_t* dst = image.ScanLine(int(y));
        for (std::uint32_t x = 0; x < l.width; ++x, dst += 3) {
            const std::uint32_t p = src[x];
            const unsigned a = TIFFGetA(p);
            // libtiff's RGBA raster holds premultiplied colours, hence true. Pages without alpha
            // come back with a = 255 and pass through unchanged.
            dst[0] = overWhite(TIFFGetB(p), a, true);
            dst[1] = overWhite(TIFFGetG(p), a, true);
            dst[2] = overWhite(TIFFGetR(p), a, true);
        }
    }
}

// Grey and RGB pages of samples libtiff's RGBA reader does not take (12- and 32-bit integers,
// signed integers, floating point), scaled to 8 bits: grey as an 8-bit grey image, colour as
// 24 bits; alpha is blended over white like the other pages.
void readWideSamples(const imageformat::TiffSamples& samples, const TiffMemory& mem, TBitmap& image) {
    const int channels = samples.channels();
    // One or two channels mean grey, the second being alpha; colour has three, or four with alpha
    // last.
    const bool grey = channels <= 2;
    image.SetSize(int(samples.width()), int(samples.height()), grey ? 8 : 24);
    if (grey)
        image.SetPalette(GreyPalette(256));
    // The callback gets each row as interleaved 8-bit samples. Alpha here is not premultiplied,
    // unlike in readRgba, so the blend multiplies it in.
    const bool ok = samples.fncRead([&](std::uint32_t y, const std::uint8_t* s) {
        std::uint8_t* dst = image.ScanLine(int(y));
        for (std::uint32_t x = 0; x < samples.width(); ++x, s += channels) {
            const unsigned a = samples.alpha() ? s[channels - 1] : 255;
            if (grey) {
                *dst++ = overWhite(s[0], a, false);
            } else {
                *dst++ = overWhite(s[2], a, false);
                *dst++ = overWhite(s[1], a, false);
                *dst++ = overWhite(s[0], a, false);
            }
        }
    });
    if (!ok)
        fail(mem, "Cannot read the TIFF image data");
}

// Refuses sizes the data cannot hold under the largest expansion of the page's coding.
void checkExpansion(const Layout& l, std::size_t dataSize) {
    const QString message = QStringLiteral("The TIFF file is too small for its image size");
    // Decoded size in bytes, each row rounded up to a whole byte. Width is widened first so the
    // product is not formed in 32 bits.
    const std::uint64_t raw = (std::uint64_t(l.width) * l.samples * l.bits + 7) / 8 * l.height;
    switch (l.compression) {
        case COMPRESSION_NONE: CheckExpansion(raw, dataSize, 1, message); break;
        // A two-byte PackBits run yields at most 128 bytes, which gives the factor 64.
        case COMPRESSION_PACKBITS: CheckExpansion(raw, dataSize, 64, message); break;
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTFAX3:
        // Fax codings are checked by rows instead of bytes, as a blank row of any width can shrink
        // to a bit. Eight rows per data byte is the limit, so 1000 rows need at least 125 bytes.
        case COMPRESSION_CCITTFAX4: CheckExpansion(l.height, dataSize, 8, message); break;  // a bit a row
        default: CheckExpansion(raw, dataSize, 4096, message); break;
    }
}

void readMetadata(TIFF* tif, ReadResult& result, const ReadOptions& options) {
    float xRes = 0, yRes = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Both resolutions must be present, finite and in a real unit, otherwise the result's
    // resolution fields are left alone. The finite test matters because clamp would let a NaN
    // through to the integer cast.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xRes) &&
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yRes) && unit != RESUNIT_NONE &&
        std::isfinite(xRes) && std::isfinite(yRes)) {
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        auto dpi = [factor](float r) {
            // Rounds to nearest and keeps the value within int32, turning negatives into 0. For
            // example, 118.11 per centimetre gives 299.9994 + 0.5, stored as 300.
            return std::int32_t(std::clamp(r * factor + 0.5, 0.0, 2147483647.0));
        };
        result.resolution = ResolutionKind::Dpi;
        result.resolutionX = dpi(xRes);
        result.resolutionY = dpi(yRes);
    }
    std::uint32_t size = 0;
    void* data = nullptr;
    // The IPTC tag is consulted only when there is no Photoshop block. The data pointers belong to
    // libtiff, so QByteArray takes a copy that outlives the handle.
    if (TIFFGetField(tif, TIFFTAG_PHOTOSHOP, &size, &data) && data)
        result.photoshopResources = QByteArray(static_cast<const char*>(data), qsizetype(size));
    else if (TIFFGetField(tif, TIFFTAG_RICHTIFFIPTC, &size, &data) && data)
        // The count is in the units libtiff stores the tag in: bytes or 32-bit numbers,
        // depending on its version.
        result.iptcData = QByteArray(static_cast<const char*>(data),
                                     qsizetype(size) * TIFFFieldSetGetSize(TIFFFieldWithTag(tif, TIFFTAG_RICHTIFFIPTC)));
    if (options.keepICCProfile && TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &data) && data)
        result.iccProfile = QByteArray(static_cast<const char*>(data), qsizetype(size));
    if (TIFFGetField(tif, TIFFTAG_XMLPACKET, &size, &data) && data)
        result.xmpPacket = QByteArray(static_cast<const char*>(data), qsizetype(size));
    // Refers to the page selected in Read, so it must be taken while that directory is current.
    result.tiffDirectoryOffset = TIFFCurrentDirOffset(tif);
}

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result, const ReadOptions& options) {
    TiffMemory mem(data.data, data.size);
    TIFF* tif = mem.handle();
    if (!tif)
        fail(mem, "Invalid TIFF file");
    // Pages count from 1 while libtiff directories count from 0. Values of 1 or less keep the
    // first directory, which opening has already loaded.
    if (options.page > 1 && !TIFFSetDirectory(tif, tdir_t(options.page - 1)))
        throw EInvalidGraphic(QStringLiteral("The TIFF file has no page %1").arg(options.page));
    const Layout l = layoutOf(tif);
    result.compression = compressionOf(l.compression);
    readMetadata(tif, result, options);
    // A metadata request ends before the codec and size checks, so it also works for pages whose
    // pixels cannot be decoded, and the image is left untouched.
    if (options.metadataOnly)
        return;
    if (l.compression == COMPRESSION_LZW && !options.useLZW)
        throw EInvalidGraphic(QStringLiteral("Reading of LZW-compressed files not supported"));
    if (l.width == 0 || l.height == 0)
        throw EInvalidGraphic(QStringLiteral("The TIFF image is empty"));
    if (!TIFFIsCODECConfigured(l.compression))
        throw EInvalidGraphic(QStringLiteral("TIFF compression %1 is not supported").arg(l.compression));

    // Tried before the other paths, so a page accepted here never reaches them. The size check
    // assumes 24 bits, the larger of the two depths readWideSamples may choose.
    if (const std::optional<imageformat::TiffSamples> wide = imageformat::TiffSamples::fncOpen(tif)) {
        TBitmap::CheckSize(l.width, l.height, 24);
        checkExpansion(l, data.size);
        readWideSamples(*wide, mem, image);
        return;
    }
    const bool direct = l.direct();
    const int depth = direct ? l.depth() : 24;
    TBitmap::CheckSize(l.width, l.height, depth);
    checkExpansion(l, data.size);
    image.SetSize(int(l.width), int(l.height), depth);
    // A depth of 8 or less arises only for direct grey or palette pages, which is what paletteOf
    // expects.
    if (depth <= 8)
        image.SetPalette(paletteOf(tif, l));
    // Set for separated pages on both remaining paths, even though the bitmap itself receives RGB
    // colours.
    result.wasCMYK = l.photometric == PHOTOMETRIC_SEPARATED;
    if (direct)
        readDirect(tif, mem, l, image);
    else
        readRgba(tif, mem, l, image);
}

// Returns 0 when the data does not open as a TIFF, where Read would throw.
std::int32_t PageCount(ByteSpan data) {
    TiffMemory mem(data.data, data.size);
    return mem.handle() ? std::int32_t(TIFFNumberOfDirectories(mem.handle())) : 0;
}

}  // namespace pixmoor::imagebox::codecs::TiffCodec
