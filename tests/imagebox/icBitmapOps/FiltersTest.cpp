/*
 * Checks the in-place sharpen and blur filters of TicBitmap on 24-bit images. Reference computes
 * the expected picture slowly and directly, and the first test compares the filters with it over
 * many sizes and each strength from 1 to 10. The other tests cover hand-computed values, flat
 * images, refused calls and a rectangular selection. Since the filters overwrite their image, a
 * copy or the expected result has to be taken before the call.
 */
#include "OpsFixtures.h"

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

using test::At;

// The convolution written out pixel by pixel, neighbours outside left out of sum and total.
TicBitmap Reference(const TicBitmap& image, const TicBitmap::TKernel3& k) {
    TicBitmap out;
    // The sums below read image and the results go to out, so a finished pixel does not feed into
    // its neighbours.
    out.Assign(image);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0, total = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= image.Width() || yy >= image.Height())
                            continue;
                        sum += k[dy + 1][dx + 1] * image.ScanLine(yy)[xx * 3 + c];
                        total += k[dy + 1][dx + 1];
                    }
                // The integer division drops the fraction toward zero. Negative results from the
                // sharpening kernel become 0 and results above 255 become 255, where a plain cast
                // to a byte would wrap around.
                const int v = total == 0 ? 0 : sum / total;
                out.ScanLine(y)[x * 3 + c] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
    return out;
}

TEST(Convolve, MatchesTheStraightSumAtEverySizeAndStrength) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {1, 5}, {5, 1}, {3, 3}, {17, 9}};
    for (int v = 1; v <= 10; ++v)
        for (const auto& s : sizes) {
            TicBitmap a = test::Random(s[0], s[1], 24, std::uint32_t(v * 31 + s[0]));
            TicBitmap b;
            b.Assign(a);
            // Integer division gives outer weight 1 for strengths 1 to 7 and 2 for 8 to 10.
            const int w = v / 8 + 1;
            // The nine weights add up to 11 - v, from 10 at strength 1 down to 1 at strength 10,
            // so a higher strength amplifies differences more.
            const TicBitmap::TKernel3 sharpen = {{0, -1, 0}, {-1, 15 - v, -1}, {0, -1, 0}};
            const TicBitmap::TKernel3 blur = {{w, w, w}, {w, 21 - 2 * v, w}, {w, w, w}};
            // Both expected pictures must be computed here, because the calls below overwrite a
            // and b.
            const TicBitmap wantSharp = Reference(a, sharpen), wantBlur = Reference(b, blur);
            ASSERT_EQ(a.SharpenBy(v), 0);
            ASSERT_EQ(b.BlurBy(v), 0);
            EXPECT_TRUE(test::SamePixels(a, wantSharp))
                << "sharpen " << v << " " << s[0] << "x" << s[1];
            EXPECT_TRUE(test::SamePixels(b, wantBlur))
                << "blur " << v << " " << s[0] << "x" << s[1];
        }
}

TEST(Convolve, WorkedExamplesAndCorners) {
    // Centre 100 with side neighbours 50: Sharpen gives (1000 - 200) div 6 = 133; with all
    // eight neighbours 50, Blur gives (1100 + 400) div 19 = 78.
    TicBitmap a = test::Solid24(3, 3, RGBColor(50, 50, 50));
    a.SetPixelColor(1, 1, RGBColor(100, 100, 100));
    TicBitmap b;
    b.Assign(a);
    a.SharpenBy(5);
    b.BlurBy(5);
    EXPECT_EQ(ColorRed(At(a, 1, 1)), 133);
    EXPECT_EQ(ColorRed(At(b, 1, 1)), 78);
    // In a corner Sharpen divides by 8 (centre 10, two neighbours) and Blur by 14 (centre 11,
    // three neighbours).
    TicBitmap c = test::Solid24(3, 3, RGBColor(50, 50, 50));
    c.SetPixelColor(0, 0, RGBColor(100, 100, 100));
    TicBitmap d;
    d.Assign(c);
    c.SharpenBy(5);
    d.BlurBy(5);
    // 900 / 8 is 112.5, so this also pins down that the fraction is dropped.
    EXPECT_EQ(ColorRed(At(c, 0, 0)), (1000 - 100) / 8);
    EXPECT_EQ(ColorRed(At(d, 0, 0)), (1100 + 150) / 14);
}

TEST(Convolve, FlatImagesStayFlatAndBadCallsChangeNothing) {
    for (int v = 1; v <= 10; ++v) {
        // In a flat image each sum is the colour times the total weight, so dividing by the
        // weights actually used returns the colour exactly, at edges and corners too. The blur
        // runs on the sharpened image.
        TicBitmap image = test::Solid24(6, 4, RGBColor(9, 130, 251));
        image.SharpenBy(v);
        image.BlurBy(v);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(At(image, x, y), RGBColor(9, 130, 251)) << v;
    }
    TicBitmap image = test::Random(5, 5, 24);
    TicBitmap before;
    before.Assign(image);
    // Strengths just outside 1 to 10 return 2 and leave the pixels alone.
    EXPECT_EQ(image.SharpenBy(0), 2);
    EXPECT_EQ(image.SharpenBy(11), 2);
    EXPECT_EQ(image.BlurBy(0), 2);
    EXPECT_EQ(image.BlurBy(11), 2);
    EXPECT_TRUE(test::SamePixels(image, before));
    for (int bpp : {1, 4, 8}) {
        TicBitmap pal = test::Random(5, 5, bpp);
        TicBitmap copy;
        copy.Assign(pal);
        // Strength 5 is valid, so the result 1 comes from the palette depth.
        EXPECT_EQ(pal.SharpenBy(5), 1);
        EXPECT_EQ(pal.BlurBy(5), 1);
        EXPECT_TRUE(test::SamePixels(pal, copy));
    }
}

TEST(Convolve, SelectionKeepsOutsideAndReadsItUnchanged) {
    TicBitmap image = test::Random(12, 10, 24, 3);
    TicBitmap full;
    full.Assign(image);
    full.SharpenBy(7);
    TicBitmap before;
    before.Assign(image);
    // The selection is set after both copies are taken, so full was filtered over its whole area.
    // Selected pixels must equal full even at the selection's border, which works if their
    // neighbours outside are read with their original values.
    image.SelectRectangle(3, 2, 8, 6);
    image.SetUseSelection(true);
    image.SharpenBy(7);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // Both corners belong to the selection: 6 columns by 5 rows.
            const bool inside = x >= 3 && x <= 8 && y >= 2 && y <= 6;
            EXPECT_EQ(At(image, x, y), inside ? At(full, x, y) : At(before, x, y)) << x << "," << y;
        }
}

}  // namespace
}  // namespace pixmoor::imagebox
