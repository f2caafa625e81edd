/*
 * Checks Merge, which draws an overlay bitmap onto a base bitmap in place. The tests take its
 * parameters in turn: transparency, placement style with offset, and the colour to be skipped.
 * They then check that palette and one-bit bases keep their format after blending. Overlays get
 * colours that differ from the base, so one result pixel shows whether it was drawn and, with
 * Tagged, from which overlay pixel.
 */
#include "OpsFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace pixmoor::imagebox {
namespace {

using test::At;

// Overlay pixel (x, y) has red 10 x + 1 and green y, so every pixel tells where it came from.
TicBitmap Tagged(int width, int height) {
    // Cases should refer to overlay columns up to 25, since 10 x 26 + 1 = 261 no longer fits a
    // byte.
    TicBitmap image;
    image.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelColor(x, y, RGBColor(10 * x + 1, y, 0));
    image.DetectColorFormat();
    return image;
}

TEST(Merge, TransparencyBlends) {
    struct Case {
        double transparency;
        int out;
    };
    // Base 200 under overlay 100; values outside 0..100 are limited to it.
    for (const Case& c : {Case{0, 100}, Case{100, 200}, Case{30, 130}, Case{-50, 100},
                          Case{250, 200}, Case{std::numeric_limits<double>::quiet_NaN(), 100}}) {
        TicBitmap base = test::Solid24(4, 4, RGBColor(200, 200, 200));
        const TicBitmap overlay = test::Solid24(2, 2, RGBColor(100, 100, 100));
        // Transparency is the base's share in percent: at 30 the result is 0.7 x 100 + 0.3 x 200 =
        // 130. NaN counts as 0, which draws the overlay opaque. The overlay covers pixels 1 and 2
        // in each direction, so corners (0, 0) and (3, 3) must stay as they were.
        EXPECT_EQ(base.Merge(overlay, false, 0xFFFFFF, c.transparency, wmSingle, 1, 1), 0);
        EXPECT_EQ(At(base, 1, 1), RGBColor(c.out, c.out, c.out)) << c.transparency;
        EXPECT_EQ(At(base, 0, 0), RGBColor(200, 200, 200));
        EXPECT_EQ(At(base, 3, 3), RGBColor(200, 200, 200));
    }
}

TEST(Merge, Placements) {
    struct Case {
        int style, baseW, overW, left, top;
        int bx, by;  // a base pixel ...
        int ox, oy;  // ... showing this overlay pixel, or ox -1 for "unchanged"
    };
    // Centring divides the difference in size by two and drops the fraction: (25 - 10) / 2 = 7, so
    // pixel 6 is still base. For a larger overlay (25 - 30) / 2 = -2, so base pixel 0 shows
    // overlay pixel 2. Single placement accepts offsets partly or wholly outside the base and
    // draws the part that overlaps.
    const Case cases[] = {
        {wmCentre, 25, 10, 0, 0, 7, 7, 0, 0},
        {wmCentre, 25, 10, 0, 0, 6, 7, -1, 0},
        {wmCentre, 25, 30, 0, 0, 0, 0, 2, 2},
        {wmSingle, 25, 10, -5, 0, 0, 0, 5, 0},
        {wmSingle, 25, 10, -5, 0, 5, 0, -1, 0},
        {wmSingle, 25, 10, 25, 0, 24, 0, -1, 0},
        {wmSingle, 25, 10, 20, -3, 24, 0, 4, 3},
        // A 3 x 2 tile on a 7 x 4 base: row 2 starts again at overlay column 0; wrapped,
        // band 1 starts at column 7 mod 3 = 1 and runs on.
        {wmTile, 7, 3, 0, 0, 0, 2, 0, 0},
        {wmTile, 7, 3, 0, 0, 4, 3, 1, 1},
        {wmWrap, 7, 3, 0, 0, 0, 2, 1, 0},
        {wmWrap, 7, 3, 0, 0, 2, 3, 0, 1},
        {wmWrap, 7, 3, 0, 0, 6, 1, 0, 1},
        {9, 7, 3, 0, 0, 4, 3, 1, 1},  // unknown styles tile
    };
    for (const Case& c : cases) {
        // The table holds widths alone. The 7 wide base is 4 high and the 3 wide tile 2 high; the
        // other images are square.
        const int baseH = c.baseW == 7 ? 4 : c.baseW, overH = c.overW == 3 ? 2 : c.overW;
        // The base is pure blue and Tagged uses no blue, so an unchanged pixel cannot be mistaken
        // for a drawn one.
        TicBitmap base = test::Solid24(c.baseW, baseH, RGBColor(0, 0, 255));
        base.Merge(Tagged(c.overW, overH), false, 0, 0, c.style, c.left, c.top);
        const TColor want = c.ox < 0 ? RGBColor(0, 0, 255) : RGBColor(10 * c.ox + 1, c.oy, 0);
        EXPECT_EQ(At(base, c.bx, c.by), want)
            << "style " << c.style << " base pixel " << c.bx << "," << c.by;
    }
}

TEST(Merge, TransparentColourIsSkippedOnlyWhenAsked) {
    // Pixel 0 has the colour to be skipped and pixel 1 does not, so pixel 1 must be drawn with the
    // option on or off.
    TicBitmap overlay = test::Solid24(2, 1, RGBColor(255, 255, 255));
    overlay.SetPixelColor(1, 0, RGBColor(9, 9, 9));
    for (bool transparent : {true, false}) {
        TicBitmap base = test::Solid24(2, 1, RGBColor(50, 60, 70));
        base.Merge(overlay, transparent, 0xFFFFFF, 0, wmSingle, 0, 0);
        EXPECT_EQ(At(base, 0, 0), transparent ? RGBColor(50, 60, 70) : RGBColor(255, 255, 255));
        EXPECT_EQ(At(base, 1, 0), RGBColor(9, 9, 9));
    }
}

TEST(Merge, BaseFormatsComeBack) {
    TicBitmap colour = test::Random(20, 20, 8);
    ASSERT_EQ(colour.ColorFormat(), cf256Color);
    // The overlay colour is not in the palette that Random builds, so the palette must change to
    // hold it exactly while the image stays at 8 bits.
    colour.Merge(test::Solid24(5, 5, RGBColor(1, 200, 3)), false, 0, 0, wmSingle, 0, 0);
    EXPECT_EQ(colour.ColorFormat(), cf256Color);
    EXPECT_EQ(colour.BitsPerPixel(), 8);
    EXPECT_EQ(At(colour, 2, 2), RGBColor(1, 200, 3));

    // A black-and-white base stays one bit: the blend's grey decides.
    TicBitmap bw;
    bw.SetSize(4, 1, 1);
    bw.DetectColorFormat();
    ASSERT_EQ(bw.ColorFormat(), cfMonoBW);
    TicBitmap over = test::Solid24(4, 1, RGBColor(200, 200, 200));
    over.SetPixelColor(1, 0, RGBColor(100, 100, 100));
    bw.Merge(over, false, 0, 40, wmSingle, 0, 0);  // 0.6 x 200 = 120 black, 0.6 x 100 = 60 black
    EXPECT_EQ(bw.BitsPerPixel(), 1);
    EXPECT_EQ(bw.PixelIndex(0, 0), 0);
    // Opaque, the greys are 200 and 100. The first becomes white and the second black, which
    // together with the blended 120 above puts the limit between 120 and 200.
    bw.Merge(over, false, 0, 0, wmSingle, 0, 0);
    EXPECT_EQ(bw.PixelIndex(0, 0), 1);
    EXPECT_EQ(bw.PixelIndex(1, 0), 0);

    TicBitmap none;
    // A 32-bit base is refused with result 1.
    none.SetSize(3, 3, 32);
    none.DetectColorFormat();
    EXPECT_EQ(none.Merge(over, false, 0, 0, wmSingle, 0, 0), 1);
}

TEST(Merge, OddWidthFourBitOverlayRepeatsFromItsRowStart) {
    TicBitmap overlay;
    // Three pixels of four bits take one and a half bytes, so a repeat that continued in the
    // packed data would pick up the unused half byte.
    overlay.SetSize(3, 1, 4);
    TPalette palette(16);
    for (int i = 0; i < 16; ++i)
        palette[std::size_t(i)] = {std::uint8_t(i * 10), 0, 0};
    overlay.SetPalette(palette);
    // Indices 1 to 3 give reds 10, 20 and 30. Red 0 is left to the black base, so a pixel that was
    // not drawn stands out.
    for (int x = 0; x < 3; ++x)
        overlay.SetPixelIndex(x, 0, x + 1);
    overlay.DetectColorFormat();
    for (int style : {wmTile, wmWrap}) {
        TicBitmap base = test::Solid24(8, 2, 0);
        base.Merge(overlay, false, 0, 0, style, 0, 0);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(ColorRed(At(base, x, 0)), (x % 3 + 1) * 10) << x;
        // Wrapping carries on where the row above stopped: 8 mod 3 = 2, so row 1 starts with
        // overlay pixel 2 and red 30. Tiling starts each row at pixel 0.
        const int shift = style == wmWrap ? 8 % 3 : 0;
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(ColorRed(At(base, x, 1)), ((x + shift) % 3 + 1) * 10);
    }
}

}  // namespace
}  // namespace pixmoor::imagebox
