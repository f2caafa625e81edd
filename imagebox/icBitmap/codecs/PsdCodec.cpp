/*
 * Reads and writes Photoshop files by walking their sections in fixed order: header, colour table,
 * image resources, layers, then the flattened picture. Read checks the header, decodes the needed
 * channel rows into one planar buffer and only then fills the bitmap, turning planes into
 * interleaved pixels. Write goes the other way, picking the simplest mode the depth and palette
 * allow and coding each row by itself. The resolution travels as one image resource, and the
 * resource section is also handed on as raw bytes so that other blocks survive a round trip.
 */
#include "imagebox/icBitmap/codecs/PsdCodec.h"

#include "imagebox/icBitmap/codecs/ByteReader.h"
#include "imagebox/icBitmap/codecs/PackBits.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox::codecs::PsdCodec {

namespace {

// The colour mode numbers as they stand in the file header. Read accepts all six; Write produces
// the first four.
enum Mode { kBitmap = 0, kGrey = 1, kIndexed = 2, kRGB = 3, kCMYK = 4, kDuotone = 8 };
constexpr std::uint16_t kResolutionInfo = 0x03ED;

// Reads the resolution resource out of the image resources section.
void readResolution(ByteSpan resources, ReadResult& result) {
    ByteReader in(resources, QString());
    // A resource takes at least 12 bytes: signature 4, id 2, empty name 2, size 4. A shorter rest
    // ends the walk.
    while (in.remaining() >= 12) {
        if (std::memcmp(in.take(4), "8BIM", 4) != 0)
            return;
        const std::uint16_t id = in.u16be();
        const std::uint8_t nameLength = in.u8();
        // The length byte and the name together fill an even number of bytes. Length 0 skips 1
        // more byte, length 3 skips 3 (4 in total), length 4 skips 5 (6 in total).
        in.skip(nameLength + ((nameLength & 1) ? 0 : 1));
        const std::uint32_t size = in.u32be();
        // A size that runs past the section ends the search quietly; a resolution found earlier
        // stays in the result.
        if (size > in.remaining())
            return;
        const std::size_t start = in.pos();
        if (id == kResolutionInfo && size >= 16) {
            const std::uint32_t h = in.u32be();
            const std::uint16_t hUnit = in.u16be();
            in.skip(2);
            const std::uint32_t v = in.u32be();
            const double factor = hUnit == 2 ? 2.54 : 1.0;  // 2: pixels per centimetre
            result.resolution = ResolutionKind::Dpi;
            // The values are 16.16 fixed point. A stored 118.11 per centimetre gives 118.11 * 2.54
            // = 299.9994, and adding 0.5 before the cut makes it 300.
            result.resolutionX = std::int32_t(h / 65536.0 * factor + 0.5);
            result.resolutionY = std::int32_t(v / 65536.0 * factor + 0.5);
        }
        // Seeking from the payload's start makes the step independent of how much was read above.
        // Payloads of odd size are followed by one pad byte.
        in.seek(start + size + (size & 1));
    }
}

// Builds a resource of 28 bytes, 12 of header and 16 of payload. The size is even, so no pad byte
// follows. The shift by 16 puts whole dpi into the upper half of the fixed-point number.
void putResolution(QByteArray& out, std::int32_t xDpi, std::int32_t yDpi) {
    out += "8BIM";
    PutU16BE(out, kResolutionInfo);
    PutU16BE(out, 0);  // empty name, padded
    PutU32BE(out, 16);
    PutU32BE(out, std::uint32_t(xDpi) << 16);
    PutU16BE(out, 1);  // pixels per inch
    PutU16BE(out, 1);  // width shown in inches
    PutU32BE(out, std::uint32_t(yDpi) << 16);
    PutU16BE(out, 1);
    PutU16BE(out, 1);
}

}  // namespace

void Read(ByteSpan data, TBitmap& image, ReadResult& result) {
    ByteReader in(data, QStringLiteral("Invalid PSD file"));
    if (data.size < 26 || std::memcmp(data.data, "8BPS", 4) != 0)
        in.fail();
    in.seek(4);
    // Version 1 is the plain PSD layout; other versions are refused because the field widths read
    // below would not fit them.
    if (in.u16be() != 1)
        in.fail();
    in.skip(6);
    const std::uint16_t channels = in.u16be();
    const std::uint32_t height = in.u32be();
    const std::uint32_t width = in.u32be();
    const std::uint16_t bits = in.u16be();
    const std::uint16_t mode = in.u16be();
    // Colour channels that make the picture. Further channels, such as alpha, are accepted by the
    // check below but never decoded.
    const std::uint16_t needed = mode == kRGB ? 3 : mode == kCMYK ? 4 : 1;
    const bool knownMode = mode == kBitmap || mode == kGrey || mode == kIndexed ||
                           mode == kRGB || mode == kCMYK || mode == kDuotone;
    if (!knownMode || channels < needed || channels > 56 || width == 0 || height == 0 ||
        (mode == kBitmap ? bits != 1 : (bits != 8 && bits != 16)))
        in.fail();
    // Grey, duotone and indexed data become 8-bit palette images, and 16-bit samples do not raise
    // the depth. Duotone is shown as its grey plane.
    const int depth = mode == kBitmap ? 1 : (mode == kRGB || mode == kCMYK) ? 24 : 8;
    // The size is checked before the row buffers are allocated, since width and height come
    // straight from the file.
    TBitmap::CheckSize(width, height, depth);

    const std::uint32_t colorDataSize = in.u32be();
    const std::uint8_t* colorData = in.take(colorDataSize);
    const std::uint32_t resourcesSize = in.u32be();
    const ByteSpan resources{in.take(resourcesSize), resourcesSize};
    in.skip(in.u32be());  // layers and masks

    const std::uint16_t compression = in.u16be();
    if (compression > 1)
        in.fail();
    // Bytes of one decoded channel row. A width of 10 takes 2 bytes in bitmap mode, 10 at 8 bits
    // and 20 at 16 bits.
    const std::size_t rowBytes = mode == kBitmap ? (std::size_t(width) + 7) / 8
                                                 : std::size_t(width) * (bits / 8);
    // Only the channels that make the picture are decoded; RLE row sizes come first.
    const std::size_t rowsToDecode = std::size_t(needed) * height;
    std::vector<std::uint32_t> rleSizes;
    if (compression == 1) {
        // The table covers every channel of the file, so it must be taken whole to reach the first
        // row. With 4 channels and 100 rows it has 800 bytes, of which an RGB picture keeps 300
        // sizes.
        const std::uint8_t* sizes = in.take(std::size_t(channels) * height * 2);
        rleSizes.resize(rowsToDecode);
        for (std::size_t i = 0; i < rowsToDecode; ++i)
            rleSizes[i] = std::uint32_t((sizes[2 * i] << 8) | sizes[2 * i + 1]);
    }
    // Raw rows must all be there; a PackBits run codes at most 128 bytes in 2.
    CheckExpansion(rowsToDecode * rowBytes, in.remaining(), compression == 0 ? 1 : 64,
                   QStringLiteral("Invalid PSD file"));
    // Rows lie channel after channel: row y of channel c starts at (c * height + y) * rowBytes.
    std::vector<std::uint8_t> planes(rowsToDecode * rowBytes);
    for (std::size_t r = 0; r < rowsToDecode; ++r) {
        std::uint8_t* dst = planes.data() + r * rowBytes;
        if (compression == 0) {
            std::memcpy(dst, in.take(rowBytes), rowBytes);
        } else {
            const std::uint8_t* src = in.take(rleSizes[r]);
            if (PackBits::Decode(src, rleSizes[r], dst, rowBytes) < 0)
                in.fail();
        }
    }

    // The bitmap is resized only after the rows have decoded, so damaged row data fails before the
    // image is touched.
    image.SetSize(int(width), int(height), depth);
    const std::size_t step = bits / 8;  // 16-bit samples: the high byte comes first
    const std::size_t plane = std::size_t(height) * rowBytes;
    if (mode == kBitmap) {
        image.SetPalette({{0, 0, 0}, {255, 255, 255}});
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* src = planes.data() + y * rowBytes;
            std::uint8_t* dst = image.ScanLine(int(y));
            for (std::size_t i = 0; i < rowBytes; ++i)
                dst[i] = std::uint8_t(~src[i]);  // 1 is black in Photoshop's bitmaps
        }
    } else if (depth == 8) {
        TPalette palette = GreyPalette(256);
        if (mode == kIndexed) {
            // The colour table is planar: 256 reds, 256 greens, then 256 blues, 768 bytes in all.
            // A shorter one would be read past its end.
            if (colorDataSize < 768)
                in.fail();
            for (int i = 0; i < 256; ++i)
                palette[std::size_t(i)] = {colorData[i], colorData[256 + i], colorData[512 + i]};
        }
        image.SetPalette(palette);
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* src = planes.data() + y * rowBytes;
            std::uint8_t* dst = image.ScanLine(int(y));
            for (std::uint32_t x = 0; x < width; ++x)
                dst[x] = src[x * step];
        }
    } else {
        // Scan lines hold blue, green, red, while the planes come as red, green, blue or cyan,
        // magenta, yellow, black; hence the reversed plane offsets.
        result.wasCMYK = mode == kCMYK;
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* c0 = planes.data() + y * rowBytes;
            std::uint8_t* dst = image.ScanLine(int(y));
            for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
                const std::size_t i = x * step;
                if (mode == kRGB) {
                    dst[0] = c0[2 * plane + i];
                    dst[1] = c0[plane + i];
                    dst[2] = c0[i];
                } else {  // inks are stored inverted: 255 is no ink
                    // Each colour is the product of its ink and black, rounded by the 127. Cyan
                    // 200 with black 128 gives (25600 + 127) / 255 = 100 for red.
                    const unsigned k = c0[3 * plane + i];
                    dst[0] = std::uint8_t((c0[2 * plane + i] * k + 127) / 255);
                    dst[1] = std::uint8_t((c0[plane + i] * k + 127) / 255);
                    dst[2] = std::uint8_t((c0[i] * k + 127) / 255);
                }
            }
        }
    }
    result.photoshopResources =
        QByteArray(reinterpret_cast<const char*>(resources.data), qsizetype(resources.size));
    readResolution(resources, result);
}

QByteArray Write(const TBitmap& image, const WriteOptions& options) {
    const int depth = image.BitsPerPixel();
    const TPalette& palette = image.Palette();
    // Bitmap mode has no palette in the file, so only exact black at 0 and white at 1 qualify.
    // Other 1-bit palettes, also white before black, are written as indexed.
    const bool blackWhite = depth == 1 && palette[0] == TPaletteEntry{0, 0, 0} &&
                            palette[1] == TPaletteEntry{255, 255, 255};
    bool greyRamp = depth == 8;
    for (std::size_t i = 0; greyRamp && i < palette.size(); ++i)
        greyRamp = palette[i] == TPaletteEntry{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    // The depth must be 1, 4, 8 or 24 here; encode() sees to that with withDepth. 4-bit images
    // become indexed.
    const int mode = depth == 24 ? kRGB : blackWhite ? kBitmap : greyRamp ? kGrey : kIndexed;
    const int channels = mode == kRGB ? 3 : 1;
    const int width = image.Width();
    const int height = image.Height();

    QByteArray out("8BPS");
    PutU16BE(out, 1);
    out.append(6, '\0');
    PutU16BE(out, std::uint32_t(channels));
    PutU32BE(out, std::uint32_t(height));
    PutU32BE(out, std::uint32_t(width));
    PutU16BE(out, mode == kBitmap ? 1 : 8);
    PutU16BE(out, std::uint32_t(mode));
    if (mode == kIndexed) {
        PutU32BE(out, 768);
        // The table keeps its full 768 bytes for smaller palettes, with zeros in the entries left
        // over. Green of entry 15 lands at byte 271.
        QByteArray table(768, '\0');
        for (std::size_t i = 0; i < palette.size(); ++i) {
            table[qsizetype(i)] = char(palette[i].Red);
            table[qsizetype(256 + i)] = char(palette[i].Green);
            table[qsizetype(512 + i)] = char(palette[i].Blue);
        }
        out += table;
    } else {
        PutU32BE(out, 0);
    }
    QByteArray resources;
    if (options.xDpi > 0 && options.yDpi > 0)
        putResolution(resources, options.xDpi, options.yDpi);
    // The caller's resources follow the resolution written here, so they should not bring a second
    // one; psdResources() strips it when both dpi values are positive.
    resources += options.photoshopResources;
    PutU32BE(out, std::uint32_t(resources.size()));
    out += resources;
    PutU32BE(out, 0);  // no layers

    // Channel rows, RLE-coded; the table of coded row sizes comes first.
    const std::size_t rowBytes = mode == kBitmap ? (std::size_t(width) + 7) / 8 : std::size_t(width);
    std::vector<std::uint8_t> row(rowBytes);
    // Sizes and coded rows are collected apart because the file wants the complete size table
    // before the first row.
    QByteArray sizes;
    QByteArray coded;
    for (int c = 0; c < channels; ++c) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = image.ScanLine(y);
            // Channel 0 is red, the third byte of a pixel. Indexed images of 1 and 4 bits are
            // spread to one byte per pixel, leftmost pixel from the high bits: at 4 bits x = 5 is
            // the low half of src[2], at 1 bit x = 10 is bit 5 of src[1].
            for (std::size_t x = 0; x < rowBytes; ++x) {
                if (mode == kRGB)
                    row[x] = src[3 * x + std::size_t(2 - c)];
                else if (mode == kBitmap)
                    row[x] = std::uint8_t(~src[x]);
                else if (depth == 8)
                    row[x] = src[x];
                else if (depth == 4)
                    row[x] = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4;
                else
                    row[x] = (src[x / 8] >> (7 - x % 8)) & 1;
            }
            // Each row is packed by itself, and the growth of the buffer is the row's entry in the
            // size table.
            const qsizetype before = coded.size();
            PackBits::Encode(row.data(), row.size(), coded);
            PutU16BE(sizes, std::uint32_t(coded.size() - before));
        }
    }
    PutU16BE(out, 1);
    out += sizes;
    out += coded;
    return out;
}

}  // namespace pixmoor::imagebox::codecs::PsdCodec
