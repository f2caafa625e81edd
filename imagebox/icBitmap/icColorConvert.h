#pragma once

#include "imagebox/icBitmap/TBitmap.h"

#include <cstdint>

namespace pixmoor::imagebox::icColorConvert {

// Row primitives of the colour-format conversions. Rows are handled whole so the loops stay
// contiguous; `width` pixels are read or written, never the padding after them.

// Unpacks the palette indices of row `y` of a 1-, 4- or 8-bit bitmap, one byte per pixel.
void RowIndices(const TBitmap& source, int y, std::uint8_t* indices);
// Writes row `y` of any bitmap as blue, green, red triples (through the palette for palette
// images).
void RowToBGR(const TBitmap& source, int y, std::uint8_t* bgr);
// Packs one byte per pixel into a 1-, 4- or 8-bit row.
void PackRow(const std::uint8_t* indices, int width, int bitsPerPixel, std::uint8_t* row);

// Grey level of a colour as the grey conversions take it: (r + g + b + 1) div 3.
inline std::uint8_t GreyOf(unsigned r, unsigned g, unsigned b) {
    return std::uint8_t((r + g + b + 1) / 3);
}

}  // namespace pixmoor::imagebox::icColorConvert
