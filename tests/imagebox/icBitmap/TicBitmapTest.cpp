/*
 * Pins down the bitmap class and its TBitmap storage: row layout, size limits, resolution, format
 * detection, colour conversion, copying, file information and exchange with QImage. The usual path
 * is SetSize, then pixels or a palette, then DetectColorFormat, which derives the declared format
 * from depth and palette; SetColorFormat converts from there. Results are checked as stored
 * indices and as colours, because a conversion may keep one and change the other.
 */
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icErrors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace pixmoor::imagebox {
namespace {

// A 24-bit image whose pixels are given row by row as colours.
TicBitmap Make24(int width, int height, const std::vector<TColor>& pixels) {
    // The vector must hold at least width * height entries, since its index operator does not
    // check the range.
    TicBitmap image;
    image.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelColor(x, y, pixels[std::size_t(y * width + x)]);
    // Declares the image as cf24bit, so that a later SetColorFormat starts from a known format.
    image.DetectColorFormat();
    return image;
}

TEST(TicBitmapTest, FreshImageIsEmpty) {
    TicBitmap image;
    EXPECT_EQ(image.ColorFormat(), cfNone);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    // An empty image still has a white background colour and UTF-8 conversion of Exif text
    // switched on; the other values start at zero, false or none.
    EXPECT_EQ(image.BGColor(), 0xFFFFFFu);
    EXPECT_FALSE(image.Transparent());
    EXPECT_EQ(image.XPelsPerMeter(), 0);
    EXPECT_EQ(image.XDPI(), 0);
    EXPECT_FALSE(image.FileInfo().HasFileInfo());
    EXPECT_TRUE(image.Exif().IsEmpty());
    EXPECT_TRUE(image.Exif().ExifConvertUTF8());
    EXPECT_FALSE(image.HasICCProfile());
    EXPECT_EQ(image.Compression(), cmNone);
}

TEST(TicBitmapTest, RowsArePaddedToFourBytesAndContiguous) {
    struct Case {
        int width, bits;
        std::size_t stride;
    };
    // A row takes width * bits, rounded up to whole groups of 32 bits. 33 pixels of 1 bit need two
    // groups, so 8 bytes; 3 pixels of 24 bits are 72 bits, so three groups and 12 bytes.
    for (const Case& c : {Case{1, 1, 4}, Case{33, 1, 8}, Case{9, 4, 8}, Case{5, 8, 8},
                          Case{3, 24, 12}, Case{1, 24, 4}, Case{3, 16, 8}, Case{2, 32, 8}}) {
        TBitmap b;
        b.SetSize(c.width, 3, c.bits);
        EXPECT_EQ(b.BytesPerLine(), c.stride) << c.width << " x " << c.bits;
        // Row 2 lies exactly two strides after row 0, so rows are stored top down with no gaps
        // between them.
        EXPECT_EQ(b.ScanLine(2) - b.ScanLine(0), std::ptrdiff_t(2 * c.stride));
        EXPECT_EQ(b.ImageSize(), 3 * c.stride);
        // The whole buffer must be zero after SetSize, padding included.
        for (std::size_t i = 0; i < b.ImageSize(); ++i)
            ASSERT_EQ(b.Bits()[i], 0);
        EXPECT_EQ(int(b.Palette().size()), TBitmap::PaletteSizeFor(c.bits));
    }
}

TEST(TicBitmapTest, PackedPixelsFollowTheBitOrder) {
    TBitmap b;
    b.SetSize(10, 1, 1);
    b.SetPixelIndex(0, 0, 1);
    b.SetPixelIndex(9, 0, 1);
    // The leftmost pixel sits in the highest bit. Pixel 9 is the second pixel of byte 1, which
    // gives 0x40.
    EXPECT_EQ(b.ScanLine(0)[0], 0x80);
    EXPECT_EQ(b.ScanLine(0)[1], 0x40);
    TBitmap n;
    n.SetSize(3, 1, 4);
    n.SetPixelIndex(0, 0, 0xA);
    n.SetPixelIndex(1, 0, 0x5);
    n.SetPixelIndex(2, 0, 0xC);
    // With 4 bits the left pixel takes the high half of the byte: 0xA and 0x5 make 0xA5. The third
    // pixel starts a new byte and leaves its low half zero.
    EXPECT_EQ(n.ScanLine(0)[0], 0xA5);
    EXPECT_EQ(n.ScanLine(0)[1], 0xC0);
    EXPECT_EQ(n.PixelIndex(2, 0), 0xC);
}

TEST(TicBitmapTest, AbsurdSizesAreRefusedBeforeAllocating) {
    TicBitmap image;
    image.SetSize(4, 4, 24);
    // 65536 * 16385 is just above 2^30 pixels and is refused, while 32768 * 32768, exactly 2^30,
    // passes the check at the end. A negative side and a depth of 7 bits are refused too.
    EXPECT_THROW(image.SetSize(1 << 16, (1 << 14) + 1, 24), EInvalidGraphic);
    EXPECT_THROW(image.SetSize(-1, 5, 8), EInvalidGraphic);
    EXPECT_THROW(image.SetSize(5, 5, 7), EInvalidGraphic);
    EXPECT_EQ(image.Width(), 4);  // unchanged by the refusals
    EXPECT_EQ(image.BitsPerPixel(), 24);
    // The check is called on its own, so the largest accepted size can be tested without resizing
    // an image to about 3 GB.
    EXPECT_NO_THROW(TBitmap::CheckSize(1 << 15, 1 << 15, 24));
}

TEST(TicBitmapTest, ResolutionConvertsBetweenDpiAndPelsPerMeter) {
    struct Case {
        int dpi;
        std::int32_t pels;
    };
    // One inch is 0.0254 m, so 72 dpi is 72 / 0.0254 = 2834.6, rounded to 2835. Rounding must go
    // to the nearest value both ways: 1 dpi is stored as 39, and 39 * 0.0254 = 0.99 has to come
    // back as 1.
    for (const Case& c :
         {Case{72, 2835}, Case{300, 11811}, Case{96, 3780}, Case{0, 0}, Case{1, 39}}) {
        TicBitmap image;
        image.SetXDPI(c.dpi);
        image.SetYDPI(c.dpi);
        EXPECT_EQ(image.XPelsPerMeter(), c.pels) << c.dpi;
        EXPECT_EQ(image.YPelsPerMeter(), c.pels) << c.dpi;
        EXPECT_EQ(image.XDPI(), c.dpi);
        EXPECT_EQ(image.YDPI(), c.dpi);
    }
    // Large stored values do not overflow the conversion.
    EXPECT_EQ(TicBitmap::DPIFromPelsPerMeter(2147483647), 54546085);
}

TEST(TicBitmapTest, SettingDpiRewritesOnlyResolutionAttributesThatHaveAValue) {
    TicBitmap image;
    image.Exif().AppendLine("Make", "Canon");
    image.Exif().AppendLine("XResolution", "180/1");
    image.Exif().AppendLine("ResolutionUnit", "3");
    // There is no YResolution entry yet, so this call must not add one; the count of 3 below
    // confirms it.
    image.SetYDPI(200);
    image.SetXDPI(300);
    EXPECT_EQ(image.Exif().ValueByName("XResolution"), "300/1");
    // In Exif, unit 3 means centimetres and 2 means inches. The unit has to change along with the
    // value, or 300 would be read as dots per centimetre.
    EXPECT_EQ(image.Exif().ValueByName("ResolutionUnit"), "2");
    EXPECT_EQ(image.Exif().IndexOfName("YResolution"), -1);
    EXPECT_EQ(image.Exif().Count(), 3);

    image.Exif().AppendLine("YResolution", "1/1");
    image.SetYDPI(150);
    // Setting the vertical value leaves the horizontal entry as it was.
    EXPECT_EQ(image.Exif().ValueByName("XResolution"), "300/1");
    EXPECT_EQ(image.Exif().ValueByName("YResolution"), "150/1");

    TicBitmap plain;
    plain.SetXDPI(72);
    EXPECT_TRUE(plain.Exif().IsEmpty());
}

TEST(TicBitmapTest, DetectionFollowsDepthAndPalette) {
    TicBitmap image;
    image.SetSize(2, 2, 8);
    image.DetectColorFormat();
    // SetSize supplies a grey ramp as palette, so a fresh 8-bit image counts as greyscale.
    // Changing the single entry 7 below is enough to make it a colour image.
    EXPECT_EQ(image.ColorFormat(), cf256Grayscale);
    TPalette p = GreyPalette(256);
    p[7] = {1, 2, 3};
    image.SetPalette(p);
    image.DetectColorFormat();
    EXPECT_EQ(image.ColorFormat(), cf256Color);

    image.SetSize(2, 2, 4);
    image.DetectColorFormat();
    EXPECT_EQ(image.ColorFormat(), cf16Grayscale);

    image.SetSize(2, 2, 1);
    // Two colours other than black and white give cfMono, not cfMonoBW.
    image.SetPalette({{0, 0, 255}, {255, 255, 255}});
    image.DetectColorFormat();
    EXPECT_EQ(image.ColorFormat(), cfMono);

    // These depths can be stored, but no declared format belongs to them, so detection yields
    // cfNone.
    for (int bits : {16, 32}) {
        image.SetSize(2, 2, bits);
        image.DetectColorFormat();
        EXPECT_EQ(image.ColorFormat(), cfNone) << bits;
    }
    image.SetSize(2, 2, 24);
    image.DetectColorFormat();
    EXPECT_EQ(image.ColorFormat(), cf24bit);
    EXPECT_TRUE(image.Palette().empty());
}

TEST(TicBitmapTest, WhiteThenBlackMonoIsNormalisedWithoutChangingItsLook) {
    TicBitmap image;
    image.SetSize(11, 2, 1);
    // White comes first here, the reverse of the normal order. Detection puts black at index 0 and
    // flips the pixel bits to match, so each pixel keeps its colour.
    image.SetPalette({{255, 255, 255}, {0, 0, 0}});
    image.SetPixelIndex(3, 0, 1);   // black
    image.SetPixelIndex(10, 1, 1);  // black, in the last partial byte
    // The colours are taken before detection, because detection rewrites both palette and pixels.
    std::vector<TColor> before;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 11; ++x)
            before.push_back(image.PixelColor(x, y));
    image.DetectColorFormat();
    EXPECT_EQ(image.ColorFormat(), cfMonoBW);
    EXPECT_EQ(image.Palette()[0], (TPaletteEntry{0, 0, 0}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(image.PixelColor(x, y), before[std::size_t(y * 11 + x)]) << x << "," << y;
    // Row 1 uses 11 - 8 = 3 bits of its second byte; the mask 0x1F covers the other 5. Flipping
    // whole bytes would set them.
    EXPECT_EQ(image.ScanLine(1)[1] & 0x1F, 0);  // padding bits stay untouched
}

TEST(TicBitmapTest, ColorFormatConversionCases) {
    // Grey: (10 + 20 + 31 + 1) div 3 = 20.
    TicBitmap grey = Make24(1, 1, {RGBColor(10, 20, 31)});
    grey.SetColorFormat(cf256Grayscale);
    EXPECT_EQ(grey.ColorFormat(), cf256Grayscale);
    EXPECT_EQ(grey.BitsPerPixel(), 8);
    // In the grey palette entry k is the colour (k, k, k), so the index is the grey value itself.
    EXPECT_EQ(grey.PixelIndex(0, 0), 20);
    EXPECT_EQ(grey.Palette()[20], (TPaletteEntry{20, 20, 20}));

    // Threshold: a sum of 381 is black, 382 white.
    TicBitmap bw = Make24(2, 1, {RGBColor(127, 127, 127), RGBColor(128, 127, 127)});
    bw.SetColorFormat(cfMonoBW);
    EXPECT_EQ(bw.PixelIndex(0, 0), 0);
    EXPECT_EQ(bw.PixelIndex(1, 0), 1);
    EXPECT_EQ(bw.Palette()[1], (TPaletteEntry{255, 255, 255}));

    // cfMono: entry k is the mean colour of the pixels that got k; an unused index is white.
    TicBitmap red = Make24(2, 1, {RGBColor(255, 0, 0), RGBColor(255, 0, 0)});
    // Pure red has the sum 255, which is on the dark side, so both pixels get index 0. Index 1 has
    // no pixels to average and falls back to white.
    red.SetColorFormat(cfMono);
    EXPECT_EQ(red.Palette()[0], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(red.Palette()[1], (TPaletteEntry{255, 255, 255}));
    TicBitmap mean =
        Make24(3, 1, {RGBColor(200, 200, 200), RGBColor(255, 255, 250), RGBColor(0, 0, 1)});
    // The first two pixels share index 1 and are averaged per channel, rounding down: blue is (200
    // + 250 + 1) / 2 = 225. The third is alone at index 0 and keeps its exact colour.
    mean.SetColorFormat(cfMono);
    EXPECT_EQ(mean.Palette()[1], (TPaletteEntry{228, 228, 225}));  // (200 + 255 + 1) div 2 ...
    EXPECT_EQ(mean.Palette()[0], (TPaletteEntry{0, 0, 1}));

    // 16 greys: 16i for i < 15, then white; (200, 200, 200) lies between 192 and 208, the
    // lower index wins the tie.
    TicBitmap g16 =
        Make24(3, 1, {RGBColor(200, 200, 200), RGBColor(250, 250, 250), RGBColor(0, 0, 40)});
    g16.SetColorFormat(cf16Grayscale);
    EXPECT_EQ(g16.BitsPerPixel(), 4);
    EXPECT_EQ(g16.Palette()[14], (TPaletteEntry{224, 224, 224}));
    EXPECT_EQ(g16.Palette()[15], (TPaletteEntry{255, 255, 255}));
    EXPECT_EQ(g16.PixelIndex(0, 0), 12);
    // Entry 15 is 255 instead of 240, so 250 is 5 away from it and 26 away from entry 14.
    EXPECT_EQ(g16.PixelIndex(1, 0), 15);
    // Grey 16 has the sum 48, which is 8 away from 40, while black is 40 away.
    EXPECT_EQ(g16.PixelIndex(2, 0), 1);  // sum 40: nearest grey 16

    // Back to 24 bits keeps the colours of a palette image.
    TicBitmap wide = Make24(2, 1, {RGBColor(10, 20, 31), RGBColor(255, 0, 0)});
    wide.SetColorFormat(cf256Grayscale);
    wide.SetColorFormat(cf24bit);
    // The colour was lost in the step to grey; going back to 24 bits only writes out the palette
    // colour of index 20.
    EXPECT_EQ(wide.PixelColor(0, 0), RGBColor(20, 20, 20));
    EXPECT_EQ(wide.ColorFormat(), cf24bit);

    // cfNone and the current format change nothing.
    TicBitmap same = Make24(1, 1, {RGBColor(1, 2, 3)});
    same.SetColorFormat(cfNone);
    same.SetColorFormat(cf24bit);
    // A number cast to the enum is ignored in the same way and must not disturb the image.
    same.SetColorFormat(TxColorFormat(200));
    EXPECT_EQ(same.ColorFormat(), cf24bit);
    EXPECT_EQ(same.PixelColor(0, 0), RGBColor(1, 2, 3));
}

TEST(TicBitmapTest, FormatOnlyChangesKeepPixelsAndPalette) {
    TicBitmap image;
    image.SetSize(9, 1, 8);
    image.SetPixelIndex(4, 0, 77);
    image.DetectColorFormat();
    // The depth stays at 8 bits, so only the declared format changes: index 77 and the grey
    // palette are left alone, with no new quantizing.
    image.SetColorFormat(cf256Color);
    EXPECT_EQ(image.ColorFormat(), cf256Color);
    EXPECT_EQ(image.PixelIndex(4, 0), 77);
    EXPECT_EQ(image.Palette(), GreyPalette(256));

    TicBitmap mono;
    mono.SetSize(9, 1, 1);
    // Pixel 8 is the first one in the second byte, so the test looks past the first byte of the
    // row.
    mono.SetPixelIndex(8, 0, 1);
    mono.DetectColorFormat();
    mono.SetColorFormat(cfMono);
    EXPECT_EQ(mono.ColorFormat(), cfMono);
    EXPECT_EQ(mono.Palette(), GreyPalette(2));

    mono.SetPalette({{255, 0, 0}, {0, 0, 255}});
    mono.SetColorFormat(cfMonoBW);
    // The stored bits are kept and only the palette is reset. Blue has the sum 255 and would turn
    // black under the threshold used for 24-bit images, but index 1 stays 1 and now shows white.
    EXPECT_EQ(mono.PixelIndex(8, 0), 1);
    EXPECT_EQ(mono.PixelIndex(0, 0), 0);
    EXPECT_EQ(mono.Palette(), GreyPalette(2));
}

TEST(TicBitmapTest, MonoWidensTo16ColorsKeepingItsColours) {
    TicBitmap white;
    white.SetSize(5, 2, 1);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y)
            white.SetPixelIndex(x, y, 1);
    white.DetectColorFormat();
    // Index 1 means white in the old palette and must still mean white in the new one; copying the
    // bits next to a standard 16-colour palette could change the look.
    white.SetColorFormat(cf16Color);
    EXPECT_EQ(white.BitsPerPixel(), 4);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(white.PixelColor(x, 1), RGBColor(255, 255, 255));

    TicBitmap twoColours;
    twoColours.SetSize(3, 1, 1);
    // Neither colour is black or white, so the test fails if the widening assumes a black and
    // white source instead of reading its palette.
    twoColours.SetPalette({{200, 0, 0}, {0, 90, 0}});
    twoColours.SetPixelIndex(1, 0, 1);
    twoColours.DetectColorFormat();
    twoColours.SetColorFormat(cf16Color);
    EXPECT_EQ(twoColours.PixelColor(0, 0), RGBColor(200, 0, 0));
    EXPECT_EQ(twoColours.PixelColor(1, 0), RGBColor(0, 90, 0));
}

TEST(TicBitmapTest, QuantizingFewColoursIsExact) {
    // 200 distinct colours fit a 256-colour palette: every pixel keeps its exact colour.
    std::mt19937 random(7);
    std::vector<TColor> colours;
    // Should a random colour occur twice, there are just fewer distinct ones, still within 256.
    for (int i = 0; i < 200; ++i)
        colours.push_back(random() & 0xFFFFFF);
    std::vector<TColor> pixels;
    for (int i = 0; i < 40 * 30; ++i)
        pixels.push_back(colours[random() % colours.size()]);
    TicBitmap image = Make24(40, 30, pixels);
    image.SetColorFormat(cf256Color);
    EXPECT_EQ(image.BitsPerPixel(), 8);
    EXPECT_EQ(image.ColorFormat(), cf256Color);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(image.PixelColor(x, y), pixels[std::size_t(y * 40 + x)]);

    // Sixteen distinct colours survive the 16-colour conversion.
    std::vector<TColor> sixteen;
    // The largest values are 15 * 16 + 3 = 243, 255 and 120, so nothing wraps in 8 bits, and the
    // red values alone keep the sixteen colours apart.
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(
            RGBColor(std::uint8_t(i * 16 + 3), std::uint8_t(255 - i * 16), std::uint8_t(i * 8)));
    TicBitmap small = Make24(16, 1, sixteen);
    small.SetColorFormat(cf16Color);
    EXPECT_EQ(small.BitsPerPixel(), 4);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(small.PixelColor(x, 0), sixteen[std::size_t(x)]);
}

TEST(TicBitmapTest, QuantizingAPhotoKeepsColoursClose) {
    // A smooth colour field has far more than 256 colours; the palette must follow it.
    const int w = 128, h = 96;
    // Red follows the column and green the row, each without repeats, so all 128 * 96 = 12288
    // pixels have different colours.
    std::vector<TColor> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(RGBColor(std::uint8_t(x * 2), std::uint8_t(y * 255 / h),
                                      std::uint8_t((x + y) & 0xFF)));
    // The limit is the mean difference per channel on the scale of 0 to 255. It is wider for 16
    // colours, as each entry must stand for far more of the field.
    for (auto [format, limit] : {std::pair{cf256Color, 12.0}, std::pair{cf16Color, 40.0}}) {
        TicBitmap image = Make24(w, h, pixels);
        image.SetColorFormat(format);
        double error = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TColor a = image.PixelColor(x, y), b = pixels[std::size_t(y * w + x)];
                error += std::abs(ColorRed(a) - ColorRed(b)) +
                         std::abs(ColorGreen(a) - ColorGreen(b)) +
                         std::abs(ColorBlue(a) - ColorBlue(b));
            }
        // The sum runs over three channels of each pixel, hence the division by w * h * 3.
        EXPECT_LT(error / (w * h * 3), limit) << format;
    }
}

TEST(TicBitmapTest, MapToPaletteGivesExactColoursTheirFirstIndex) {
    TicBitmap source = Make24(3, 1, {RGBColor(9, 9, 9), RGBColor(1, 2, 3), RGBColor(50, 50, 50)});
    TicBitmap target;
    target.SetSize(3, 1, 8);
    // The value 200 lies outside the ten entries offered below, so a pixel that was never written
    // can be told from a mapped one.
    for (int x = 0; x < 3; ++x)
        target.SetPixelIndex(x, 0, 200);
    TPalette palette(256);
    palette[4] = {1, 2, 3};
    palette[5] = {1, 2, 3};
    palette[6] = {9, 9, 9};
    palette[250] = {50, 50, 50};
    target.MapToPalette(source, palette, 10);  // entry 250 lies beyond the count
    // Two entries hold (1, 2, 3) and the lower index, 4, is the one used. (50, 50, 50) has no
    // equal among the first ten entries; it is left at 200, not given the nearest colour.
    EXPECT_EQ(target.PixelIndex(0, 0), 6);
    EXPECT_EQ(target.PixelIndex(1, 0), 4);
    EXPECT_EQ(target.PixelIndex(2, 0), 200);

    TicBitmap other;
    other.SetSize(3, 1, 1);
    other.MapToPalette(source, palette, 256);  // 24 -> 1 bit is not a mapped pair
    EXPECT_EQ(other.PixelIndex(0, 0), 0);
}

TEST(TicBitmapTest, CopyPaletteFromNeedsAPaletteFormatOfTheSameDepth) {
    TicBitmap image;
    image.SetSize(2, 2, 4);
    // Detection is needed first, as the copy depends on the declared format and not on the depth
    // alone.
    image.DetectColorFormat();
    TBitmap other;
    other.SetSize(1, 1, 4);
    TPalette p(16, {9, 8, 7});
    other.SetPalette(p);
    EXPECT_TRUE(image.CopyPaletteFrom(other));
    EXPECT_EQ(image.Palette(), p);
    TBitmap eight;
    eight.SetSize(1, 1, 8);
    EXPECT_FALSE(image.CopyPaletteFrom(eight));
    // A 24-bit image has no palette to replace, so the copy is refused.
    TicBitmap rgb = Make24(1, 1, {0});
    EXPECT_FALSE(rgb.CopyPaletteFrom(other));
}

TEST(TicBitmapTest, AssignCopiesRecordsByValueButNeverTheMask) {
    TicBitmap source;
    source.SetSize(4, 3, 1);
    source.SetPixelIndex(2, 1, 1);
    source.DetectColorFormat();
    // Detecting again would give cfMonoBW for these colours, so the check for cfMono on the copy
    // shows that the declared format itself is carried over.
    source.SetColorFormat(cfMono);  // declared cfMono although black and white
    source.SetTransparent(true);
    source.SetBGColor(RGBColor(1, 2, 3));
    source.SetXDPI(300);
    source.SetWasCMYK(true);
    source.SetCompression(cmPackBits);
    source.SetProgressiveJPEG(true);
    source.SetJPEGApproxQuality(85);
    source.SetJPEGApproxQualityError(1.5);
    source.SetKeepICCProfile(true);
    source.SetICCProfile("profile");
    source.FFO_ListAdd(TFileInfo::Keywords, "sea");
    source.Exif().AppendLine("Make", "Canon");
    // The mask has 4 * 3 = 12 entries, one for each pixel. It is filled so that an empty mask in
    // the copy proves it was left out.
    source.SelMask().assign(12, 1);
    source.SetSelKind(1);

    TicBitmap copy;
    copy.Assign(source);
    EXPECT_EQ(copy.ColorFormat(), cfMono);
    EXPECT_EQ(copy.PixelIndex(2, 1), 1);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.BGColor(), RGBColor(1, 2, 3));
    EXPECT_EQ(copy.XDPI(), 300);
    EXPECT_TRUE(copy.WasCMYK());
    EXPECT_EQ(copy.Compression(), cmPackBits);
    EXPECT_TRUE(copy.ProgressiveJPEG());
    EXPECT_EQ(copy.JPEGApproxQuality(), 85);
    EXPECT_EQ(copy.JPEGApproxQualityError(), 1.5);
    EXPECT_TRUE(copy.KeepICCProfile());
    EXPECT_EQ(copy.ICCProfile(), "profile");
    EXPECT_EQ(copy.FileInfo(), source.FileInfo());
    EXPECT_EQ(copy.Exif(), source.Exif());
    EXPECT_TRUE(copy.SelMask().empty());
    EXPECT_EQ(copy.SelKind(), 0);

    // Changing text, Exif and pixels in the copy must not show in the source, so neither may write
    // to data the other still uses.
    copy.FFO_ListPut(TFileInfo::Keywords, 0, "lake");
    copy.Exif().Clear();
    copy.SetPixelIndex(0, 0, 1);
    EXPECT_EQ(source.FFO_ListGet(TFileInfo::Keywords, 0), "sea");
    EXPECT_EQ(source.Exif().Count(), 1);
    EXPECT_EQ(source.PixelIndex(0, 0), 0);
}

TEST(TicBitmapTest, FileInfoListAccessRules) {
    TicBitmap image;
    // Adding returns the index of the new item and marks the record as present.
    EXPECT_EQ(image.FFO_ListAdd(TFileInfo::Keywords, "a"), 0);
    EXPECT_TRUE(image.FileInfo().HasFileInfo());
    EXPECT_EQ(image.FFO_ListAdd(TFileInfo::Keywords, "b"), 1);
    image.FFO_ListAdd(TFileInfo::Keywords, "c");

    // The flag is cleared by hand here and again further down, so that the checks show which calls
    // set it.
    image.FileInfo().SetHasFileInfo(false);
    // An index past the end is ignored by put and delete and reads as empty text; a negative index
    // throws EListError instead.
    image.FFO_ListPut(TFileInfo::Keywords, 5, "x");  // beyond the count: nothing
    image.FFO_ListDelete(TFileInfo::Keywords, 3);
    EXPECT_EQ(image.FFO_ListCount(TFileInfo::Keywords), 3);
    EXPECT_EQ(image.FFO_ListGet(TFileInfo::Keywords, 3), "");
    image.FFO_ListPut(TFileInfo::Keywords, 1, "B");
    image.FFO_ListDelete(TFileInfo::Keywords, 0);
    EXPECT_FALSE(image.FileInfo().HasFileInfo());  // put and delete leave the flag
    // Put changed "b" to "B" at index 1, then delete removed "a" at index 0, which moved the rest
    // down by one.
    EXPECT_EQ(image.FileInfo().List(TFileInfo::Keywords), (QList<QByteArray>{"B", "c"}));

    EXPECT_THROW(image.FFO_ListGet(TFileInfo::Keywords, -1), EListError);
    EXPECT_THROW(image.FFO_ListPut(TFileInfo::Keywords, -1, "x"), EListError);
    EXPECT_THROW(image.FFO_ListDelete(TFileInfo::Keywords, -1), EListError);
    // Insert is stricter than put: with two items, index 2 appends but 3 throws. The failed call
    // must not set the flag.
    EXPECT_THROW(image.FFO_ListInsert(TFileInfo::Keywords, 3, "x"), EListError);
    EXPECT_FALSE(image.FileInfo().HasFileInfo());
    image.FFO_ListInsert(TFileInfo::Keywords, 2, "end");  // at the count: appends
    EXPECT_TRUE(image.FileInfo().HasFileInfo());
    EXPECT_EQ(image.FFO_ListGet(TFileInfo::Keywords, 2), "end");

    image.FileInfo().SetHasFileInfo(false);
    // Clearing does not set the flag, just like put and delete.
    image.FFO_ListClear(TFileInfo::Keywords);
    EXPECT_FALSE(image.FileInfo().HasFileInfo());
    EXPECT_EQ(image.FFO_ListCount(TFileInfo::SupplementalCategories), 0);

    image.FFO_SetText(TFileInfo::Caption, "");
    EXPECT_TRUE(image.FileInfo().HasFileInfo());  // even an empty text marks the record
}

TEST(TicBitmapTest, QImageExchangeKeepsPixelsAndPalette) {
    TicBitmap image =
        Make24(3, 2, {RGBColor(1, 2, 3), RGBColor(250, 0, 9), 0, 0, 0, RGBColor(7, 7, 7)});
    image.SetXDPI(300);
    TicBitmap back;
    back.Assign(image.ToQImage());
    back.DetectColorFormat();
    EXPECT_EQ(back.BitsPerPixel(), 32);  // RGB32 comes in as 32 bits
    EXPECT_EQ(back.PixelColor(1, 0), RGBColor(250, 0, 9));
    // The resolution travels with the QImage, which also stores it in dots per metre.
    EXPECT_EQ(back.XPelsPerMeter(), image.XPelsPerMeter());

    image.SetColorFormat(cf16Color);
    back.Assign(image.ToQImage());
    back.DetectColorFormat();
    // QImage has no 4-bit format, so the 16-colour image goes out and comes back with 8 bits per
    // pixel. Its four distinct colours fit the palette, so they stay exact.
    EXPECT_EQ(back.BitsPerPixel(), 8);
    EXPECT_EQ(back.PixelColor(2, 1), RGBColor(7, 7, 7));

    // This format keeps the first pixel in the lowest bit, while TBitmap keeps it in the highest,
    // so the bits of each byte must be reversed on the way in.
    QImage mono(9, 1, QImage::Format_MonoLSB);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);  // sets the padding bits as well
    // Pixel 7 is the highest bit of the source byte. Without the reversal pixel 0 would read as
    // cleared instead.
    mono.setPixel(7, 0, 0);
    back.Assign(mono);
    EXPECT_EQ(back.BitsPerPixel(), 1);
    EXPECT_EQ(back.PixelIndex(8, 0), 1);
    EXPECT_EQ(back.PixelIndex(7, 0), 0);
    // Only pixel bits come over; the padding stays zero.
    EXPECT_EQ(back.ScanLine(0)[1], 0x80);
    // Nine pixels need two bytes, and the row is padded to four; these two bytes are pure padding.
    EXPECT_EQ(back.ScanLine(0)[2], 0);
    EXPECT_EQ(back.ScanLine(0)[3], 0);
}

}  // namespace
}  // namespace pixmoor::imagebox
