/*
 * Checks brightness, contrast and inversion, first on single bytes through AdjustByte and then on
 * whole bitmaps through AdjustTone and Invert. A 24-bit image has its pixels changed, and a
 * selection in use limits the change. A palette image has its colour table changed while its
 * indices stay, so a selection cannot limit it. The palette tests call DetectColorFormat after
 * setting the colours and assert the format, because grey and black-and-white images follow rules
 * of their own.
 */
#include "OpsFixtures.h"

#include <gtest/gtest.h>

namespace pixmoor::imagebox {
namespace {

using test::At;

// AdjustByte changes its argument in place, so this works on a local byte and returns it. The int
// arguments are narrowed to bytes and have to lie in 0..255.
std::uint8_t Adjusted(int c, int step, bool lighter, int mode) {
    std::uint8_t v = std::uint8_t(c);
    TicBitmap::AdjustByte(v, std::uint8_t(step), lighter, std::uint8_t(mode));
    return v;
}

TEST(AdjustByte, BrightnessAndContrastTables) {
    // Contrast moves a byte along the line from the middle. Step 0 pulls everything to 127 or 128,
    // depending on the half it lies in, and 50 changes nothing. Steps above 50 push away from the
    // middle until the byte saturates: at 75, 100 becomes 68 and 200 becomes 255.
    struct Case {
        int value, in, out;
    };
    // Contrast examples: Value is the step, lighter above 50.
    const Case contrast[] = {{0, 0, 127},    {0, 127, 127},  {0, 128, 128},  {0, 255, 128},
                             {25, 0, 75},    {25, 64, 101},  {25, 100, 116}, {25, 200, 158},
                             {25, 255, 180}, {75, 0, 0},     {75, 64, 0},    {75, 100, 68},
                             {75, 200, 255}, {75, 255, 255}, {100, 100, 35}, {100, 127, 125},
                             {50, 10, 10},   {50, 200, 200}};
    for (const Case& c : contrast)
        EXPECT_EQ(Adjusted(c.in, c.value, c.value > 50, TicBitmap::kToneContrast), c.out)
            << "contrast " << c.value << " of " << c.in;
    // Brightness: lighter saturates at 255 - step, darker at step.
    EXPECT_EQ(Adjusted(100, 128, true, 0), 228);
    // 127 is the last value that takes the full step, 127 + 128 = 255, and 126 checks the value
    // just below that limit.
    EXPECT_EQ(Adjusted(127, 128, true, 0), 255);
    EXPECT_EQ(Adjusted(126, 128, true, 0), 254);
    // Darkening subtracts: 200 - 128 = 72, and 128 is the point where the result reaches 0.
    EXPECT_EQ(Adjusted(200, 128, false, 0), 72);
    EXPECT_EQ(Adjusted(128, 128, false, 0), 0);
}

TEST(AdjustTone, Pixels24) {
    struct Case {
        int value;
        bool r, g, b;
        std::uint8_t mode;
        TColor in, out;
        int result;
    };
    // Value runs from 0 to 100 with 50 as neutral. The brightness steps fit the distance from 50
    // times 128 / 50, rounded down: 51 adds 2, 49 takes off 2, and 100 adds 128. Components whose
    // flag is false stay as they are. Values outside the range return 3 and leave the pixels
    // alone.
    const Case cases[] = {
        {100, true, false, false, 0, RGBColor(100, 100, 100), RGBColor(228, 100, 100), 0},
        {100, true, false, false, 0, RGBColor(200, 0, 0), RGBColor(255, 0, 0), 0},
        {0, true, true, true, 0, RGBColor(100, 128, 200), RGBColor(0, 0, 72), 0},
        {51, true, true, true, 0, RGBColor(10, 20, 30), RGBColor(12, 22, 32), 0},
        {49, true, false, true, 0, RGBColor(10, 20, 30), RGBColor(8, 20, 28), 0},
        {50, true, true, true, 0, RGBColor(1, 2, 3), RGBColor(1, 2, 3), 0},
        {50, true, true, true, 3, RGBColor(1, 2, 250), RGBColor(1, 2, 250), 0},
        {0, true, true, true, 3, RGBColor(0, 127, 255), RGBColor(127, 127, 128), 0},
        {-1, true, true, true, 0, RGBColor(1, 2, 3), RGBColor(1, 2, 3), 3},
        {101, true, true, true, 3, RGBColor(1, 2, 3), RGBColor(1, 2, 3), 3},
    };
    for (const Case& c : cases) {
        TicBitmap image = test::Solid24(5, 3, c.in);
        EXPECT_EQ(image.AdjustTone(c.value, c.r, c.g, c.b, c.mode), c.result) << c.value;
        // The last pixel of the last row is read, so a loop that stops early is noticed.
        EXPECT_EQ(At(image, 4, 2), c.out) << "value " << c.value << " mode " << int(c.mode);
    }
}

TEST(AdjustTone, PaletteFormatsChangeThePaletteOnly) {
    // A grey image lightens all three components even with only red asked for.
    TicBitmap grey;
    grey.SetSize(3, 1, 8);
    grey.SetPalette(GreyPalette(256));
    grey.SetPixelIndex(1, 0, 100);
    grey.DetectColorFormat();
    ASSERT_EQ(grey.ColorFormat(), cf256Grayscale);
    EXPECT_EQ(grey.AdjustTone(100, true, false, false, 0), 0);
    // The pixel still holds index 100; it is entry 100 that moved, from 100 to 100 + 128 = 228.
    EXPECT_EQ(grey.PixelIndex(1, 0), 100);
    EXPECT_EQ(At(grey, 1, 0), RGBColor(228, 228, 228));

    // Black and white images never change; two-colour images change their colours.
    TicBitmap bw = test::Random(9, 3, 1);
    bw.SetPalette({{0, 0, 0}, {255, 255, 255}});
    bw.DetectColorFormat();
    ASSERT_EQ(bw.ColorFormat(), cfMonoBW);
    // The lambda lets the snapshot be const although Assign needs an object it can write to.
    const TicBitmap bwBefore = [&] {
        TicBitmap c;
        c.Assign(bw);
        return c;
    }();
    // The result is 0 although nothing changes, so 0 means that the arguments were accepted and
    // not that the image differs.
    EXPECT_EQ(bw.AdjustTone(100, true, true, true, 0), 0);
    EXPECT_TRUE(test::SamePixels(bw, bwBefore));

    TicBitmap mono = test::Random(9, 3, 1);
    mono.SetPalette({{100, 0, 0}, {0, 0, 100}});
    mono.DetectColorFormat();
    ASSERT_EQ(mono.ColorFormat(), cfMono);
    mono.AdjustTone(100, true, true, true, 0);
    // Red goes from 100 to 228, and green and blue from 0 to 128.
    EXPECT_EQ(mono.Palette()[0], (TPaletteEntry{228, 128, 128}));

    // With a selection in use a palette image still changes as a whole.
    TicBitmap colour = test::Random(6, 6, 8);
    colour.SelectRectangle(0, 0, 1, 1);
    colour.SetUseSelection(true);
    const TPaletteEntry first = colour.Palette()[0];
    colour.AdjustTone(25, false, false, true, 0);
    // Value 25 darkens by 25 * 128 / 50 = 64. Darkening stops at 0, so this expectation needs a
    // first palette entry with a blue of at least 64.
    EXPECT_EQ(colour.Palette()[0].Blue, first.Blue - 64);
    EXPECT_EQ(colour.Palette()[0].Red, first.Red);
}

TEST(AdjustTone, SelectionLimits24BitChanges) {
    TicBitmap image = test::Solid24(10, 10, RGBColor(100, 100, 100));
    image.SelectRectangle(2, 3, 4, 5);
    image.SetUseSelection(true);
    image.AdjustTone(100, true, true, true, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The edges of the selection are inclusive, which makes it 3 by 3 pixels.
            const bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 5;
            EXPECT_EQ(At(image, x, y), inside ? RGBColor(228, 228, 228) : RGBColor(100, 100, 100))
                << x << "," << y;
        }
}

TEST(Invert, TwiceIsIdentityAtEveryDepthAndOnceSwapsTwoColours) {
    // A width of 13 does not fill whole bytes at 1 or 4 bits per pixel, so rows with a partly used
    // last byte are covered.
    for (int bpp : {1, 4, 8, 24}) {
        TicBitmap image = test::Random(13, 7, bpp, 7);
        TicBitmap original;
        original.Assign(image);
        image.Invert();
        // Without this check an Invert that does nothing would pass the identity test below.
        EXPECT_FALSE(test::SamePixels(image, original)) << bpp;
        image.Invert();
        EXPECT_TRUE(test::SamePixels(image, original)) << bpp;
    }
    TicBitmap bw;
    bw.SetSize(11, 2, 1);
    // Column 10 lies in the second byte of its row, away from the zero pixels checked at the
    // start.
    bw.SetPixelIndex(10, 1, 1);
    bw.Invert();
    EXPECT_EQ(bw.PixelIndex(10, 1), 0);
    EXPECT_EQ(bw.PixelIndex(0, 0), 1);
    TicBitmap c = test::Solid24(2, 2, RGBColor(0, 100, 255));
    c.Invert();
    // Each component becomes 255 minus itself, so 100 turns into 155.
    EXPECT_EQ(At(c, 1, 1), RGBColor(255, 155, 0));
}

}  // namespace
}  // namespace pixmoor::imagebox
