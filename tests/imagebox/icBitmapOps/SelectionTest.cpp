/*
 * Exercises selections, cropping, red-eye reduction, blank detection, colour counting and
 * three-point geometry on small bitmaps with known answers. The bitmap tests apply an operation
 * and then read back the mask, the pixels or a count. Selecting an area and using it are separate
 * states: a select call makes the mask and leaves its use off, and SetUseSelection(true) must
 * follow before an operation is limited to the area. The geometry test needs no bitmap and
 * compares plain results.
 */
#include "OpsFixtures.h"

#include "imagebox/icBitmap/icSelection.h"

#include <gtest/gtest.h>

#include <string>

namespace pixmoor::imagebox {
namespace {

using test::At;

// The selected columns of a mask row as text, "2..9" or "" for none (one run expected).
std::string MaskRun(const TicBitmap& image, int y) {
    // Both stay -1 until a selected pixel turns up, which is how an empty row gives "". Gaps don't
    // show: columns 2 and 9 alone would also read "2..9".
    int first = -1, last = -1;
    for (int x = 0; x < image.Width(); ++x)
        if (image.SelMask()[std::size_t(y) * std::size_t(image.Width()) + std::size_t(x)] == 1) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? "" : std::to_string(first) + ".." + std::to_string(last);
}

TEST(Selection, RectangleAndEllipseMasks) {
    TicBitmap image = test::Solid24(100, 100, 0);
    // The box is clipped to the image, so -5..9 becomes 0..9. Both ends are inclusive: row 9 is
    // selected and row 10 is not.
    image.SelectRectangle(-5, -5, 9, 9);
    EXPECT_EQ(MaskRun(image, 0), "0..9");
    EXPECT_EQ(MaskRun(image, 9), "0..9");
    EXPECT_EQ(MaskRun(image, 10), "");
    EXPECT_EQ(image.SelX2(), 9);
    EXPECT_FALSE(image.UseSelection());
    image.SelectRectangle(10, 10, 5, 20);  // reversed: the previous selection stays
    EXPECT_EQ(image.SelKind(), 1);
    EXPECT_EQ(MaskRun(image, 0), "0..9");

    image.SetUseSelection(true);
    EXPECT_TRUE(image.UseSelection());
    // A new selection switches its use off even though it was on, so SetUseSelection has to be
    // called again after each selection.
    image.SelectEllipse(0, 0, 10, 10);
    EXPECT_FALSE(image.UseSelection());
    EXPECT_EQ(image.SelKind(), 2);
    // The inclusive box 0..10 has its centre at 5 and a radius of 5. The middle row spans all 11
    // columns, while the top and bottom rows touch column 5 alone.
    EXPECT_EQ(MaskRun(image, 5), "0..10");
    EXPECT_EQ(MaskRun(image, 0), "5..5");
    EXPECT_EQ(MaskRun(image, 10), "5..5");
    EXPECT_EQ(MaskRun(image, 11), "");
    // A box of no height still selects its one row, columns 2 to 9, rather than nothing.
    image.SelectEllipse(2, 7, 9, 7);
    EXPECT_EQ(MaskRun(image, 7), "2..9");
    EXPECT_EQ(MaskRun(image, 6), "");

    image.ClearSelection();
    // With the selection cleared there is nothing to use, so the request has no effect.
    image.SetUseSelection(true);
    EXPECT_FALSE(image.UseSelection());
}

TEST(Selection, CropToSelection) {
    TicBitmap image = test::Random(50, 40, 24);
    image.SetBGColor(RGBColor(7, 8, 9));
    // Read before the crop changes the image. The box starts at 0,0, so the pixel keeps its
    // coordinates afterwards.
    const TColor inside = At(image, 5, 5);
    image.SelectEllipse(0, 0, 10, 10);
    image.CropToSelection();
    ASSERT_EQ(image.Width(), 11);
    ASSERT_EQ(image.Height(), 11);
    // The corners of the 11 by 11 box lie outside the ellipse and take the background colour set
    // above.
    EXPECT_EQ(At(image, 0, 0), RGBColor(7, 8, 9));
    EXPECT_EQ(At(image, 10, 10), RGBColor(7, 8, 9));
    EXPECT_EQ(At(image, 5, 5), inside);
    EXPECT_EQ(image.SelKind(), 0);

    // A cancelled selection keeps its rectangle for the crop; no selection ever: nothing.
    TicBitmap other = test::Random(50, 40, 8);
    other.CropToSelection();
    EXPECT_EQ(other.Width(), 50);
    other.SelectRectangle(10, 5, 19, 24);
    other.ClearSelection();
    other.CropToSelection();
    // Inclusive edges again: 19 - 10 + 1 = 10 columns and 24 - 5 + 1 = 20 rows.
    EXPECT_EQ(other.Width(), 10);
    EXPECT_EQ(other.Height(), 20);
}

TEST(RedEye, LowersRedKeepsGreenAndBlue) {
    // The expected red of 80 equals the mean of the other two, (100 + 60) / 2. Pixel 1, with red
    // 130 against green 100, is not red enough and stays. Pixel 2 swaps green and blue to show
    // that their order doesn't matter.
    TicBitmap image = test::Solid24(3, 1, RGBColor(200, 100, 60));
    image.SetPixelColor(1, 0, RGBColor(130, 100, 60));
    image.SetPixelColor(2, 0, RGBColor(200, 60, 100));
    image.ReduceRedEye();
    EXPECT_EQ(At(image, 0, 0), RGBColor(80, 100, 60));
    EXPECT_EQ(At(image, 1, 0), RGBColor(130, 100, 60));
    EXPECT_EQ(At(image, 2, 0), RGBColor(80, 60, 100));
    TicBitmap masked = test::Solid24(4, 1, RGBColor(200, 100, 60));
    // Columns 2 and 3 are selected, so column 1 is the nearest pixel that must keep its red.
    masked.SelectRectangle(2, 0, 3, 0);
    masked.SetUseSelection(true);
    masked.ReduceRedEye();
    EXPECT_EQ(At(masked, 1, 0), RGBColor(200, 100, 60));
    EXPECT_EQ(At(masked, 2, 0), RGBColor(80, 100, 60));
}

TEST(IsBlank, TolerancePerDepth) {
    // The cases fit a tolerance counted per million pixels. One dark pixel in 10,000 is 100 per
    // million, which a tolerance of 100 still accepts; two are 200 and fail.
    struct Case {
        int bpp, darkPixels, tolerance;
        bool blank;
    };
    const Case cases[] = {{24, 0, 0, true},  {24, 1, 100, true}, {24, 2, 100, false},
                          {24, 1, 0, false}, {1, 1, 100, true},  {1, 2, 100, false},
                          {8, 1, 100, true}, {8, 2, 100, false}, {4, 1, 100, true},
                          {4, 2, 100, false}};
    for (const Case& c : cases) {
        TicBitmap image;
        image.SetSize(100, 100, c.bpp);
        if (c.bpp == 24) {
            for (int y = 0; y < 100; ++y)
                std::fill_n(image.ScanLine(y), 300, 255);
            // Each dark pixel gets its own row and column, (0, 99) and then (37, 98), so none is
            // overwritten and the count is exact.
            for (int i = 0; i < c.darkPixels; ++i)
                image.SetPixelColor(i * 37, 99 - i, 0);
        } else {
            const int white = (1 << c.bpp) - 1;  // the grey ramp ends with white
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    image.SetPixelIndex(x, y, white);
            for (int i = 0; i < c.darkPixels; ++i)
                image.SetPixelIndex(99 - i, i * 13, 0);
        }
        image.DetectColorFormat();
        EXPECT_EQ(image.IsBlank(c.tolerance), c.blank)
            << c.bpp << " bits, " << c.darkPixels << " dark, tolerance " << c.tolerance;
    }
    // A palette without white is not blank even at a tolerance that covers every pixel.
    TicBitmap redBlue;
    redBlue.SetSize(8, 8, 1);
    redBlue.SetPalette({{255, 0, 0}, {0, 0, 255}});
    EXPECT_FALSE(redBlue.IsBlank(1000000));
    // White sits at index 0 here, so the check must go by palette colour and not by index. Nine
    // pixels at one bit each also run into a second byte.
    TicBitmap whiteFirst;
    whiteFirst.SetSize(9, 1, 1);
    whiteFirst.SetPalette({{255, 255, 255}, {0, 0, 0}});
    EXPECT_TRUE(whiteFirst.IsBlank(0));  // every bit 0 is the white entry
}

TEST(ColorCount, DuplicatePaletteEntriesAllCount) {
    TicBitmap image;
    image.SetSize(5, 2, 8);
    TPalette palette(256);
    palette[3] = {255, 255, 255};
    palette[9] = {255, 255, 255};
    image.SetPalette(palette);
    // Three of the ten pixels use one of the two white entries. The other seven keep index 0,
    // which is black.
    image.SetPixelIndex(0, 0, 3);
    image.SetPixelIndex(4, 1, 9);
    image.SetPixelIndex(2, 1, 9);
    EXPECT_EQ(image.ColorCount(0xFFFFFF), 3);
    EXPECT_EQ(image.ColorCount(0), 7);
    TicBitmap rgb = test::Solid24(4, 4, RGBColor(1, 2, 3));
    // The odd pixel has red and blue exchanged, so a mix-up of the component order would turn 15
    // and 1 round.
    rgb.SetPixelColor(0, 0, RGBColor(3, 2, 1));
    EXPECT_EQ(rgb.ColorCount(RGBColor(1, 2, 3)), 15);
    EXPECT_EQ(rgb.ColorCount(RGBColor(3, 2, 1)), 1);
}

TEST(CircleFrom3Points, CentreRadiusAndFailures) {
    // The left, top and right points of a circle round (10, 10).
    const TCircle3 c = CircleFrom3Points(0, 10, 10, 0, 20, 10);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.cx, 10);
    EXPECT_EQ(c.cy, 10);
    EXPECT_EQ(c.r, 10);
    // Points on one line have parallel bisectors that never meet, so there is no centre and the
    // radius stays 0.
    const TCircle3 line = CircleFrom3Points(0, 0, 5, 5, 10, 10);
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(line.r, 0);
    EXPECT_FALSE(CircleFrom3Points(0, 3, 5, 3, 9, 3).ok);  // no bisector at all

    // The arc's box is right and bottom exclusive; P2 on the other side swaps start and end.
    const TArc3 up = ArcFrom3Points(0, 10, 10, 0, 20, 10);
    const TArc3 down = ArcFrom3Points(0, 10, 10, 20, 20, 10);
    ASSERT_TRUE(up.ok && down.ok);
    EXPECT_EQ(up.left, 0);
    EXPECT_EQ(up.top, 0);
    // Left edge 0 plus a diameter of 20, plus 1 because the edge is exclusive.
    EXPECT_EQ(up.right, 21);
    EXPECT_EQ(up.bottom, 21);
    EXPECT_NE(up.startX, down.startX);
    // The ends are at x 0 and 20, so the sum is 20 whichever of them comes first.
    EXPECT_EQ(up.startX + up.endX, 20);
    EXPECT_FALSE(ArcFrom3Points(0, 0, 5, 5, 10, 10).ok);
}

}  // namespace
}  // namespace pixmoor::imagebox
