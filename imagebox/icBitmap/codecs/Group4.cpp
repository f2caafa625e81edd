/*
 * Codes a one-bit image by letting libtiff compress it as a single strip of an in-memory TIFF and
 * copying that strip out. EncodeGroup4 sets the tags, writes the rows from top to bottom, flushes,
 * then reads the strip's offset and length back from the directory. Failures are thrown with the
 * text TiffMemory holds, if there is one.
 */
#include "imagebox/icBitmap/codecs/Group4.h"

#include "imagebox/icBitmap/codecs/TiffMemory.h"
#include "imagebox/icBitmap/icErrors.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

namespace pixmoor::imagebox::codecs {

namespace {

[[noreturn]] void fail(const TiffMemory& mem) {
    throw EInvalidGraphic(QStringLiteral("Group 4 coding failed") +
                          (mem.error().isEmpty() ? QString() : QStringLiteral(": ") + mem.error()));
}

}  // namespace

QByteArray EncodeGroup4(const std::uint8_t* rows, std::ptrdiff_t stride, std::int32_t width,
                        std::int32_t height, bool setBitIsBlack) {
    if (width <= 0 || height <= 0)
        throw EInvalidGraphic(QStringLiteral("Group 4 coding needs a non-empty image"));
    // libtiff writes the coded strip into a scratch TIFF in memory; the strip is then cut out.
    TiffMemory mem;
    TIFF* tif = mem.handle();
    if (!tif)
        fail(mem);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip takes the whole image; with more, offsets[0] and counts[0] below would describe
    // just the first part.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(height));

    // Rounded up to whole bytes: a width of 10 takes 2.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    std::vector<std::uint8_t> row(rowBytes);
    for (std::int32_t y = 0; y < height; ++y) {
        // The copy can be inverted while the caller's rows stay untouched. A negative stride works
        // for rows stored bottom-up.
        std::memcpy(row.data(), rows + y * stride, rowBytes);
        if (!setBitIsBlack)
            for (std::uint8_t& b : row)
                b = std::uint8_t(~b);
        if (TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            fail(mem);
    }
    // Until this flush, coded bytes may still sit in libtiff's buffer and the strip's length is
    // not final.
    if (!TIFFFlushData(tif))
        fail(mem);
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts) || !offsets || !counts)
        fail(mem);
    const std::uint64_t offset = offsets[0];
    const std::uint64_t count = counts[0];
    const QByteArray& written = mem.written();
    if (count == 0 || offset + count > static_cast<std::uint64_t>(written.size()))
        fail(mem);
    // The result holds its own reference or copy, so it outlives mem.
    return written.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(count));
}

}  // namespace pixmoor::imagebox::codecs
