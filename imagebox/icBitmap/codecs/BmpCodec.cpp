/*
 * Converts between BMP file bytes and a TBitmap. Read parses the header, tests the declared
 * dimensions against limits and the amount of data, and only then sizes the image, loads the
 * palette and fills the rows, either by run-length decoding or by copying and expanding stored
 * pixels. Images of 1, 4 and 8 bits keep their depth and palette, while 16, 24 and 32 bits become
 * 24. Write goes the other way and produces uncompressed data behind a 40-byte header.
 */
#include "imagebox/icBitmap/codecs/BmpCodec.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pixmoor::imagebox::codecs::BmpCodec {

namespace {

enum : std::uint32_t { kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitFields = 3 };

const QString kInvalid = QStringLiteral("Bitmap image is not valid");

// The header fields in one form for both header layouts: height has lost its sign to topDown, and
// paletteOffset counts from the start of the file. The masks are filled only for kBitFields.
struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRGB;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t paletteOffset = 0;
    int paletteEntrySize = 4;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m) : mask(m) {
        // A zero mask must skip this: countr_zero would give 32, and shifting a 32-bit value by 32
        // is undefined. The mask 0x07E0 gives shift 5 and bits 6.
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (!mask)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits, so the 10-bit value 1023 becomes 255.
        if (bits >= 8)
            return std::uint8_t(v >> (bits - 8));
        // Scales 0..2^bits-1 onto 0..255, and adding half the divisor rounds to nearest. With 5
        // bits, 31 becomes 255 and 16 becomes (4080 + 15) / 31 = 132.
        return std::uint8_t((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
    }
};

Header readHeader(ByteReader& in) {
    Header h;
    in.seek(14);
    const std::uint32_t infoSize = in.u32le();
    // The 12-byte header has unsigned 16-bit dimensions, so it cannot express top-down rows, and
    // its palette entries lack the fourth byte.
    if (infoSize == 12) {
        h.width = in.u16le();
        h.height = in.u16le();
        in.skip(2);
        h.bitCount = in.u16le();
        h.paletteEntrySize = 3;
    } else if (infoSize >= 40 && infoSize <= 4096) {
        h.width = static_cast<std::int32_t>(in.u32le());
        const auto height = static_cast<std::int32_t>(in.u32le());
        h.topDown = height < 0;
        // Widened before abs because the lowest 32-bit value has no positive counterpart in 32
        // bits.
        h.height = std::abs(static_cast<std::int64_t>(height));
        in.skip(2);
        h.bitCount = in.u16le();
        h.compression = in.u32le();
        in.skip(12);  // image size, pixels per metre (read by the caller)
        h.colorsUsed = in.u32le();
        in.skip(4);
        if (h.compression == kBitFields) {
            // Masks follow a 40-byte header and are inside the larger ones.
            in.seek(14 + 40);
            for (auto& m : h.masks)
                m = in.u32le();
        }
    } else {
        in.fail();
    }
    // The palette follows the header directly: offset 26 after a 12-byte header, 54 after a
    // 40-byte one. Three masks behind a 40-byte header add 12 bytes.
    h.paletteOffset = 14 + infoSize + (infoSize == 40 && h.compression == kBitFields ? 12 : 0);
    if (h.width <= 0 || h.height <= 0)
        in.fail();
    // Later code relies on this pairing: decodeRle takes any compression other than kRLE4 as
    // 8-bit, and Read's pixel loop treats a depth that is neither copied nor 16 as 32.
    const bool known = (h.compression == kRGB && (h.bitCount == 1 || h.bitCount == 4 ||
                                                  h.bitCount == 8 || h.bitCount == 16 ||
                                                  h.bitCount == 24 || h.bitCount == 32)) ||
                       (h.compression == kRLE8 && h.bitCount == 8) ||
                       (h.compression == kRLE4 && h.bitCount == 4) ||
                       (h.compression == kBitFields && (h.bitCount == 16 || h.bitCount == 32));
    if (!known)
        in.fail();
    return h;
}

TPalette readPalette(ByteReader& in, const Header& h) {
    const std::uint32_t full = 1u << h.bitCount;
    // Zero means a full table, so 8 bits give 256 entries; a larger announced number is cut to
    // what the depth can index.
    std::uint32_t count = h.colorsUsed == 0 ? full : std::min(h.colorsUsed, full);
    // Some writers leave no room for the table they announce; take what is there.
    const std::size_t room = in.size() > h.paletteOffset ? in.size() - h.paletteOffset : 0;
    count = std::min<std::uint32_t>(count, std::uint32_t(room / h.paletteEntrySize));
    TPalette palette(count);
    const std::uint8_t* p = in.at(h.paletteOffset, std::size_t(count) * h.paletteEntrySize);
    for (std::uint32_t i = 0; i < count; ++i, p += h.paletteEntrySize)
        palette[i] = {p[2], p[1], p[0]};
    return palette;
}

// Decodes RLE8 or RLE4 data into the bitmap (rows as stored: bottom-up unless topDown).
void decodeRle(ByteReader& in, const Header& h, TBitmap& image) {
    const bool four = h.compression == kRLE4;
    const std::int64_t width = h.width;
    std::int64_t x = 0;
    std::int64_t row = 0;  // stored row, 0 = first row of the data
    // Stores one pixel at the current position and moves right. Pixels outside the image are
    // dropped but still advance x, so callers need no bounds check of their own. In 4-bit rows an
    // even x is the high nibble, and the other nibble is preserved.
    auto put = [&](int index) {
        if (x < width && row < h.height) {
            const int y = int(h.topDown ? row : h.height - 1 - row);
            std::uint8_t* line = image.ScanLine(y);
            if (four) {
                std::uint8_t& b = line[x / 2];
                b = (x & 1) ? std::uint8_t((b & 0xF0) | (index & 0x0F))
                            : std::uint8_t((b & 0x0F) | (index << 4));
            } else {
                line[x] = std::uint8_t(index);
            }
        }
        ++x;
    };
    // Running out of data ends decoding without an error; pixels not reached stay as SetSize left
    // them.
    while (in.remaining() >= 2 && row < h.height) {
        const std::uint8_t count = in.u8();
        const std::uint8_t value = in.u8();
        if (count > 0) {
            // A run stops at the right edge and does not wrap; only an end-of-line or delta code
            // changes the row. In RLE4 the two nibbles alternate, so the bytes 03 5A give 5, A, 5.
            for (int i = 0; i < count && x < width; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            // Moves right and down without writing, so the skipped pixels keep their content.
            x += in.u8();
            row += in.u8();
        } else {  // absolute run of `value` pixels, padded to a word
            // Three RLE4 pixels take 2 bytes and no padding; three RLE8 pixels take 3 bytes and
            // one padding byte.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::uint8_t* src = in.take(bytes);
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? src[i / 2] & 0x0F : src[i / 2] >> 4) : src[i]);
            if (bytes & 1)
                in.skip(1);
        }
    }
}

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result) {
    ByteReader in(data, kInvalid);
    // 26 bytes are the 14-byte file header plus the smallest info header.
    if (data.size < 26 || data.data[0] != 'B' || data.data[1] != 'M')
        in.fail();
    in.seek(10);
    const std::uint32_t bitsOffset = in.u32le();
    const Header h = readHeader(in);
    const bool paletted = h.bitCount <= 8;
    const int depth = paletted ? h.bitCount : 24;
    TBitmap::CheckSize(h.width, h.height, depth);

    // The stride follows the depth in the file, not that of the image. BMP rows are padded to 4
    // bytes, so 3 pixels of 24 bits take 12 bytes, not 9.
    const std::size_t stride = TBitmap::BytesPerLineFor(h.width, h.bitCount);
    // The length of run-length data does not follow from the dimensions, so only its expansion
    // ratio can be bounded. Uncompressed rows must be present in full, and in.at is called here
    // just for that range check, ahead of SetSize.
    if (h.compression == kRLE4 || h.compression == kRLE8)
        CheckExpansion(stride * std::size_t(h.height), data.size, 256, kInvalid);  // 255 pixels per 2 bytes
    else
        in.at(bitsOffset, stride * std::size_t(h.height));
    TPalette palette;
    if (paletted)
        palette = readPalette(in, h);
    image.SetSize(int(h.width), int(h.height), depth);
    if (paletted)
        image.SetPalette(palette);

    if (h.compression == kRLE4 || h.compression == kRLE8) {
        in.seek(bitsOffset);
        decodeRle(in, h, image);
    } else {
        const std::uint8_t* src = in.at(bitsOffset, stride * std::size_t(h.height));
        // Without bit fields, 16-bit pixels hold 5 bits per channel, and 32-bit pixels hold blue,
        // green and red in their low three bytes with the top byte ignored.
        const Channel red(h.compression == kBitFields ? h.masks[0]
                          : h.bitCount == 16         ? 0x7C00u
                                                     : 0xFF0000u);
        const Channel green(h.compression == kBitFields ? h.masks[1]
                            : h.bitCount == 16         ? 0x03E0u
                                                       : 0x00FF00u);
        const Channel blue(h.compression == kBitFields ? h.masks[2]
                           : h.bitCount == 16         ? 0x001Fu
                                                      : 0x0000FFu);
        // Pixel bytes without the row padding: 10 pixels of 1 bit copy 2 bytes of a 4-byte stride.
        const std::size_t rowBytes = std::size_t((h.width * h.bitCount + 7) / 8);
        for (std::int64_t r = 0; r < h.height; ++r) {
            const std::uint8_t* s = src + std::size_t(r) * stride;
            std::uint8_t* d = image.ScanLine(int(h.topDown ? r : h.height - 1 - r));
            // These depths have the same layout in file and image, including the blue, green, red
            // byte order, so rows are copied whole.
            if (h.bitCount <= 8 || h.bitCount == 24) {
                std::memcpy(d, s, rowBytes);
                continue;
            }
            for (std::int64_t x = 0; x < h.width; ++x, d += 3) {
                const std::uint32_t px =
                    h.bitCount == 16 ? std::uint32_t(s[2 * x] | (s[2 * x + 1] << 8))
                                     : std::uint32_t(s[4 * x]) | (std::uint32_t(s[4 * x + 1]) << 8) |
                                           (std::uint32_t(s[4 * x + 2]) << 16) |
                                           (std::uint32_t(s[4 * x + 3]) << 24);
                d[0] = blue(px);
                d[1] = green(px);
                d[2] = red(px);
            }
        }
    }
    if (data.size > 54) {
        ByteReader res(data, kInvalid);
        res.seek(38);
        result.resolution = ResolutionKind::PelsPerMeter;
        result.resolutionX = static_cast<std::int32_t>(res.u32le());
        result.resolutionY = static_cast<std::int32_t>(res.u32le());
    }
}

QByteArray Write(const TBitmap& image) {
    const int depth = image.BitsPerPixel();
    const std::size_t paletteEntries = image.Palette().size();
    const std::size_t stride = image.BytesPerLine();
    // Also the offset of the pixels: an 8-bit image with 256 palette entries starts them at 54 +
    // 1024 = 1078.
    const std::size_t offBits = 14 + 40 + paletteEntries * 4;
    const std::size_t total = offBits + stride * std::size_t(image.Height());
    QByteArray out;
    out.reserve(qsizetype(total));
    out += "BM";
    PutU32LE(out, std::uint32_t(total));
    PutU32LE(out, 0);
    PutU32LE(out, std::uint32_t(offBits));
    PutU32LE(out, 40);
    PutU32LE(out, std::uint32_t(image.Width()));
    PutU32LE(out, std::uint32_t(image.Height()));
    PutU16LE(out, 1);
    PutU16LE(out, std::uint32_t(depth));
    PutU32LE(out, kRGB);
    PutU32LE(out, std::uint32_t(stride * std::size_t(image.Height())));
    PutU32LE(out, std::uint32_t(image.XPelsPerMeter()));
    PutU32LE(out, std::uint32_t(image.YPelsPerMeter()));
    PutU32LE(out, std::uint32_t(paletteEntries));
    PutU32LE(out, 0);
    for (const TPaletteEntry& e : image.Palette()) {
        out += char(e.Blue);
        out += char(e.Green);
        out += char(e.Red);
        out += char(0);
    }
    // The height is written as a positive number, which declares bottom-up rows, so the last row
    // must go first.
    for (int y = image.Height() - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(image.ScanLine(y)), qsizetype(stride));
    return out;
}

}  // namespace pixmoor::imagebox::codecs::BmpCodec
