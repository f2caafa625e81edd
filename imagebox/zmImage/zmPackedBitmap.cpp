/*
 * Decodes an in-memory packed bitmap into a TBitmap. Read checks the header and the total length
 * before it touches the colour table or the rows, builds the picture in a local bitmap, and swaps
 * that into the caller's image as its last step.
 */
#include "imagebox/zmImage/zmPackedBitmap.h"

#include "imagebox/icBitmap/icErrors.h"

#include <cstring>

namespace pixmoor::imagebox::zmPackedBitmap {

namespace {

const QString kDamaged = QStringLiteral("The packed bitmap is damaged");
const QString kUnsupported = QStringLiteral("Packed bitmap format not supported");

// Assembling the value byte by byte makes it independent of the host's byte order and of
// alignment. The caller must have checked that at + 4 bytes exist.
std::uint32_t U32(const QByteArray& data, int at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData()) + at;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::uint16_t U16(const QByteArray& data, int at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData()) + at;
    return std::uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

void Read(const QByteArray& data, TBitmap& image) {
    constexpr int kHeaderSize = 40;
    if (data.size() < kHeaderSize)
        throw EInvalidGraphic(kDamaged);
    const std::uint32_t headerSize = U32(data, 0);
    const auto width = std::int32_t(U32(data, 4));
    const auto height = std::int32_t(U32(data, 8));
    const int depth = U16(data, 14);
    const std::uint32_t compression = U32(data, 16);
    const std::uint32_t coloursUsed = U32(data, 32);
    // Longer headers are accepted, and the colour table is then looked for after `headerSize`
    // bytes, not after the fixed 40.
    if (headerSize < kHeaderSize || headerSize > std::uint64_t(data.size()))
        throw EInvalidGraphic(kDamaged);
    if ((depth != 1 && depth != 4 && depth != 8 && depth != 24) || compression != 0 || height < 0)
        throw EInvalidFormat(kUnsupported);
    if (width <= 0 || height == 0)
        throw EInvalidGraphic(kDamaged);
    TBitmap::CheckSize(width, height, depth);

    // The colour table holds every entry the depth allows unless "colours used" says fewer.
    const int tableSize = depth == 24 ? 0 : TBitmap::PaletteSizeFor(depth);
    const int entries =
        coloursUsed > 0 && coloursUsed < std::uint32_t(tableSize) ? int(coloursUsed) : tableSize;
    const std::uint64_t rowBytes = (std::uint64_t(width) * std::uint64_t(depth) + 7) / 8;
    // Ten pixels of 24 bits need 30 bytes and are stored in 32.
    const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
    const std::uint64_t rowsAt = std::uint64_t(headerSize) + 4 * std::uint64_t(entries);
    // The sums are done in 64 bits so large dimensions can't wrap around and pass; the padding of
    // the last row has to be present too.
    if (rowsAt + stride * std::uint64_t(height) > std::uint64_t(data.size()))
        throw EInvalidGraphic(kDamaged);

    TBitmap result;
    result.SetSize(width, height, depth);
    if (entries > 0) {
        TPalette palette(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            const auto* e = reinterpret_cast<const std::uint8_t*>(data.constData()) + headerSize +
                            4 * std::uint32_t(i);
            // Entries are stored blue first, so the order is reversed here and the fourth byte is
            // ignored.
            palette[std::size_t(i)] = {e[2], e[1], e[0]};
        }
        result.SetPalette(std::move(palette));
    }
    const auto* rows = reinterpret_cast<const std::uint8_t*>(data.constData()) + rowsAt;
    // Bits beyond the last pixel of a row are cleared, as everywhere in the engine.
    const int spare = int(rowBytes * 8 - std::uint64_t(width) * std::uint64_t(depth));
    // Ten one-bit pixels leave 6 spare bits in 2 bytes, giving a mask of 0xC0; a row that ends on
    // a byte boundary gets 0xFF.
    const auto keep = std::uint8_t(0xFF << spare);
    for (int k = 0; k < height; ++k) {
        // The first stored row is the bottom of the picture.
        std::uint8_t* row = result.ScanLine(height - 1 - k);
        std::memcpy(row, rows + stride * std::uint64_t(k), std::size_t(rowBytes));
        row[rowBytes - 1] &= keep;
    }
    result.SetXPelsPerMeter(std::int32_t(U32(data, 24)));
    result.SetYPelsPerMeter(std::int32_t(U32(data, 28)));
    // Nothing before this point changes `image`, so an exception leaves it as it was.
    image.Swap(result);
}

}  // namespace pixmoor::imagebox::zmPackedBitmap
