/*
 * Converts single bitmap rows between packed storage and one byte per index or three bytes per
 * colour. RowIndices and PackRow are inverses for 1-, 4- and 8-bit rows, so a caller can unpack a
 * row, change the indices and pack them again at another depth. RowToBGR gives colours instead and
 * goes through the palette for those depths. Nothing is kept between calls; the output buffers
 * belong to the caller, who must size them for the full width.
 */
#include "imagebox/icBitmap/icColorConvert.h"

#include <cstring>

namespace pixmoor::imagebox::icColorConvert {

void RowIndices(const TBitmap& source, int y, std::uint8_t* indices) {
    const std::uint8_t* row = source.ScanLine(y);
    const int width = source.Width();
    switch (source.BitsPerPixel()) {
        case 1:
            // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
            for (int x = 0; x < width; ++x)
                indices[x] = std::uint8_t((row[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            for (int x = 0; x + 1 < width; x += 2) {
                indices[x] = row[x >> 1] >> 4;
                indices[x + 1] = row[x >> 1] & 0x0F;
            }
            // The loop above takes whole pairs, so with an odd width the last pixel is left over;
            // it is in the high half of its byte.
            if (width & 1)
                indices[width - 1] = row[width >> 1] >> 4;
            break;
        case 8:
            std::memcpy(indices, row, std::size_t(width));
            break;
        default:
            std::memset(indices, 0, std::size_t(width));
            break;
    }
}

void RowToBGR(const TBitmap& source, int y, std::uint8_t* bgr) {
    const int width = source.Width();
    const std::uint8_t* row = source.ScanLine(y);
    switch (source.BitsPerPixel()) {
        case 24:
            std::memcpy(bgr, row, std::size_t(width) * 3);
            return;
        case 32:
            for (int x = 0; x < width; ++x, bgr += 3, row += 4) {
                bgr[0] = row[0];
                bgr[1] = row[1];
                bgr[2] = row[2];
            }
            return;
        case 16:
            for (int x = 0; x < width; ++x, bgr += 3, row += 2) {
                const unsigned w = unsigned(row[0]) | (unsigned(row[1]) << 8);
                // Widens 5 bits to 8 by repeating the top three bits at the bottom, so 0 stays 0,
                // 16 becomes 132 and 31 reaches the full 255. Bit 15 of w is ignored.
                const auto expand = [](unsigned v) { return std::uint8_t((v << 3) | (v >> 2)); };
                bgr[0] = expand(w & 31);
                bgr[1] = expand((w >> 5) & 31);
                bgr[2] = expand((w >> 10) & 31);
            }
            return;
        case 1:
        case 4:
        case 8: {
            // Indices first, then one palette lookup per pixel.
            std::uint8_t indexRow[4096];
            const TPalette& palette = source.Palette();
            // Working in pieces lets a fixed stack buffer serve any width: 5000 pixels go as 4096
            // and then 904. RowIndices cannot be used here, as it writes the whole row at once.
            for (int start = 0; start < width; start += int(sizeof indexRow)) {
                const int n = std::min(width - start, int(sizeof indexRow));
                if (source.BitsPerPixel() == 8) {
                    std::memcpy(indexRow, row + start, std::size_t(n));
                } else {
                    for (int i = 0; i < n; ++i)
                        indexRow[i] = std::uint8_t(source.PixelIndex(start + i, y));
                }
                for (int i = 0; i < n; ++i, bgr += 3) {
                    const TPaletteEntry& e = palette[indexRow[i]];
                    bgr[0] = e.Blue;
                    bgr[1] = e.Green;
                    bgr[2] = e.Red;
                }
            }
            return;
        }
        default:
            std::memset(bgr, 0, std::size_t(width) * 3);
            return;
    }
}

void PackRow(const std::uint8_t* indices, int width, int bitsPerPixel, std::uint8_t* row) {
    switch (bitsPerPixel) {
        case 1: {
            int x = 0;
            for (; x + 8 <= width; x += 8) {
                const std::uint8_t* p = indices + x;
                row[x >> 3] = std::uint8_t(
                    ((p[0] & 1) << 7) | ((p[1] & 1) << 6) | ((p[2] & 1) << 5) | ((p[3] & 1) << 4) |
                    ((p[4] & 1) << 3) | ((p[5] & 1) << 2) | ((p[6] & 1) << 1) | (p[7] & 1));
            }
            if (x < width) {
                // The pixels left over fill the byte from the top and its unused low bits become
                // 0: width 10 puts two pixels in bits 7 and 6.
                std::uint8_t last = 0;
                for (int i = 0; x + i < width; ++i)
                    last = std::uint8_t(last | ((indices[x + i] & 1) << (7 - i)));
                row[x >> 3] = last;
            }
            break;
        }
        case 4: {
            int x = 0;
            for (; x + 2 <= width; x += 2)
                row[x >> 1] = std::uint8_t(((indices[x] & 0x0F) << 4) | (indices[x + 1] & 0x0F));
            if (x < width)
                row[x >> 1] = std::uint8_t((indices[x] & 0x0F) << 4);
            break;
        }
        case 8:
            std::memcpy(row, indices, std::size_t(width));
            break;
        default:
            break;
    }
}

}  // namespace pixmoor::imagebox::icColorConvert
