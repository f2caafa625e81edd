/*
 * Checks the text-line helpers and the antialiased drawing routines by comparing pictures before
 * and after a call. Most antialiasing tests keep an untouched original, draw on a copy and use
 * Changed to get the box of altered pixels, which must lie inside the area the routine may touch.
 * Noise backgrounds make smoothing or repainting visible where a plain one could hide it. The text
 * tests measure lines with the same canvas and font that draw them, so they do not depend on the
 * metrics of a particular font.
 */
#include "imagebox/zmImageProcs/zmImageProcs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pixmoor::imagebox::zmImageProcs {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);

TicBitmap White24(int w, int h) {
    TicBitmap image;
    image.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        std::memset(image.ScanLine(y), 255, std::size_t(w) * 3);
    image.DetectColorFormat();
    return image;
}

TicBitmap Noise24(int w, int h) {
    TicBitmap image;
    image.SetSize(w, h, 24);
    // A fixed seed gives the same picture on every call, so failures repeat.
    std::uint32_t seed = 5;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) {
            seed = seed * 1664525u + 1013904223u;
            image.ScanLine(y)[i] = std::uint8_t(seed >> 24);
        }
    image.DetectColorFormat();
    return image;
}

// The bounding box of the pixels that differ between two images of one size.
QRect Changed(const TicBitmap& a, const TicBitmap& b) {
    // The box starts out null, and uniting a null QRect with a pixel gives just that pixel. Equal
    // images therefore return an empty box. The loops use the size of a for both images.
    QRect box;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelColor(x, y) != b.PixelColor(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(TextLines, Splitting) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    // A single break character at the end adds no line, but a pair there, \r\n or \n\r, leaves an
    // empty line after it. Inside the text \r\n counts as one break, while \n\n makes an empty
    // line between.
    const Case cases[] = {
        {"", {}},
        {"ab", {"ab"}},
        {"ab\n", {"ab"}},
        {"ab\r", {"ab"}},
        {"ab\r\n", {"ab", ""}},
        {"ab\n\r", {"ab", ""}},
        {"\r\n", {"", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\n", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextLines, MeasureAndRightJustifiedOrigins) {
    TicBitmap image = White24(300, 120);
    TzmCanvas canvas(image);
    canvas.Font.Height = -16;
    int w = -1, h = -1;
    // An empty text has no lines and leaves both results as they were, hence the -1 they start
    // with.
    MeasureTextLines(canvas, "", w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    MeasureTextLines(canvas, "A\r\n", w, h);
    // The closing \r\n adds an empty second line, which counts towards the height.
    EXPECT_EQ(h, 2 * canvas.TextHeight());

    // Opaque cells show where each line starts: line 1 ends where line 0 ends.
    canvas.Brush = {kRed, bsSolid};
    canvas.Pen.Color = 0;
    const QString text = "Wide first line\nshort";
    MeasureTextLines(canvas, text, w, h);
    TextOutLines(canvas, text, 20, jRight, 10);
    const int lh = canvas.TextHeight();
    const int shortExtent = canvas.TextExtent("short");
    // Ink here is anything not white, so the red cell behind the letters counts and the ends found
    // are those of the cell.
    auto isInk = [&](int x, int y) { return image.PixelColor(x, y) != 0xFFFFFF; };
    // The middle of the second line: the block starts at y = 10 and each line is lh high.
    const int row1 = 10 + lh + lh / 2;
    int first = -1, last = -1;
    for (int x = 0; x < 300; ++x)
        if (isInk(x, row1)) {
            if (first < 0)
                first = x;
            last = x;
        }
    // The block's left edge is x = 20 and its width w that of the widest line, so the short line
    // starts w - shortExtent further right.
    EXPECT_EQ(first, 20 + w - shortExtent);
    EXPECT_EQ(last, 20 + w - 1);
    EXPECT_TRUE(isInk(20, 10 + lh / 2));
    EXPECT_FALSE(isInk(20, row1));
}

TEST(Antialias, RectangleStaysInItsPatch) {
    for (int filter : {0, 1, 5, 6}) {
        const TicBitmap original = Noise24(40, 40);
        TicBitmap image;
        image.Assign(original);
        TzmCanvas canvas(image);
        canvas.Pen = {0, 1, psSolid, pmCopy};
        canvas.Brush = {kRed, bsSolid};
        AntialiasRectangle(10, 10, 20, 20, canvas, filter);
        const QRect changed = Changed(image, original);
        EXPECT_FALSE(changed.isEmpty());
        // The allowed patch covers 9..20 both ways, one pixel more on each side than the 10..19 of
        // a plain rectangle.
        EXPECT_TRUE(QRect(9, 9, 12, 12).contains(changed)) << filter;
        const TColor centre = image.PixelColor(15, 15);
        EXPECT_GT(ColorRed(centre), 200) << filter;
        EXPECT_LT(ColorGreen(centre), 60) << filter;
    }
}

TEST(Antialias, FiguresPastTheEdgeAndFarFromTheOrigin) {
    TicBitmap image = White24(60, 40);
    TzmCanvas canvas(image);
    canvas.Brush = {kRed, bsSolid};
    // The box is centred on (65, 45), outside the 60 x 40 image, yet the corner pixel (59, 39)
    // lies within the ellipse and must be painted.
    AntialiasEllipse(40, 20, 90, 70, canvas, 1);  // mostly outside
    AntialiasLine(-20, -20, 10, 10, canvas, 5);
    EXPECT_NE(image.PixelColor(59, 39), 0xFFFFFFu);

    // The polygon's work area is around its points: the image converts to 24 bits and far
    // pixels keep their values.
    TicBitmap grey;
    grey.SetSize(400, 300, 8);
    grey.SetPalette(GreyPalette(256));
    for (int y = 0; y < 300; ++y)
        std::memset(grey.ScanLine(y), 90, 400);
    grey.DetectColorFormat();
    TzmCanvas c2(grey);
    c2.Brush = {kRed, bsSolid};
    // The 2 is the index of the last point used, so {0, 0} is not part of the figure; counting it
    // would stretch the work area to the origin.
    AntialiasPolygon({{300, 200}, {380, 220}, {320, 290}, {0, 0}}, 2, c2, 5);
    // Blends of red and grey have no entry in a grey palette, so the image cannot stay at 8 bits.
    EXPECT_EQ(grey.BitsPerPixel(), 24);
    EXPECT_EQ(grey.PixelColor(100, 100), RGBColor(90, 90, 90));
    EXPECT_EQ(ColorRed(grey.PixelColor(330, 230)), 255);
    // A last index of -1 means no points; the call only has to return.
    AntialiasPolygon({}, -1, c2, 5);

    // A Bezier chain stays inside the hull of its points (widened by pen and filter).
    const TicBitmap before = White24(120, 80);
    TicBitmap curve;
    curve.Assign(before);
    TzmCanvas c3(curve);
    AntialiasPolyBezier({{20, 60}, {40, 0}, {80, 0}, {100, 60}}, 3, c3, 1);
    const QRect changed = Changed(curve, before);
    EXPECT_FALSE(changed.isEmpty());
    // The points span x 20..100 and y 0..60. The rectangle allows 18..102 and 0..62, two pixels
    // more at the sides and below; the top is already the image's edge.
    EXPECT_TRUE(QRect(20 - 2, 0, 80 + 5, 60 + 3).contains(changed));
    AntialiasPolyBezier({{20, 60}, {40, 0}, {80, 0}}, 2, c3, 1);  // not 1 + 3n points
    EXPECT_EQ(Changed(curve, before), changed);
}

TEST(Antialias, TransparentTextChangesOnlyItsInk) {
    const TicBitmap original = Noise24(200, 60);
    TicBitmap image;
    image.Assign(original);
    TzmCanvas canvas(image);
    canvas.Font.Height = -20;
    canvas.Pen.Color = RGBColor(0, 0, 255);
    canvas.Brush = {0xFFFFFF, bsClear};
    DrawTextAntialiased(canvas, 20, 10, jLeft, 1, "Hello");
    const QRect changed = Changed(image, original);
    ASSERT_FALSE(changed.isEmpty());
    // Inside the patch (m = 10 around the text) only; many pixels of the patch keep theirs.
    EXPECT_TRUE(QRect(10, 0, 200, 60).contains(changed));
    // A pixel counts as kept when its colour equals the original's. More than a third of the
    // changed box must be kept, which a repainted background would not allow.
    int kept = 0, total = 0;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x, ++total)
            kept += image.PixelColor(x, y) == original.PixelColor(x, y);
    EXPECT_GT(kept, total / 3);

    // An opaque text paints its cell in the brush colour; the margin around it stays.
    TicBitmap opaque = White24(200, 60);
    TzmCanvas c2(opaque);
    c2.Font.Height = -20;
    c2.Brush = {kRed, bsSolid};
    DrawTextAntialiased(c2, 20, 20, jLeft, 1, "Hi");
    // The text starts at (20, 20), so (21, 21) is just inside its cell, while (12, 12) lies in the
    // 10 pixel margin that is worked on but must come back white.
    EXPECT_EQ(opaque.PixelColor(21, 21), kRed);
    EXPECT_EQ(opaque.PixelColor(12, 12), 0xFFFFFFu);
}

}  // namespace
}  // namespace pixmoor::imagebox::zmImageProcs
