/*
 * Builds the bitmaps the operation tests start from and compares their results. Random derives its
 * pixels from the seed alone, so a failing case can be repeated exactly.
 */
#include "OpsFixtures.h"

namespace pixmoor::imagebox::test {

TicBitmap Solid24(int width, int height, TColor color) {
    TicBitmap image;
    image.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelColor(x, y, color);
    // The format is detected from the finished contents, so this comes after the pixels are set.
    image.DetectColorFormat();
    return image;
}

TicBitmap Random(int width, int height, int bitsPerPixel, std::uint32_t seed) {
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so they are dropped. The 24
        // bits left are enough for one colour.
        return seed >> 8;
    };
    TicBitmap image;
    image.SetSize(width, height, bitsPerPixel);
    if (bitsPerPixel <= 8) {
        // The third component, 255 - i, differs for each index, so no two entries are equal.
        TPalette palette(std::size_t(1) << bitsPerPixel);
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = {std::uint8_t(i * 37 + 11), std::uint8_t(i * 91 + 3),
                          std::uint8_t(255 - i)};
        image.SetPalette(palette);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixelIndex(x, y, int(next() % palette.size()));
    } else {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixelColor(x, y, next() & 0xFFFFFF);
    }
    image.DetectColorFormat();
    return image;
}

bool SamePixels(const TicBitmap& a, const TicBitmap& b) {
    // Comparing sizes first keeps the loop below inside both images.
    if (a.Width() != b.Width() || a.Height() != b.Height() ||
        a.BitsPerPixel() != b.BitsPerPixel() || a.Palette() != b.Palette())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelColor(x, y) != b.PixelColor(x, y))
                return false;
    return true;
}

}  // namespace pixmoor::imagebox::test
