/*
 * Translates between PCX data and a TBitmap one scan line at a time, through a line buffer that
 * holds all colour planes one after another. Reading settles the depth from the header's bits and
 * planes, checks the sizes, picks a palette and then unpacks each line into the bitmap's own pixel
 * layout. Writing does the reverse: a zeroed header is filled in, each row is split into planes
 * and run-length coded, and 8-bit images get their colour table at the end.
 */
#include "imagebox/icBitmap/codecs/PcxCodec.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox::codecs::PcxCodec {

namespace {

constexpr std::size_t kHeaderSize = 128;

// The triples start at byte 16, so 16 of them end at byte 63, well inside the header.
TPalette headerPalette(const std::uint8_t* header, int count) {
    TPalette palette(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        palette[std::size_t(i)] = {header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i]};
    return palette;
}

// Run-length decoding of one whole scan line (all planes) into `line`.
void decodeLine(ByteReader& in, bool rle, std::uint8_t* line, std::size_t size) {
    if (!rle) {
        std::memcpy(line, in.take(size), size);
        return;
    }
    std::size_t n = 0;
    while (n < size) {
        std::uint8_t b = in.u8();
        std::size_t count = 1;
        // Two set top bits mark a count in the low six bits: 0xC5 0x20 gives five bytes of 0x20. A
        // count of 0 uses up its two bytes and writes nothing.
        if ((b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            b = in.u8();
        }
        count = std::min(count, size - n);  // runs crossing the line end are cut
        std::memset(line + n, b, count);
        n += count;
    }
}

void encodeLine(const std::uint8_t* data, std::size_t size, QByteArray& out) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < 63 && data[i + run] == data[i])
            ++run;
        // A single byte of 0xC0 or more needs a count too, or decodeLine would take it for one:
        // 0xD0 becomes 0xC1 0xD0, while a lone 0x20 goes out bare. Runs stop at 63, the largest
        // count six bits hold.
        if (run > 1 || (data[i] & 0xC0) == 0xC0)
            out += char(0xC0 | run);
        out += char(data[i]);
        i += run;
    }
}

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result) {
    ByteReader in(data, QStringLiteral("Invalid PCX file"));
    const std::uint8_t* h = in.take(kHeaderSize);
    // Byte 2 selects the coding: 0 for raw lines, 1 for run-length.
    if (h[0] != 0x0A || h[2] > 1)
        in.fail();
    const int bits = h[3];
    const int planes = h[65];
    const auto u16 = [h](int at) { return int(h[at] | (h[at + 1] << 8)); };
    // The header holds inclusive bounds, so 0 to 639 is 640 pixels; reversed bounds come out as
    // zero or less and fail below.
    const std::int64_t width = std::int64_t(u16(8)) - u16(4) + 1;
    const std::int64_t height = std::int64_t(u16(10)) - u16(6) + 1;
    const std::size_t bytesPerLine = std::size_t(u16(66));
    if (width <= 0 || height <= 0)
        in.fail();

    // Two-bit and planar files are widened to 4 bits a pixel. A fourth 8-bit plane is read with
    // the line but its values are not used.
    int depth = 0;
    if (bits == 1 && planes == 1)
        depth = 1;
    else if ((bits == 1 && planes >= 2 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1))
        depth = 4;
    else if (bits == 8 && planes == 1)
        depth = 8;
    else if (bits == 8 && (planes == 3 || planes == 4))
        depth = 24;
    else
        in.fail();
    // bytesPerLine covers one plane. This check keeps the unpacking loops and the memcpy below
    // inside the line buffer: 100 pixels of 4 bits need at least 50 bytes.
    if (bytesPerLine * 8 < std::size_t(width) * std::size_t(bits))
        in.fail();
    TBitmap::CheckSize(width, height, depth);
    // A run codes at most 63 bytes in 2.
    CheckExpansion(bytesPerLine * std::size_t(planes) * std::size_t(height), data.size, 32,
                   QStringLiteral("Invalid PCX file"));

    TPalette palette;
    if (depth == 1) {
        palette = headerPalette(h, 2);
        if (palette[0] == palette[1])  // many writers leave the table empty
            palette = {{0, 0, 0}, {255, 255, 255}};
    } else if (depth == 4) {
        palette = headerPalette(h, 16);
    } else if (depth == 8) {
        // The grey ramp stays unless the marker 0x0C stands 769 bytes before the end, followed by
        // 256 triples. The size test keeps that marker from being looked for inside the header.
        palette = GreyPalette(256);
        if (data.size >= kHeaderSize + 769 && data.data[data.size - 769] == 0x0C) {
            const std::uint8_t* p = data.data + data.size - 768;
            for (int i = 0; i < 256; ++i)
                palette[std::size_t(i)] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        }
    }

    image.SetSize(int(width), int(height), depth);
    if (depth <= 8)
        image.SetPalette(palette);
    const bool rle = h[2] == 1;
    std::vector<std::uint8_t> line(bytesPerLine * std::size_t(planes));
    for (int y = 0; y < int(height); ++y) {
        decodeLine(in, rle, line.data(), line.size());
        std::uint8_t* dst = image.ScanLine(y);
        if (depth == 24) {
            // The file stores whole red, green and blue planes; the bitmap wants blue, green, red
            // for each pixel.
            const std::uint8_t* r = line.data();
            const std::uint8_t* g = r + bytesPerLine;
            const std::uint8_t* b = g + bytesPerLine;
            for (std::int64_t x = 0; x < width; ++x, dst += 3) {
                dst[0] = b[x];
                dst[1] = g[x];
                dst[2] = r[x];
            }
        } else if (depth == 1 || depth == 8 || (bits == 4 && planes == 1)) {
            // Copies only the bytes that hold pixels and leaves out the line's padding: 10 pixels
            // of 1 bit take 2 bytes.
            std::memcpy(dst, line.data(), std::size_t((width * depth + 7) / 8));
        } else if (bits == 2) {
            for (std::int64_t x = 0; x < width; ++x) {
                // Pixel 5 sits in byte 1, shifted down by 4, and lands in the low half of dst[2].
                // The OR relies on the row starting out as zeros.
                const int index = (line[std::size_t(x / 4)] >> (6 - 2 * (x % 4))) & 3;
                dst[x / 2] |= std::uint8_t((x & 1) ? index : index << 4);
            }
        } else {  // one-bit planes
            for (std::int64_t x = 0; x < width; ++x) {
                int index = 0;
                // Plane p supplies bit p of the index; pixel 9 is bit 6 of byte 1 in each plane.
                for (int p = 0; p < planes; ++p)
                    index |= ((line[std::size_t(p) * bytesPerLine + std::size_t(x / 8)] >>
                               (7 - x % 8)) & 1) << p;
                dst[x / 2] |= std::uint8_t((x & 1) ? index : index << 4);
            }
        }
    }
    result.resolution = ResolutionKind::Dpi;
    result.resolutionX = u16(12);
    result.resolutionY = u16(14);
}

QByteArray Write(const TBitmap& image, std::int32_t xDpi, std::int32_t yDpi) {
    const int depth = image.BitsPerPixel();
    const int width = image.Width();
    const int height = image.Height();
    // A 4-bit image is written as four one-bit planes, a 24-bit one as three 8-bit planes.
    const int bits = depth == 24 ? 8 : depth == 4 ? 1 : depth;
    const int planes = depth == 24 ? 3 : depth == 4 ? 4 : 1;
    std::size_t bytesPerLine = (std::size_t(width) * std::size_t(bits) + 7) / 8;
    bytesPerLine += bytesPerLine & 1;  // even, as the format asks

    QByteArray out(kHeaderSize, '\0');
    auto put16 = [&out](int at, int v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char((v >> 8) & 0xFF);
    };
    out[0] = char(0x0A);
    out[1] = char(5);
    out[2] = char(1);
    out[3] = char(bits);
    // The lower bounds stay 0 from the zeroed header, so Read gets the size back by adding 1.
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, std::clamp(xDpi, 0, 65535));
    put16(14, std::clamp(yDpi, 0, 65535));
    if (depth == 1 || depth == 4) {
        const TPalette& palette = image.Palette();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            out[qsizetype(16 + 3 * i)] = char(palette[i].Red);
            out[qsizetype(17 + 3 * i)] = char(palette[i].Green);
            out[qsizetype(18 + 3 * i)] = char(palette[i].Blue);
        }
    }
    out[65] = char(planes);
    put16(66, int(bytesPerLine));
    put16(68, 1);

    std::vector<std::uint8_t> line(bytesPerLine * std::size_t(planes));
    for (int y = 0; y < height; ++y) {
        // The 4-bit branch only sets bits, so leftovers of the previous row would show through
        // without this; it also keeps the padding bytes zero.
        std::fill(line.begin(), line.end(), 0);
        const std::uint8_t* src = image.ScanLine(y);
        if (depth == 24) {
            for (int x = 0; x < width; ++x) {
                line[std::size_t(x)] = src[3 * x + 2];
                line[bytesPerLine + std::size_t(x)] = src[3 * x + 1];
                line[2 * bytesPerLine + std::size_t(x)] = src[3 * x];
            }
        } else if (depth == 4) {
            for (int x = 0; x < width; ++x) {
                // Even pixels are in the high half of a byte. Index 5 at x = 9 sets 0x40 in byte 1
                // of planes 0 and 2.
                const int index = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4;
                for (int p = 0; p < 4; ++p)
                    if (index & (1 << p))
                        line[std::size_t(p) * bytesPerLine + std::size_t(x / 8)] |=
                            std::uint8_t(0x80 >> (x % 8));
            }
        } else {
            std::memcpy(line.data(), src, (std::size_t(width) * std::size_t(depth) + 7) / 8);
        }
        // The planes are coded as one stretch, so a run may cross from one plane into the next,
        // which decodeLine allows for.
        encodeLine(line.data(), line.size(), out);
    }
    // Read finds this table by its distance from the end of the data, so nothing may follow it.
    if (depth == 8) {
        out += char(0x0C);
        for (const TPaletteEntry& e : image.Palette()) {
            out += char(e.Red);
            out += char(e.Green);
            out += char(e.Blue);
        }
    }
    return out;
}

}  // namespace pixmoor::imagebox::codecs::PcxCodec
