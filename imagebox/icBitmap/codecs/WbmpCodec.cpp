/*
 * Converts between WBMP data and one-bit bitmaps. Both directions use the same header, two zero
 * bytes and then width and height as variable-length numbers, followed by rows padded to whole
 * bytes with 1 as white. Reading can copy rows as they are under a black and white palette,
 * whereas writing first has to map the bitmap's palette to black and white.
 */
#include "imagebox/icBitmap/codecs/WbmpCodec.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"
#include "imagebox/icBitmap/icErrors.h"

#include <cstring>

namespace pixmoor::imagebox::codecs::WbmpCodec {

namespace {

// Seven bits a byte, highest group first, with the top bit set on all but the last: 0x82 0x40
// gives 2 * 128 + 64 = 320. A fifth byte that still announces another is refused.
std::uint32_t readMultiByte(ByteReader& in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t b = in.u8();
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value;
    }
    in.fail();
}

void putMultiByte(QByteArray& out, std::uint32_t value) {
    char bytes[5];
    int n = 0;
    // Groups come out lowest first and are written in reverse. Testing at the end makes zero yield
    // one byte.
    do {
        bytes[n++] = char(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n > 1)
        out += char(bytes[--n] | 0x80);
    out += bytes[0];
}

}  // namespace

void Read(ByteSpan data, TBitmap& image) {
    ByteReader in(data, QStringLiteral("Invalid WBMP file"));
    if (readMultiByte(in) != 0)  // type 0 is the only one defined
        in.fail();
    if (in.u8() != 0)  // fixed header without extension headers
        in.fail();
    const std::uint32_t width = readMultiByte(in);
    const std::uint32_t height = readMultiByte(in);
    if (width == 0 || height == 0)
        in.fail();
    // Checked before the size is used to compute the data length or allocate.
    TBitmap::CheckSize(width, height, 1);
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    const std::uint8_t* src = in.take(rowBytes * height);
    image.SetSize(int(width), int(height), 1);
    image.SetPalette({{0, 0, 0}, {255, 255, 255}});
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(image.ScanLine(int(y)), src + y * rowBytes, rowBytes);
}

QByteArray Write(const TBitmap& image) {
    if (image.BitsPerPixel() != 1)
        throw EInvalidGraphic(QStringLiteral("WBMP images must have one bit per pixel"));
    const TPalette& palette = image.Palette();
    // The components add up to at most 765, so this splits near the middle: grey 127 (381) is
    // dark, 128 (384) light.
    auto light = [](const TPaletteEntry& e) { return e.Red + e.Green + e.Blue > 381; };
    const bool white0 = light(palette[0]);
    const bool white1 = light(palette[1]);
    QByteArray out;
    out += char(0);
    out += char(0);
    putMultiByte(out, std::uint32_t(image.Width()));
    putMultiByte(out, std::uint32_t(image.Height()));
    const std::size_t rowBytes = (std::size_t(image.Width()) + 7) / 8;
    const int tailBits = image.Width() % 8;
    // Width 10 leaves 2 bits in the last byte, so the mask is 0xC0.
    const auto tailMask = std::uint8_t(tailBits ? 0xFF << (8 - tailBits) : 0xFF);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = image.ScanLine(y);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            std::uint8_t b = row[i];
            // Two colours of equal lightness give a solid page; bits are inverted only when index
            // 0 alone is light.
            if (white0 == white1)
                b = white0 ? 0xFF : 0x00;
            else if (white0)
                b = std::uint8_t(~b);
            // Inverting or filling would otherwise set the unused bits at the row's end.
            if (i + 1 == rowBytes)
                b &= tailMask;
            out += char(b);
        }
    }
    return out;
}

}  // namespace pixmoor::imagebox::codecs::WbmpCodec
