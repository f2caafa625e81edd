/*
 * Checks the operations that change a bitmap's geometry: rotation, flipping, resizing and
 * cropping. Each works in place, so the tests keep copies through Copy and compare them with the
 * result afterwards. Besides where pixels end up, the tests fix which properties survive, such as
 * selection, resolution, colour format and metadata. Palette images get checks of their own,
 * because new areas need a palette index and strong filtering turns them into 24-bit images.
 */
#include "OpsFixtures.h"

#include "imagebox/icBitmap/icErrors.h"

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

using test::At;

TicBitmap Copy(const TicBitmap& image) {
    TicBitmap c;
    c.Assign(image);
    return c;
}

TEST(Rotate, QuarterTurnsMovePixelsExactly) {
    // 3 x 2 image: pixel (x, y) has colour x + 10 y.
    TicBitmap image;
    // The rows hold 0 1 2 and 10 11 12, so a single pixel's colour tells where it came from.
    image.SetSize(3, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.SetPixelColor(x, y, TColor(x + 10 * y));
    image.DetectColorFormat();
    TicBitmap ccw = Copy(image), cw = Copy(image), minus = Copy(image);
    // A positive angle turns counterclockwise. The new rows are 2 12, 1 11 and 0 10.
    ccw.Rotate(false, 0xFFFFFF, 90);
    ASSERT_EQ(ccw.Width(), 2);
    ASSERT_EQ(ccw.Height(), 3);
    EXPECT_EQ(At(ccw, 0, 0), TColor(2));   // old top-right at the new top-left
    EXPECT_EQ(At(ccw, 1, 2), TColor(10));  // old bottom-left at the new bottom-right
    cw.Rotate(false, 0xFFFFFF, 270);
    minus.Rotate(false, 0xFFFFFF, -90);
    EXPECT_EQ(At(cw, 1, 0), TColor(0));  // old top-left at the new top-right
    EXPECT_TRUE(test::SamePixels(cw, minus));

    TicBitmap half = Copy(image), flipped = Copy(image);
    // A half turn reverses both axes, which is the same as flipping once in each direction.
    half.Rotate(false, 0xFFFFFF, 180);
    flipped.Flip(0);
    flipped.Flip(1);
    EXPECT_TRUE(test::SamePixels(half, flipped));
    EXPECT_EQ(At(half, 0, 0), TColor(12));
}

TEST(Rotate, FourQuarterTurnsAndTwoFlipsAreIdentityAtEveryDepth) {
    for (int bpp : {1, 4, 8, 24}) {
        // Widths such as 13 and 70 do not fill whole bytes at one bit per pixel, so a turn that
        // handles the last partial byte wrongly shows up here.
        for (const auto& size : {std::pair{13, 7}, std::pair{1, 9}, std::pair{70, 66}}) {
            TicBitmap image = test::Random(size.first, size.second, bpp, 5);
            const TicBitmap original = Copy(image);
            for (int i = 0; i < 4; ++i)
                image.Rotate(false, 0, 90);
            EXPECT_TRUE(test::SamePixels(image, original)) << bpp << " bits, rotate";
            TicBitmap turned = Copy(original);
            turned.Rotate(false, 0, 90);
            turned.Rotate(false, 0, 270);
            EXPECT_TRUE(test::SamePixels(turned, original)) << bpp << " bits, 90 + 270";
            for (int mode : {0, 1}) {
                TicBitmap f = Copy(original);
                f.Flip(mode);
                // Mode 0 mirrors left and right, which leaves an image one pixel wide as it was.
                // The check that something changed is skipped for that case.
                if (size.first > 1 || mode == 1) {
                    EXPECT_FALSE(test::SamePixels(f, original));
                }
                f.Flip(mode);
                EXPECT_TRUE(test::SamePixels(f, original)) << bpp << " bits, flip " << mode;
            }
        }
    }
}

TEST(Rotate, FullTurnsKeepTheSelectionQuarterTurnsSwapResolution) {
    TicBitmap image = test::Random(10, 6, 24);
    image.SelectRectangle(1, 1, 3, 3);
    // Multiples of 360 must return without touching the image, and the surviving selection is the
    // evidence. The quarter turn below drops it.
    image.Rotate(false, 0, 360);
    image.Rotate(false, 0, 720);
    image.Rotate(false, 0, -360);
    EXPECT_EQ(image.SelKind(), 1);
    // 2835 pixels per metre are 72 dpi and 11811 are 300 dpi. A quarter turn exchanges the axes,
    // so XDPI must read 300 afterwards and YDPI 72.
    image.SetXPelsPerMeter(2835);
    image.SetYPelsPerMeter(11811);
    image.SetJPEGApproxQuality(80);
    image.Rotate(false, 0x0000FF, 90);
    EXPECT_EQ(image.SelKind(), 0);
    EXPECT_EQ(image.XDPI(), 300);
    EXPECT_EQ(image.YDPI(), 72);
    EXPECT_EQ(image.JPEGApproxQuality(), 0);
    // The fill colour passed to Rotate is kept as the image's background colour.
    EXPECT_EQ(image.BGColor(), TColor(0x0000FF));
}

TEST(Rotate, AnyAngleSizesAndBackground) {
    struct Case {
        float angle;
        int w, h;
    };
    // The new size is the bounding box of the turned picture, rounded to the nearest pixel. For
    // 100 x 50 at 30 degrees the width is 86.6 + 25 = 111.6, so 112, and the height is 50 + 43.3 =
    // 93.3, so 93. At 45 degrees both sides are 106.07, so 106.
    for (const Case& c : {Case{30, 112, 93}, Case{45, 106, 106}, Case{-30, 112, 93}}) {
        for (bool resample : {false, true}) {
            TicBitmap image = test::Solid24(100, 50, RGBColor(10, 20, 30));
            image.Rotate(resample, RGBColor(200, 0, 0), c.angle);
            EXPECT_EQ(image.Width(), c.w) << c.angle;
            EXPECT_EQ(image.Height(), c.h) << c.angle;
            // The corners of the bounding box lie outside the turned picture and show the
            // background, while its centre still shows the image.
            EXPECT_EQ(At(image, 0, 0), RGBColor(200, 0, 0));
            EXPECT_EQ(At(image, c.w - 1, c.h - 1), RGBColor(200, 0, 0));
            EXPECT_EQ(At(image, c.w / 2, c.h / 2), RGBColor(10, 20, 30));
            EXPECT_EQ(image.ColorFormat(), cf24bit);
        }
    }
    // Other angles keep every property of the image (quarter turns start afresh).
    TicBitmap kept = test::Random(30, 20, 24);
    kept.SetJPEGApproxQuality(80);
    kept.FFO_SetText(TFileInfo::TextField(0), "caption");
    kept.Rotate(true, 0, 10);
    EXPECT_EQ(kept.JPEGApproxQuality(), 80);
    EXPECT_TRUE(kept.FileInfo().HasFileInfo());

    // A palette image whose palette lacks the background takes index 0 in the corners; one
    // that holds it takes that entry.
    TicBitmap pal = test::Random(40, 20, 8);
    pal.Rotate(false, RGBColor(1, 2, 3), 30);
    EXPECT_EQ(pal.PixelIndex(0, 0), 0);
    TicBitmap withBg = test::Random(40, 20, 8);
    const TPaletteEntry e = withBg.Palette()[7];
    // The palette colours of the fixture are all distinct, so index 7 is the one entry that
    // matches this background.
    withBg.Rotate(false, RGBColor(e.Red, e.Green, e.Blue), 30);
    EXPECT_EQ(withBg.PixelIndex(0, 0), 7);
}

TEST(ResizeImage, ProportionalSidesThresholdAndProperties) {
    TicBitmap image = test::Random(200, 100, 24);
    // With both sides 0 there is no target size and the image stays as it is.
    image.ResizeImage(0, 0, false, 1);
    EXPECT_EQ(image.Width(), 200);
    // A side given as 0 follows from the other: 200 to 50 is a quarter, so the height goes from
    // 100 to 25. The next call scales by 10 / 25, which takes the width from 50 to 20.
    image.ResizeImage(50, 0, false, 1);
    EXPECT_EQ(image.Width(), 50);
    EXPECT_EQ(image.Height(), 25);
    image.ResizeImage(0, 10, false, 1);
    EXPECT_EQ(image.Width(), 20);

    // Large enough results of a palette image are stretched and keep every property ...
    TicBitmap big = test::Random(2000, 2000, 8);
    big.Exif().AppendLine("PixelXDimension", "2000");
    big.FFO_SetText(TFileInfo::TextField(0), "caption");
    TicBitmap stretched = Copy(big);
    // For this image the threshold is (61 + 1) x 2 = 124 rows. The height 1000 lies above it, so
    // palette indices are copied instead of colours being mixed.
    stretched.ResizeImage(1000, 1000, false, 1);
    EXPECT_EQ(stretched.ColorFormat(), cf256Color);
    EXPECT_EQ(stretched.Exif().ValueByName("PixelXDimension"), "1000");
    EXPECT_TRUE(stretched.FileInfo().HasFileInfo());
    // Halving takes the second pixel of each pair, 2 x 10 + 1 = 21, in both directions.
    EXPECT_EQ(stretched.PixelIndex(10, 10), big.PixelIndex(21, 21));
    // ... small ones (height at or below (4000000 / 65536 + 1) x 2) are always filtered and
    // start afresh as 24-bit images with the resolution and the photograph's metadata (the
    // size fields give the new size).
    big.SetXPelsPerMeter(2835);
    big.Extra().SetComments({"a comment"});
    // 60 rows lie below the threshold of 124, so this call is filtered although its resample
    // argument is false.
    big.ResizeImage(1000, 60, false, 1);
    EXPECT_EQ(big.Height(), 60);
    EXPECT_EQ(big.ColorFormat(), cf24bit);
    EXPECT_EQ(big.Exif().ValueByName("PixelXDimension"), "1000");
    EXPECT_EQ(big.FileInfo().Text(TFileInfo::TextField(0)), "caption");
    EXPECT_EQ(big.Extra().Comments(), std::vector<QByteArray>{"a comment"});
    EXPECT_EQ(big.XPelsPerMeter(), 2835);
}

TEST(ResizeImage, FilterChoicesAndFailures) {
    // One step (aspect not kept): Box and out-of-range types resample as Triangle does.
    const TicBitmap source = test::Random(60, 40, 24, 9);
    TicBitmap triangle = Copy(source);
    // The target is an uneven reduction in both directions, so a different filter would give
    // different pixels.
    triangle.ResizeImage(29, 31, true, 1);
    for (int type : {0, 7, -3}) {
        TicBitmap other = Copy(source);
        other.ResizeImage(29, 31, true, type);
        EXPECT_TRUE(test::SamePixels(other, triangle)) << type;
    }
    // Every filter keeps a flat image flat, progressive reductions and enlargements alike.
    for (int type = 0; type <= 6; ++type)
        for (auto size : {std::pair{7, 5}, std::pair{300, 200}, std::pair{29, 3}}) {
            // 3 and 255 lie at or near the ends of the byte range, where weights that do not add
            // up to one, or an overshoot that is not limited, would change the colour.
            TicBitmap flat = test::Solid24(120, 80, RGBColor(3, 150, 255));
            flat.ResizeImage(size.first, size.second, true, type);
            for (int y = 0; y < flat.Height(); y += 3)
                for (int x = 0; x < flat.Width(); x += 3)
                    ASSERT_EQ(At(flat, x, y), RGBColor(3, 150, 255)) << type;
        }
    TicBitmap empty;
    empty.SetSize(0, 5, 24);
    try {
        empty.ResizeImage(10, 10, true, 1);
        // Reached when nothing was thrown, so a missing error fails the test instead of passing
        // silently.
        FAIL() << "no error";
    } catch (const EImageBoxError& e) {
        // The resampler's own test expects the same text in a std::invalid_argument. Callers of
        // ResizeImage must get it as an EImageBoxError.
        EXPECT_EQ(e.message(), "Source bitmap too small");
    }
}

TEST(Crop, InclusiveCornersBeyondTheEdges) {
    TicBitmap image = test::Random(100, 100, 24);
    image.SetBGColor(RGBColor(1, 2, 3));
    const TicBitmap original = Copy(image);
    // Both corners count, so the width is 9 - (-10) + 1 = 20. Old pixel (0, 0) moves to (10, 10),
    // and the ten columns and rows before it are filled with the background.
    image.Crop(-10, -10, 9, 9);
    ASSERT_EQ(image.Width(), 20);
    ASSERT_EQ(image.Height(), 20);
    EXPECT_EQ(At(image, 0, 0), RGBColor(1, 2, 3));
    EXPECT_EQ(At(image, 9, 9), RGBColor(1, 2, 3));
    EXPECT_EQ(At(image, 10, 10), At(original, 0, 0));
    EXPECT_EQ(At(image, 19, 19), At(original, 9, 9));
    // Left equals right here, and the call leaves the image alone instead of cutting it to one
    // column.
    image.Crop(10, 10, 10, 20);
    EXPECT_EQ(image.Width(), 20);

    // A palette image fills with its palette entry nearest to BGColor.
    TicBitmap grey;
    grey.SetSize(4, 4, 8);
    grey.SetPalette(GreyPalette(256));
    grey.DetectColorFormat();
    // Grey 110 differs from this colour by 10, 0 and 10, grey 109 by 9, 1 and 11, so index 110 is
    // the nearest entry.
    grey.SetBGColor(RGBColor(100, 110, 120));
    // Two columns are added on the left, so new column 2 is old column 0 and still has index 0.
    grey.Crop(-2, 0, 3, 3);
    EXPECT_EQ(grey.PixelIndex(0, 0), 110);
    EXPECT_EQ(grey.PixelIndex(2, 0), 0);

    // Packed depths move single pixels from any offset.
    for (int bpp : {1, 4}) {
        TicBitmap packed = test::Random(23, 9, bpp, 4);
        const TicBitmap before = Copy(packed);
        // Column 3 starts inside a byte at both depths, so pixels have to be shifted and not just
        // copied as bytes. The new width is 30 - 3 + 1 = 28.
        packed.Crop(3, 1, 30, 5);
        ASSERT_EQ(packed.Width(), 28);
        // The source ends at column 22, so 20 of the 28 columns come from it and the remaining 8
        // are fill. New row 2 is old row 3.
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(packed.PixelIndex(x, 2), before.PixelIndex(x + 3, 3));
        EXPECT_EQ(packed.ColorFormat(), before.ColorFormat());
    }
}

}  // namespace
}  // namespace pixmoor::imagebox
