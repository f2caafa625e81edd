/*
 * Draws on small in-memory bitmaps through a TzmCanvas and checks the pixels that come out, mostly
 * by reading the bitmap itself. The canvas works directly on the image it is built from, so there
 * is nothing to copy back between drawing and checking. Expected values pin down exact edges:
 * which row or column a figure ends on, which point a line leaves out, where a dash stops. Tests
 * that set no pen rely on the default one, which draws black and one pixel wide. The noise images
 * serve the test that must restore a picture byte for byte.
 */
#include "imagebox/zmImageProcs/TzmCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace pixmoor::imagebox {
namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = RGBColor(255, 0, 0);

TicBitmap White24(int w, int h) {
    TicBitmap image;
    image.SetSize(w, h, 24);
    // Only the pixel bytes of each row are set, three per pixel; with all bytes 255 the channel
    // order does not matter.
    for (int y = 0; y < h; ++y)
        std::memset(image.ScanLine(y), 255, std::size_t(w) * 3);
    image.DetectColorFormat();
    return image;
}

TicBitmap Noise(int w, int h, int bpp) {
    TicBitmap image;
    image.SetSize(w, h, bpp);
    // The fixed seed makes every run draw on the same bytes. The top byte of each step is used
    // because the low bits of such a generator repeat after short cycles.
    std::uint32_t seed = 77;
    for (int y = 0; y < h; ++y)
        for (std::size_t i = 0; i < image.BytesPerLine(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            image.ScanLine(y)[i] = std::uint8_t(seed >> 24);
        }
    image.DetectColorFormat();
    return image;
}

bool SameBytes(const TBitmap& a, const TBitmap& b) {
    // The sizes are compared first, so memcmp stays within both buffers. Palettes are not
    // compared.
    return a.ImageSize() == b.ImageSize() && std::memcmp(a.Bits(), b.Bits(), a.ImageSize()) == 0;
}

// The run of pen-coloured pixels on a row, as "first..last".
std::string Columns(const TicBitmap& image, int y, TColor color) {
    // Only the two ends are kept, so gaps do not show: pixels at 3 and 7 alone give "3..7". A row
    // without the colour gives an empty string.
    int first = -1, last = -1;
    for (int x = 0; x < image.Width(); ++x)
        if (image.PixelColor(x, y) == color) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? "" : std::to_string(first) + ".." + std::to_string(last);
}

TEST(Canvas, RectangleExcludesRightAndBottomEdges) {
    TicBitmap image = White24(40, 40);
    TzmCanvas canvas(image);
    canvas.Brush = {kRed, bsSolid};
    canvas.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(Columns(image, 10, 0), "10..19");  // top edge
    EXPECT_EQ(Columns(image, 19, 0), "10..19");  // bottom edge at y2 - 1
    EXPECT_EQ(Columns(image, 20, 0), "");
    EXPECT_EQ(Columns(image, 15, kRed), "11..18");
    EXPECT_EQ(image.PixelColor(10, 15), 0u);
    EXPECT_EQ(image.PixelColor(19, 15), 0u);

    // Without a pen the fill is one pixel smaller each way.
    TicBitmap clear = White24(40, 40);
    TzmCanvas c2(clear);
    c2.Pen.Style = psClear;
    c2.Brush = {kRed, bsSolid};
    c2.Rectangle(10, 10, 20, 20);
    // The fill covers 10..18, nine pixels, where the outlined rectangle covers 10..19.
    EXPECT_EQ(Columns(clear, 10, kRed), "10..18");
    EXPECT_EQ(Columns(clear, 18, kRed), "10..18");
    EXPECT_EQ(Columns(clear, 19, kRed), "");
}

TEST(Canvas, LinesLeaveOutTheirLastPointAndEllipsesStayInTheBox) {
    TicBitmap image = White24(80, 80);
    TzmCanvas canvas(image);
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 0);
    EXPECT_EQ(Columns(image, 0, 0), "0..4");
    canvas.LineTo(5, 5);  // continues from (5, 0): that point is drawn now, (5, 5) is not
    EXPECT_EQ(image.PixelColor(5, 0), 0u);
    EXPECT_EQ(image.PixelColor(5, 5), kWhite);
    EXPECT_EQ(image.PixelColor(5, 4), 0u);

    canvas.Brush.Style = bsClear;
    // The box leaves out its right and bottom edges too: 40 to 61 covers 40..60, which is 21
    // pixels centred on 50.
    canvas.Ellipse(40, 40, 61, 61);  // CircleCR(50, 50, 10)
    EXPECT_EQ(Columns(image, 50, 0), "40..60");
    int top = -1, bottom = -1;
    for (int y = 0; y < 80; ++y)
        if (image.PixelColor(50, y) == 0 && y >= 30) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    EXPECT_EQ(top, 40);
    EXPECT_EQ(bottom, 60);
}

TEST(Canvas, PenModesCombinePenAndPixel) {
    // Between them the bits of 0xC3 and 0xA5 hold all four pairs of pen and pixel bit, so the
    // sixteen modes give sixteen different results; pmXor, for one, gives 0x66.
    const std::uint8_t p = 0xC3, d = 0xA5;
    struct Case {
        int mode;
        std::uint8_t out;
    };
    // The casts cut the int that ~ yields back to one byte. The last case is a mode outside the
    // named ones, which draws like pmCopy.
    const Case cases[] = {{pmBlack, 0},
                          {pmWhite, 255},
                          {pmNop, d},
                          {pmNot, std::uint8_t(~d)},
                          {pmCopy, p},
                          {pmNotCopy, std::uint8_t(~p)},
                          {pmMergePenNot, std::uint8_t(p | ~d)},
                          {pmMaskPenNot, std::uint8_t(p & ~d)},
                          {pmMergeNotPen, std::uint8_t(~p | d)},
                          {pmMaskNotPen, std::uint8_t(~p & d)},
                          {pmMerge, std::uint8_t(p | d)},
                          {pmNotMerge, std::uint8_t(~(p | d))},
                          {pmMask, std::uint8_t(p & d)},
                          {pmNotMask, std::uint8_t(~(p & d))},
                          {pmXor, std::uint8_t(p ^ d)},
                          {pmNotXor, std::uint8_t(~(p ^ d))},
                          {42, p}};
    for (const Case& c : cases) {
        TicBitmap image;
        image.SetSize(3, 1, 24);
        // Nine bytes are three pixels. The line to x = 2 paints pixels 0 and 1, and byte 6 belongs
        // to pixel 2.
        std::memset(image.ScanLine(0), d, 9);
        TzmCanvas canvas(image);
        canvas.Pen = {RGBColor(p, p, p), 1, psSolid, c.mode};
        canvas.MoveTo(0, 0);
        canvas.LineTo(2, 0);
        EXPECT_EQ(image.ScanLine(0)[0], c.out) << "mode " << c.mode;
        EXPECT_EQ(image.ScanLine(0)[6], d) << "the last point stays";
    }
}

TEST(Canvas, NotXorTwiceRestoresEveryFigure) {
    for (int bpp : {8, 24}) {
        const TicBitmap original = Noise(90, 70, bpp);
        TicBitmap image;
        image.Assign(original);
        TzmCanvas canvas(image);
        // Not-xor with the same value undoes itself: a black pen turns d into ~d, and the second
        // time back into d. Overlapping figures do no harm as long as both passes touch the same
        // pixels equally often.
        canvas.Pen = {0, 1, psDash, pmNotXor};
        canvas.Brush = {kWhite, bsSolid};
        auto draw = [&] {
            canvas.Rectangle(5, 5, 60, 40);
            canvas.Ellipse(10, 10, 80, 65);
            canvas.Polygon({{3, 3}, {70, 20}, {20, 60}, {50, 5}});
            canvas.Pie(0, 0, 50, 50, 50, 0, 0, 50);
            canvas.MoveTo(-10, 69);
            canvas.LineTo(100, 0);
            canvas.Pen.Width = 5;
            canvas.Chord(20, 20, 85, 66, 85, 20, 20, 66);
            // The width goes back to 1 so that the second pass starts with the same pen as the
            // first; otherwise its figures would differ and the picture would not be restored.
            canvas.Pen.Width = 1;
        };
        draw();
        // Without this check a canvas that draws nothing would pass.
        EXPECT_FALSE(SameBytes(image, original)) << bpp;
        draw();
        EXPECT_TRUE(SameBytes(image, original)) << bpp << " bits";
    }
}

TEST(Canvas, DashesAndTheirGaps) {
    TicBitmap image = White24(40, 2);
    TzmCanvas canvas(image);
    canvas.Pen = {0, 1, psDash, pmCopy};
    canvas.Brush = {kRed, bsSolid};  // an opaque background paints the gaps
    canvas.MoveTo(0, 0);
    canvas.LineTo(31, 0);
    // A dash is 18 pixels and a gap 6, so the gap is 18..23 and the next dash runs from 24 to 30,
    // the last point being left out.
    EXPECT_EQ(Columns(image, 0, kRed), "18..23");
    EXPECT_EQ(image.PixelColor(17, 0), 0u);
    EXPECT_EQ(image.PixelColor(24, 0), 0u);
    EXPECT_EQ(image.PixelColor(31, 0), kWhite);
    canvas.Brush.Style = bsClear;
    canvas.MoveTo(0, 1);
    canvas.LineTo(30, 1);
    EXPECT_EQ(Columns(image, 1, kRed), "");
    EXPECT_EQ(image.PixelColor(20, 1), kWhite);
}

TEST(Canvas, FloodFillSurfaceAndBorder) {
    TicBitmap image = White24(30, 30);
    TzmCanvas canvas(image);
    // The clear brush keeps the inside white, which the surface fill below needs as its target
    // colour.
    canvas.Brush = {kWhite, bsClear};
    canvas.Rectangle(5, 5, 15, 15);  // black frame 5..14
    canvas.Brush = {kRed, bsSolid};
    canvas.FloodFill(10, 10, kWhite, fsSurface);
    EXPECT_EQ(Columns(image, 10, kRed), "6..13");
    EXPECT_EQ(image.PixelColor(20, 20), kWhite);
    canvas.Brush = {RGBColor(0, 0, 255), bsSolid};
    // A border fill passes over every colour but the given one, so only the closed frame keeps it
    // off the red inside.
    canvas.FloodFill(20, 20, 0, fsBorder);  // everything outside the black frame
    EXPECT_EQ(image.PixelColor(0, 0), RGBColor(0, 0, 255));
    EXPECT_EQ(image.PixelColor(10, 10), kRed);
    // A brush of the area's own colour ends too.
    canvas.FloodFill(0, 0, RGBColor(0, 0, 255), fsSurface);
    EXPECT_EQ(image.PixelColor(29, 29), RGBColor(0, 0, 255));
}

TEST(Canvas, PixelsAndPaletteImages) {
    TicBitmap image;
    image.SetSize(4, 4, 8);
    image.DetectColorFormat();  // grey ramp
    TzmCanvas canvas(image);
    canvas.SetPixel(1, 1, RGBColor(200, 200, 200));
    // In the grey ramp index and grey level are equal, so grey 200 is stored as index 200.
    EXPECT_EQ(image.PixelIndex(1, 1), 200);
    EXPECT_EQ(canvas.Pixel(1, 1), RGBColor(200, 200, 200));
    // The value for a point outside has its top byte set, which tells it from white, 0xFFFFFF.
    // Column 4 is the first one outside a width of 4.
    EXPECT_EQ(canvas.Pixel(-1, 0), TColor(0xFFFFFFFF));
    EXPECT_EQ(canvas.Pixel(4, 0), TColor(0xFFFFFFFF));
    canvas.SetPixel(9, 9, 0);  // outside: nothing
}

}  // namespace
}  // namespace pixmoor::imagebox
