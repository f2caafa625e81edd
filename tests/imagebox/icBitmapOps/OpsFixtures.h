#pragma once

#include "imagebox/icBitmap/TicBitmap.h"

#include <cstdint>

namespace pixmoor::imagebox::test {

// A 24-bit image of one colour.
TicBitmap Solid24(int width, int height, TColor color);

// An image of the given depth (1, 4, 8 or 24) filled with pseudo-random pixels; palette
// depths get a palette of distinct colours. Its colour format is detected.
TicBitmap Random(int width, int height, int bitsPerPixel, std::uint32_t seed = 1);

// True when both have the same size, depth, palette and pixels (padding ignored).
bool SamePixels(const TicBitmap& a, const TicBitmap& b);

// Colour of a pixel as blue, green, red bytes packed like TColor (red low).
inline TColor At(const TicBitmap& image, int x, int y) {
    return image.PixelColor(x, y);
}

}  // namespace pixmoor::imagebox::test
