/*
 * Builds image files that are hard to load and returns, for each, the name, the size to expect and
 * the format. Small helpers make the bytes of one variant each, by encoding with Qt and patching,
 * by laying out headers and rows by hand, or through libtiff. writeOddFiles draws one common
 * picture, runs it through them and adds headers whose declared size the data can't fill. A valid
 * size in an entry means that the file should load; an empty one means that it should be refused.
 */
#include "tests/batch/support/OddImageFiles.h"

#include "platform/graphicengine/Jpeg2000.h"
#include "tests/platform/imageformat/HeaderBombs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <tiffio.h>

#include <cstring>
#include <vector>

namespace pixmoor::test {

namespace {

using namespace bombs;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray jpegOf(const QImage& image, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A baseline JPEG relabelled as extended sequential (SOF1): the same scan data.
QByteArray extendedJpeg(const QImage& image) {
    QByteArray bytes = jpegOf(image, false);
    // FF C0 is the baseline frame marker. Only its second byte is changed, so segment lengths and
    // everything after it stay as encoded.
    const qsizetype at = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (at >= 0)
        bytes[at + 1] = char(0xC1);
    return bytes;
}

// A 24-bit BMP stored top row first (negative height).
QByteArray topDownBmp(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 24 needs exactly 72.
    const int stride = (rgb.width() * 3 + 3) / 4 * 4;
    QByteArray file = bmpHeader(rgb.width(), -rgb.height(), 24);
    for (int y = 0; y < rgb.height(); ++y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // BMP stores blue first, then green and red.
            row[3 * x] = char(qBlue(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qRed(p));
        }
        file += row;
    }
    return file;
}

// A 24-bit BMP with the 12-byte OS/2 1.x header, rows bottom-up.
QByteArray os2Bmp(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int stride = (rgb.width() * 3 + 3) / 4 * 4;
    // Pixels start at 26, after the 14-byte file header and the 12-byte core header. For 24 x 16
    // the file size is 26 + 72 * 16 = 1178. Width and height have only 16 bits each in this
    // header.
    QByteArray file = "BM" + le32(std::uint32_t(26 + stride * rgb.height())) + le32(0) + le32(26) +
                      le32(12) + le16(std::uint32_t(rgb.width())) + le16(std::uint32_t(rgb.height())) +
                      le16(1) + le16(24);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            row[3 * x] = char(qBlue(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qRed(p));
        }
        file += row;
    }
    return file;
}

// Packs one row of samples of `bits` bits: from the most significant bit for widths that are
// no whole bytes, in the machine's order for whole bytes (as libtiff takes them).
void putSample(std::vector<std::uint8_t>& row, std::size_t index, int bits, std::uint64_t value) {
    // Copies the first bytes of the 64-bit value, which are its low-order ones on a little-endian
    // machine.
    if (bits % 8 == 0) {
        std::memcpy(row.data() + index * std::size_t(bits / 8), &value, std::size_t(bits / 8));
        return;
    }
    // Bits are only ever set, so the row must start out zeroed. In a 12-bit row, sample 1 begins
    // at bit 12, which is byte 1 with mask 0x80 >> 4 = 0x08.
    std::size_t bit = index * std::size_t(bits);
    for (int n = bits - 1; n >= 0; --n, ++bit)
        if ((value >> n) & 1)
            row[bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
}

}  // namespace

QImage oddPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows with x and green with y, each from 0 to 255, so a flipped or swapped picture is
    // noticed. Blue wraps: at (3, 4) it is 7 * 37 = 259, kept as 3. The max guards the division
    // when a side is 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                                      ((x + y) * 37) & 0xFF));
    return image;
}

QByteArray greyAlphaTga(int width, int height, bool runLength, bool topLeft) {
    // Image type 11 is run-length coded grey, 3 is raw grey. The descriptor holds 8 alpha bits,
    // plus 0x20 when the top row comes first.
    QByteArray file = tgaHeader(runLength ? 11 : 3, width, height, 16, 8 | (topLeft ? 0x20 : 0));
    for (int row = 0; row < height; ++row) {
        // Stored rows run from the top when topLeft, else from the bottom.
        const int y = topLeft ? row : height - 1 - row;
        // Each pixel is a grey byte followed by an alpha of 255. At (4, 2) the grey is 160 + 140 =
        // 300, kept as 44.
        QByteArray pixels;
        for (int x = 0; x < width; ++x)
            pixels += QByteArray(1, char((x * 40 + y * 70) & 0xFF)) + char(255);
        // In the run-length form each row is one packet of literal pixels, whose header is the
        // count less one: 4 for a width of 5. The high bit would mean a repeated run, so a row may
        // have at most 128 pixels.
        file += runLength ? QByteArray(1, char(width - 1)) + pixels : pixels;
    }
    return file;
}

// Sets the tags first, since they fix the layout that the writes below depend on, then stores each
// plane by rows or tiles. A failed write ends the loops and gives false.
bool writeWideTiff(const QString& path, const QImage& picture, int bits, bool floating, bool grey,
                   bool planar, bool tiled) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const int samples = grey ? 1 : 3;
    const std::uint32_t width = std::uint32_t(picture.width()), height = std::uint32_t(picture.height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, floating ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // TIFF tile sides must be multiples of 16.
    const std::uint32_t tile = 16;
    if (tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
    } else {
        // The whole plane is a single strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    }
    const std::uint64_t top = (std::uint64_t(1) << bits) - 1;
    // Grey files have one sample, the weighted grey of the pixel, whatever s is.
    auto channel = [&](int x, int y, int s) {
        const QRgb p = picture.pixel(x, y);
        return grey ? qGray(p) : s == 0 ? qRed(p) : s == 1 ? qGreen(p) : qBlue(p);
    };
    // Integers are scaled with rounding: 128 in 12 bits gives (128 * 4095 + 127) / 255 = 2056, and
    // 255 gives the full 4095. Floating values are divided by 255 and their bit pattern is passed
    // on unchanged.
    auto encoded = [&](int v) -> std::uint64_t {
        if (!floating)
            return (std::uint64_t(v) * top + 127) / 255;
        if (bits == 64) {
            const double d = v / 255.0;
            std::uint64_t raw;
            std::memcpy(&raw, &d, 8);
            return raw;
        }
        const float f = float(v / 255.0);
        std::uint32_t raw;
        std::memcpy(&raw, &f, 4);
        return raw;
    };
    // One row of `count` pixels from (x0, y) of plane `plane` (all samples when not planar).
    auto row = [&](std::uint32_t x0, std::uint32_t y, std::uint32_t count, int plane) {
        // Separate planes hold one sample per pixel, so the plane number then selects the channel
        // in place of s.
        const int perPixel = planar ? 1 : samples;
        // Rounded up to whole bytes: 9 grey samples of 12 bits are 108 bits and take 14 bytes. The
        // zero fill is what putSample relies on.
        std::vector<std::uint8_t> bytes((std::size_t(count) * std::size_t(perPixel) * std::size_t(bits) + 7) / 8, 0);
        // Pixels past the right edge of the picture stay zero, which pads the last tile of a row.
        for (std::uint32_t i = 0; i < count && x0 + i < width; ++i)
            for (int s = 0; s < perPixel; ++s)
                putSample(bytes, std::size_t(i) * std::size_t(perPixel) + std::size_t(s), bits,
                          encoded(channel(int(x0 + i), int(y), planar ? plane : s)));
        return bytes;
    };
    bool ok = true;
    // Interleaved samples need a single pass; separate planes need one per sample.
    for (int plane = 0; plane < (planar ? samples : 1) && ok; ++plane) {
        if (!tiled) {
            for (std::uint32_t y = 0; y < height && ok; ++y) {
                std::vector<std::uint8_t> r = row(0, y, width, plane);
                ok = TIFFWriteScanline(tif, r.data(), y, std::uint16_t(plane)) == 1;
            }
            continue;
        }
        for (std::uint32_t ty = 0; ty < height && ok; ty += tile)
            for (std::uint32_t tx = 0; tx < width && ok; tx += tile) {
                // A tile is stored at full size even where the picture ends inside it, so the rows
                // and columns beyond the edge remain zero.
                std::vector<std::uint8_t> buffer(std::size_t(TIFFTileSize64(tif)), 0);
                const std::size_t rowBytes = std::size_t(TIFFTileRowSize64(tif));
                for (std::uint32_t r = 0; r < tile && ty + r < height; ++r) {
                    const std::vector<std::uint8_t> bytes = row(tx, ty + r, tile, plane);
                    std::memcpy(buffer.data() + r * rowBytes, bytes.data(), std::min(rowBytes, bytes.size()));
                }
                ok = TIFFWriteTile(tif, buffer.data(), tx, ty, 0, std::uint16_t(plane)) >= 0;
            }
    }
    // The directory is written only after all the data went in, but the file is closed either way,
    // which releases the handle.
    ok = ok && TIFFWriteDirectory(tif) == 1;
    TIFFClose(tif);
    return ok;
}

std::vector<OddFile> writeOddFiles(const QString& folder) {
    const QImage picture = oddPicture(24, 16);
    std::vector<OddFile> files;
    const auto put = [&](const QString& name, const QByteArray& bytes, QSize size, const char* format) {
        writeFile(QDir(folder).filePath(name), bytes);
        files.push_back({name, size, QString::fromLatin1(format)});
    };
    // The empty size is the mark for a file that must not load.
    const auto refused = [&](const QString& name, const QByteArray& bytes, const char* format) {
        put(name, bytes, QSize(), format);
    };

    // Sizes no file holds, one for each decoder road.
    refused("stretched.dds", ddsBomb(1, 16777217), "DDS");
    // Declares 65535 x 65535 pixels of 4 bytes, about 17 GB, with 100 bytes behind the header. A
    // reader that allocates by the header alone would run out of memory here.
    refused("huge.tga", tgaHeader(2, 65535, 65535, 32, 0x20) + QByteArray(100, '\x11'), "TGA");
    refused("huge.ppm", QByteArray("P6\n60000 60000\n255\n") + QByteArray(64, '\x22'), "PPM");
    // Here the size itself is believable, 4000 x 4000 or 16,000,000 bytes, but only 64 follow. It
    // tests for missing data, where the huge files test the declared size.
    refused("short.pgm", QByteArray("P5\n# short\n4000 4000\n255\n") + QByteArray(64, '\x22'), "PGM");
    refused("huge.dcx", dcxBomb(65535, 65535), "DCX");
    refused("huge.png", pngBomb(60000, 60000), "PNG");
    refused("huge.jpg", jpegBomb(65000, 65000), "JPEG");
    refused("huge.bmp", bmpHeader(50000, 50000, 24) + QByteArray(200, '\x44'), "BMP");
    // The same case for BMP: 9000 bytes a row times 3000 rows are 27,000,000 bytes, and 200 are
    // there.
    refused("short.bmp", bmpHeader(3000, 3000, 24) + QByteArray(200, '\x44'), "BMP");
    refused("huge.tif", tiffBomb(60000, 60000), "TIFF");
    refused("huge.j2k", j2kBomb(100000, 100000), "JPEG 2000");
    refused("huge.gif", gifBomb(), "GIF");
    refused("huge.ico", icoBomb(60000, 60000), "ICO");
    refused("huge.hdr", QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 60000 +X 60000\n") + QByteArray(40, '\x02'),
            "Radiance HDR");
    refused("huge.xpm", QByteArray("/* XPM */\nstatic char *x[] = {\n\"30000 30000 1 1\",\n\"a c #FF0000\",\n\"aaaa\"\n};\n"),
            "XPM");
    // No known signature at all, so the format reported is "unknown".
    refused("words.dat", QByteArray("these are words, not a picture of any kind at all\n"), "unknown");

    // Content that another name hides.
    QByteArray bytes;
    {
        // The inner block ends the buffer's life before the bytes are used and the array is filled
        // again.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    put("png-inside.pbm", bytes, picture.size(), "PNG");
    // The array is reused, and opening a buffer for writing doesn't shorten it, so the rest of a
    // longer PNG could otherwise trail the PPM.
    bytes.clear();
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PPM");
    }
    put("binary-ppm.pnm", bytes, picture.size(), "PPM");
    graphicengine::Jpeg2000::write(QDir(folder).filePath("codestream-box.jpf"), picture,
                                   graphicengine::Jpeg2000::kLosslessQuality);
    // The encoder writes straight to disk, so the entry is added by hand and not through put.
    files.push_back({QStringLiteral("codestream-box.jpf"), picture.size(), QStringLiteral("JPEG 2000")});
    put("jpeg-inside.png", jpegOf(picture, false), picture.size(), "JPEG");

    // Grey and alpha TGA.
    for (const bool runLength : {false, true})
        for (const bool topLeft : {false, true})
            put(QStringLiteral("grey-alpha-%1-%2.tga").arg(runLength ? "rle" : "raw", topLeft ? "top" : "bottom"),
                greyAlphaTga(5, 3, runLength, topLeft), QSize(5, 3), "TGA");

    // JPEG frames other than baseline, and BMP headers other than bottom-up Windows ones.
    put("progressive.jpg", jpegOf(picture, true), picture.size(), "JPEG");
    put("extended.jpg", extendedJpeg(picture), picture.size(), "JPEG");
    put("top-down.bmp", topDownBmp(picture), picture.size(), "BMP");
    put("os2.bmp", os2Bmp(picture), picture.size(), "BMP");

    // TIFF samples wider than 8 bits.
    const QImage small = oddPicture(9, 6);
    // The 12-bit file takes the bit-packing branch of putSample, with rows that end inside a byte.
    // The two 32-bit ones take the whole-byte branch, once with integers and once with floating
    // values.
    const struct {
        const char* name;
        int bits;
        bool floating, grey;
    } tiffs[] = {{"grey12.tif", 12, false, true}, {"rgb32.tif", 32, false, false}, {"float32.tif", 32, true, true}};
    for (const auto& t : tiffs)
        if (writeWideTiff(QDir(folder).filePath(QString::fromLatin1(t.name)), small, t.bits, t.floating, t.grey))
            files.push_back({QString::fromLatin1(t.name), small.size(), QStringLiteral("TIFF")});
    return files;
}

}  // namespace pixmoor::test
