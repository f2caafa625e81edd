/*
 * Turns grey and RGB TIFF samples of less usual depths into rows of 8-bit samples. fncOpen reads
 * the tags of the current directory and refuses pages outside its scope; fncRead then either
 * streams rows or fills a whole-picture buffer, with readPlane having libtiff decode strips or
 * tiles and convert scaling what rawSample picks out. The object keeps the TIFF handle without
 * closing it. The handle must stay open and on the same directory until fncRead is done, since the
 * tags are cached here while readPlane asks the handle for buffer sizes.
 */
#include "platform/imageformat/TiffSamples.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixmoor::imageformat {

namespace {

// fncOpen turns these pages away, so convert meets unsigned samples only in other widths.
bool isRgbaReadable(std::uint16_t format, std::uint16_t bits) {
    return format == SAMPLEFORMAT_UINT && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16);
}

// A half-precision number as a double.
double halfValue(std::uint16_t h) {
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    double value;
    // Exponent 0 has no implied leading bit, so zero and the tiny values come out of the mantissa
    // alone. Other finite values add the implied 1024: 0x3C00 has exponent 15 and mantissa 0,
    // giving 1024 * 2^-10 = 1.
    if (exponent == 0)
        value = std::ldexp(mantissa, -24);
    else if (exponent == 31)
        value = mantissa ? NAN : INFINITY;
    else
        value = std::ldexp(mantissa + 1024, exponent - 25);
    return (h & 0x8000) ? -value : value;
}

// The raw bits of sample `index` of a row: packed from the most significant bit for widths
// that are no whole bytes, in the machine's byte order (libtiff's) for whole bytes.
std::uint64_t rawSample(const std::uint8_t* row, std::size_t index, int bits) {
    switch (bits) {
        case 8: return row[index];
        case 16: {
            std::uint16_t v;
            // Copied instead of cast, because a sample's address in a byte buffer need not be
            // aligned for the wider type.
            std::memcpy(&v, row + index * 2, 2);
            return v;
        }
        case 24: {
            const std::uint8_t* p = row + index * 3;
            // The first byte is the lowest: 56 34 12 in hex gives 0x123456.
            return std::uint64_t(p[0]) | std::uint64_t(p[1]) << 8 | std::uint64_t(p[2]) << 16;
        }
        case 32: {
            std::uint32_t v;
            std::memcpy(&v, row + index * 4, 4);
            return v;
        }
        case 64: {
            std::uint64_t v;
            std::memcpy(&v, row + index * 8, 8);
            return v;
        }
        default: break;
    }
    std::uint64_t value = 0;
    // Samples follow each other without gaps inside a row. With 12 bits, sample 1 starts at bit
    // 12, the low half of byte 1, so the bytes 12 34 56 in hex give 0x456.
    std::size_t bit = index * std::size_t(bits);
    for (int n = 0; n < bits; ++n, ++bit)
        value = value << 1 | ((row[bit / 8] >> (7 - bit % 8)) & 1);
    return value;
}

}  // namespace

std::optional<TiffSamples> TiffSamples::fncOpen(TIFF* tif) {
    TiffSamples s;
    s.tif_ = tif;
    // Absent dimensions leave the members at 0, which the check further down rejects.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width_);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.height_);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bits_);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.samplesPerPixel_);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.format_);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s.planar_);
    // Without a photometric tag, the number of samples decides: three or more are taken as RGB,
    // fewer as grey.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric_))
        s.photometric_ = s.samplesPerPixel_ >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    s.tiled_ = TIFFIsTiled(tif) != 0;
    if (s.photometric_ == PHOTOMETRIC_MINISBLACK || s.photometric_ == PHOTOMETRIC_MINISWHITE)
        s.colours_ = 1;
    else if (s.photometric_ == PHOTOMETRIC_RGB)
        s.colours_ = 3;
    else
        return std::nullopt;
    // Having at least colours_ samples in each pixel keeps convert from reading past a pixel's own
    // data.
    if (s.width_ == 0 || s.height_ == 0 || s.samplesPerPixel_ < s.colours_ || isRgbaReadable(s.format_, s.bits_))
        return std::nullopt;
    // The limit of 32 bits also keeps value * 255 in convert well inside 64 bits.
    const bool integer = (s.format_ == SAMPLEFORMAT_UINT || s.format_ == SAMPLEFORMAT_INT) && s.bits_ >= 1 && s.bits_ <= 32;
    const bool real = s.format_ == SAMPLEFORMAT_IEEEFP && (s.bits_ == 16 || s.bits_ == 32 || s.bits_ == 64);
    if (!integer && !real)
        return std::nullopt;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // Alpha needs a sample beyond the colours, so channels() never exceeds samplesPerPixel_. The
    // array belongs to libtiff and is not freed here.
    if (s.samplesPerPixel_ > s.colours_ && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) &&
        extraCount > 0)
        s.alpha_ = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
    if (real) {
        double minimum = 0, maximum = 0;
        // The page's range is taken only as a whole and only when it is finite and not empty,
        // because convert divides by maximum_ - minimum_. Otherwise 0 to 1 stays in force.
        if (TIFFGetField(tif, TIFFTAG_SMINSAMPLEVALUE, &minimum) && TIFFGetField(tif, TIFFTAG_SMAXSAMPLEVALUE, &maximum) &&
            std::isfinite(minimum) && std::isfinite(maximum) && maximum > minimum) {
            s.minimum_ = minimum;
            s.maximum_ = maximum;
        }
    }
    return s;
}

// sampleStep counts source samples from pixel to pixel, dstStep counts output bytes. `dst` already
// points at the first wanted channel; firstChannel only tells which channel that is, so that alpha
// can be told from colour.
void TiffSamples::convert(const std::uint8_t* src, std::uint32_t pixels, int sampleStep, int firstChannel,
                          int count, std::uint8_t* dst, int dstStep) const {
    // A shift by 64 is undefined, so the 64-bit mask is written out. For 12 bits, top is 4095 and
    // half is 2048.
    const std::uint64_t top = bits_ >= 64 ? ~0ull : (std::uint64_t(1) << bits_) - 1;
    const std::uint64_t half = std::uint64_t(1) << (bits_ - 1);
    const double range = maximum_ - minimum_;
    for (std::uint32_t x = 0; x < pixels; ++x) {
        for (int j = 0; j < count; ++j) {
            const std::uint64_t raw = rawSample(src, std::size_t(x) * std::size_t(sampleStep) + std::size_t(j), bits_);
            std::uint8_t out;
            if (format_ == SAMPLEFORMAT_IEEEFP) {
                double v;
                if (bits_ == 16) {
                    v = halfValue(std::uint16_t(raw));
                } else if (bits_ == 32) {
                    float f;
                    const auto r32 = std::uint32_t(raw);
                    std::memcpy(&f, &r32, 4);
                    v = f;
                } else {
                    std::memcpy(&v, &raw, 8);
                }
                // NaN has to be caught first: clamp would let it through, and converting it to an
                // integer is undefined. Infinities end up at 0 or 1.
                const double unit = std::isnan(v) ? 0.0 : std::clamp((v - minimum_) / range, 0.0, 1.0);
                out = std::uint8_t(unit * 255 + 0.5);
            } else {
                // Signed samples are shifted so that the most negative value is 0.
                const std::uint64_t value = format_ == SAMPLEFORMAT_INT ? (raw + half) & top : raw;
                // Adding top / 2 rounds to the nearest value. A signed 12-bit 0 is shifted to
                // 2048, and (2048 * 255 + 2047) / 4095 gives 128.
                out = std::uint8_t((value * 255 + top / 2) / top);
            }
            // Only colour is inverted for white-is-zero pages; an alpha channel keeps its meaning.
            if (photometric_ == PHOTOMETRIC_MINISWHITE && firstChannel + j < colours_)
                out = std::uint8_t(255 - out);
            dst[std::size_t(x) * std::size_t(dstStep) + std::size_t(j)] = out;
        }
    }
}

// Decodes samples `first` .. `first + count - 1` of every pixel: one plane of planar data
// (count 1), or all wanted samples of pixel-interleaved data (first 0). Rows land in `out` at
// `outStride`; `rowDone` is told of each row as soon as it is complete (strips only; tiled
// data reports all rows of a tile row at once).
bool TiffSamples::readPlane(int first, int count, std::uint8_t* out, std::size_t outStride,
                            const std::function<void(std::uint32_t y)>& rowDone) const {
    // With a single sample per pixel, separate planes and interleaved data have the same layout.
    const bool planar = planar_ == PLANARCONFIG_SEPARATE && samplesPerPixel_ > 1;
    const int step = planar ? 1 : samplesPerPixel_;
    const int dstStep = channels();
    if (!tiled_) {
        std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize64(tif_)));
        for (std::uint32_t y = 0; y < height_; ++y) {
            // Rows are asked for in ascending order, since libtiff's scanline reader cannot jump
            // freely within compressed data. The sample argument matters only for separate planes.
            if (TIFFReadScanline(tif_, line.data(), y, std::uint16_t(planar ? first : 0)) < 0)
                return false;
            // Adding `first` puts a plane into its own channel slot, and dstStep leaves the other
            // channels' bytes untouched.
            convert(line.data(), width_, step, first, count, out + std::size_t(y) * outStride + std::size_t(first), dstStep);
            if (rowDone)
                rowDone(y);
        }
        return true;
    }
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tileHeight);
    // A zero size would keep the loops below from advancing.
    if (tileWidth == 0 || tileHeight == 0)
        return false;
    // A tile may overhang the picture, but not by more than a damaged header could ask for:
    // its buffer stays within four times the picture's own data (16 MB for small pictures).
    const std::uint64_t tileBytes = TIFFTileSize64(tif_);
    const std::uint64_t pictureBytes = std::uint64_t(TIFFScanlineSize64(tif_)) * height_;
    if (tileBytes == 0 || tileBytes > std::max<std::uint64_t>(pictureBytes * 4, std::uint64_t(1) << 24))
        return false;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
    const std::size_t tileRowBytes = std::size_t(TIFFTileRowSize64(tif_));
    for (std::uint32_t y0 = 0; y0 < height_; y0 += tileHeight) {
        const std::uint32_t rows = std::min(tileHeight, height_ - y0);
        for (std::uint32_t x0 = 0; x0 < width_; x0 += tileWidth) {
            if (TIFFReadTile(tif_, tile.data(), x0, y0, 0, std::uint16_t(planar ? first : 0)) < 0)
                return false;
            // Tiles at the right and bottom edges are cut to the picture: with a width of 100 and
            // tiles of 64, the second tile supplies 36 columns. The source still advances by full
            // tile rows.
            const std::uint32_t columns = std::min(tileWidth, width_ - x0);
            for (std::uint32_t r = 0; r < rows; ++r)
                convert(tile.data() + r * tileRowBytes, columns, step, first, count,
                        out + std::size_t(y0 + r) * outStride + std::size_t(x0) * std::size_t(dstStep) + std::size_t(first),
                        dstStep);
        }
        if (rowDone)
            for (std::uint32_t r = 0; r < rows; ++r)
                rowDone(y0 + r);
    }
    return true;
}

// The bytes handed to `row` are valid only during the call, as the buffers are local and the
// streaming path reuses one line for every row.
bool TiffSamples::fncRead(const std::function<void(std::uint32_t y, const std::uint8_t* samples)>& row) const {
    const std::size_t stride = std::size_t(width_) * std::size_t(channels());
    if (!tiled_ && (planar_ != PLANARCONFIG_SEPARATE || samplesPerPixel_ == 1)) {
        // Pixel-interleaved strips: each row goes out as soon as it is decoded.
        std::vector<std::uint8_t> line(stride);
        // A stride of 0 makes each decoded row overwrite the last one in `line`.
        return readPlane(0, channels(), line.data(), 0, [&](std::uint32_t y) { row(y, line.data()); });
    }
    // Tiles and planar data: the whole picture is decoded before rows go out.
    std::vector<std::uint8_t> all(stride * std::size_t(height_));
    const bool planar = planar_ == PLANARCONFIG_SEPARATE && samplesPerPixel_ > 1;
    // Extra samples beyond channels() are not decoded. A failure here comes before any row was
    // handed out, whereas the streaming path may already have delivered the rows above the failing
    // one.
    for (int plane = 0; plane < (planar ? channels() : 1); ++plane)
        if (!readPlane(plane, planar ? 1 : channels(), all.data(), stride, {}))
            return false;
    for (std::uint32_t y = 0; y < height_; ++y)
        row(y, all.data() + std::size_t(y) * stride);
    return true;
}

}  // namespace pixmoor::imageformat
