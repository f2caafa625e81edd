// Layout, zoom, scroll positions and the zoomed picture, computed without a window.
#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImage/zmImageZoom.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// A control of the given size holding a new white image of the given size.
void Prepare(TzmImage& c, int controlW, int controlH, int imageW, int imageH) {
    // The size is set first, so that the layout made for the new image already works with the
    // final client area.
    c.SetClientSize(controlW, controlH);
    c.NewImage(imageW, imageH);
}

}  // namespace

TEST(ViewLayoutTest, LayoutCases) {
    // Zoom is in percent. Automatic zoom takes the smaller of the two ratios: 400 / 1000 gives 40,
    // although 400 / 500 would allow 80. The 200 x 100 image already fits and stays at 100 instead
    // of being enlarged.
    const struct {
        const char* name;
        int cw, ch, iw, ih;
        bool autoZoom, showBars;
        double zoom;
        int zw, zh;
        // Enabled and visible are separate. With bars switched off, the image wider than the
        // control still has an enabled horizontal bar and can be scrolled, but no bar is shown.
        bool hEnabled, vEnabled, hVisible, vVisible;
        // The area that shows the picture. With both bars, 500 is wider than 400, so a bar of 16
        // leaves 490 - 16 = 474 of height. That is less than 480, so the second bar is needed too
        // and leaves 400 - 16 = 384 of width. Without bars 480 fits into 490.
        QRect paintBox;
    } cases[] = {
        {"large image fitted",
         400,
         400,
         1000,
         500,
         true,
         true,
         40,
         400,
         200,
         false,
         false,
         false,
         false,
         {0, 0, 400, 200}},
        {"small image kept",
         400,
         400,
         200,
         100,
         true,
         true,
         100,
         200,
         100,
         false,
         false,
         false,
         false,
         {0, 0, 200, 100}},
        {"tall image fitted",
         300,
         200,
         300,
         800,
         true,
         true,
         25,
         75,
         200,
         false,
         false,
         false,
         false,
         {0, 0, 75, 200}},
        {"wide needs both bars",
         400,
         490,
         500,
         480,
         false,
         true,
         100,
         500,
         480,
         true,
         true,
         true,
         true,
         {0, 0, 384, 474}},
        {"hidden bars take no room",
         400,
         490,
         500,
         480,
         false,
         false,
         100,
         500,
         480,
         true,
         false,
         false,
         false,
         {0, 0, 400, 480}},
        {"exact fit",
         300,
         200,
         300,
         200,
         false,
         true,
         100,
         300,
         200,
         false,
         false,
         false,
         false,
         {0, 0, 300, 200}},
        {"vertical only",
         400,
         300,
         100,
         600,
         false,
         true,
         100,
         100,
         600,
         false,
         true,
         false,
         true,
         {0, 0, 100, 300}},
    };
    for (const auto& t : cases) {
        TzmImage c;
        // Both switches come before the sizes, because they decide how the image is laid out when
        // it arrives.
        c.SetShowScrollBars(t.showBars);
        c.SetAutoZoom(t.autoZoom);
        Prepare(c, t.cw, t.ch, t.iw, t.ih);
        EXPECT_DOUBLE_EQ(c.Zoom(), t.zoom) << t.name;
        EXPECT_EQ(c.ZoomedWidth(), t.zw) << t.name;
        EXPECT_EQ(c.ZoomedHeight(), t.zh) << t.name;
        EXPECT_EQ(c.HasScrollBarHoriz(), t.hEnabled) << t.name;
        EXPECT_EQ(c.HasScrollBarVert(), t.vEnabled) << t.name;
        EXPECT_EQ(c.HorzBar().Visible, t.hVisible) << t.name;
        EXPECT_EQ(c.VertBar().Visible, t.vVisible) << t.name;
        EXPECT_EQ(c.PaintBox(), t.paintBox) << t.name;
    }
}

TEST(ViewLayoutTest, BarsSitBesideTheImageOrAtTheEdges) {
    TzmImage c;
    Prepare(c, 400, 490, 500, 480);
    const TzmScrollBar& h = c.HorzBar();
    const TzmScrollBar& v = c.VertBar();
    // The horizontal bar does not fit below the 480-pixel image: it sits at the bottom edge.
    EXPECT_EQ(QRect(h.Left, h.Top, h.Width, h.Height), QRect(0, 474, 384, 16));
    // The vertical bar starts where the picture ends, at 400 - 16 = 384, and stops above the
    // horizontal one, so the corner between them stays free.
    EXPECT_EQ(QRect(v.Left, v.Top, v.Width, v.Height), QRect(384, 0, 16, 474));
    EXPECT_EQ(c.ScrollBarHorizWidth(), 384);
    EXPECT_EQ(c.ScrollBarVertHeight(), 474);
    // Max is the zoomed length of the image and PageSize the part in view, so the largest position
    // is their difference, 500 - 384 = 116.
    EXPECT_EQ(h.Max, 500);
    EXPECT_EQ(h.PageSize, 384);
    EXPECT_EQ(v.Max, 480);

    // A short wide image: the bar stands right under it.
    Prepare(c, 300, 300, 600, 100);
    // The image is 100 high and leaves 200 below it, room enough for the bar. No height is lost,
    // so the vertical bar is not needed and the horizontal one spans all 300 pixels.
    EXPECT_EQ(c.HorzBar().Top, 100);
    EXPECT_EQ(c.HorzBar().Width, 300);
    EXPECT_FALSE(c.HasScrollBarVert());
    EXPECT_EQ(c.ScrollBarVertHeight(), 0);

    // A zero-size control counts as 1 x 1.
    c.SetClientSize(0, -5);
    EXPECT_EQ(c.ClientWidth(), 1);
    EXPECT_EQ(c.ClientHeight(), 1);

    c.Clear();
    EXPECT_FALSE(c.HasScrollBarHoriz());
    EXPECT_FALSE(c.HorzBar().Visible);
    EXPECT_EQ(c.ZoomedWidth(), 0);
}

TEST(ViewLayoutTest, ScrollPositionsStayInRangeAndReportEachChange) {
    TzmImage c;
    int scrolls = 0;
    c.OnScroll = [&] { ++scrolls; };
    // 800 is wider than 400, and the bar fits under the 300-pixel image, so just the horizontal
    // bar is enabled and the full width stays in view.
    Prepare(c, 400, 400, 800, 300);
    ASSERT_TRUE(c.HasScrollBarHoriz());
    EXPECT_EQ(c.HorzBar().Max, 800);
    EXPECT_EQ(c.HorzBar().PageSize, 400);
    // Limited to 800 - 400 = 400. OnScroll comes once for the move, not for the requested number.
    c.SetScrollBarHorizPos(10000);
    EXPECT_EQ(c.ScrollBarHorizPos(), 400);
    EXPECT_EQ(scrolls, 1);
    c.SetScrollBarHorizPos(-3);
    EXPECT_EQ(c.ScrollBarHorizPos(), 0);
    EXPECT_EQ(scrolls, 2);

    // A disabled bar ignores positions and reads 0.
    c.SetScrollBarVertPos(50);
    EXPECT_EQ(c.ScrollBarVertPos(), 0);
    EXPECT_EQ(scrolls, 2);

    // Every layout scrolls back to the top-left corner.
    c.SetScrollBarHorizPos(120);
    c.SetClientSize(401, 400);
    EXPECT_EQ(c.ScrollBarHorizPos(), 0);
}

TEST(ViewLayoutTest, PositionBeyondMaximumEndsAtMaximumLessPage) {
    TzmImage c;
    Prepare(c, 400, 400, 800, 800);
    // Both bars are present here, so the page is 400 - 16 = 384 and the last position is 800 - 384
    // = 416, not 400.
    ASSERT_EQ(c.HorzBar().PageSize, 384);
    c.SetScrollBarHorizPos(10000);
    EXPECT_EQ(c.ScrollBarHorizPos(), 416);
}

TEST(ViewLayoutTest, ZoomKeepsTheCentreAndRefusesWhatCannotBePainted) {
    TzmImage c;
    Prepare(c, 400, 400, 1000, 1000);
    // View centre at image (300, 250): position + 384 / 2.
    c.SetScrollBarHorizPos(108);
    c.SetScrollBarVertPos(58);
    c.SetZoom(200);
    EXPECT_EQ(c.ZoomedWidth(), 2000);
    // Twice the position plus the width is twice the view centre in zoomed pixels; halving it and
    // dividing by the zoom factor gives image pixels. At position 408 this is (816 + 384) * 50 /
    // 200 = 300.
    EXPECT_EQ((c.ScrollBarHorizPos() * 2 + c.PaintBox().width()) * 50 / 200, 300);
    EXPECT_EQ((c.ScrollBarVertPos() * 2 + c.PaintBox().height()) * 50 / 200, 250);

    // Zero, negative, infinite and not-a-number zooms are ignored, and the last good zoom stays.
    for (double bad : {0.0, -50.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        c.SetZoom(bad);
        EXPECT_DOUBLE_EQ(c.Zoom(), 200) << bad;
    }

    c.SetAutoZoom(true);
    // 400 / 1000 gives 40 percent, measured against the full control because a fitted image needs
    // no bars. While automatic zoom is on, SetZoom has no effect.
    EXPECT_DOUBLE_EQ(c.Zoom(), 40);
    c.SetZoom(300);
    EXPECT_DOUBLE_EQ(c.Zoom(), 40);
}

TEST(ViewLayoutTest, KeepScrollPosKeepsThePositionsOverALoad) {
    ScratchDir dir;
    TicBitmap picture = Gradient(900, 900);
    const QString path = SaveFixture(dir, QStringLiteral("big.bmp"), picture);
    for (const bool keep : {true, false}) {
        TzmImage c;
        c.SetKeepScrollPos(keep);
        c.SetClientSize(300, 300);
        c.LoadFromFile(path);
        // The first load is needed so that the bars have a range; 140 and 90 lie within it. The
        // second load is the one under test.
        c.SetScrollBarHorizPos(140);
        c.SetScrollBarVertPos(90);
        c.LoadFromFile(path);
        EXPECT_EQ(c.ScrollBarHorizPos(), keep ? 140 : 0);
        EXPECT_EQ(c.ScrollBarVertPos(), keep ? 90 : 0);
    }
}

TEST(ViewLayoutTest, NearestNeighbourShowsTheImageInItsOwnFormat) {
    for (const int depth : {1, 4, 8, 24}) {
        TzmImage c;
        c.SetClientSize(1000, 1000);
        c.NewImage(1, 1);
        // NewImage has given the control a bitmap to assign into. Assigning goes past the control,
        // so RecalcLayout must be called before sizes and scroll ranges fit the new picture.
        c.Bitmap()->Assign(depth == 24 ? Gradient(10, 6) : PaletteImage(depth, 10, 6));
        c.RecalcLayout();
        const TicBitmap source = [&] {
            TicBitmap copy;
            copy.Assign(*c.Bitmap());
            return copy;
        }();
        for (const double zoom : {100.0, 300.0, 50.0}) {
            c.SetZoom(zoom);
            const QImage shown = c.VisibleImage();
            ASSERT_EQ(shown.size(), c.PaintBox().size()) << depth << " " << zoom;
            // A shown pixel takes the image pixel at its position divided by f, rounded down: at
            // 300 percent x = 5 shows column 1, at 50 percent x = 3 shows column 6. The limits 9
            // and 5 are the last column and row.
            const double f = zoom / 100;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const TColor want =
                        source.PixelColor(std::min(int(x / f), 9), std::min(int(y / f), 5));
                    const QRgb got = shown.pixel(x, y);
                    ASSERT_EQ(RGBColor(qRed(got), qGreen(got), qBlue(got)), want)
                        << depth << " zoom " << zoom << " at " << x << "," << y;
                }
        }
    }
}

TEST(ViewLayoutTest, ScaleToGrayShowsZoomedOutBlackAndWhiteInGrey) {
    TzmImage c;
    c.SetClientSize(100, 100);
    c.NewImage(1, 1);
    // Vertical stripes one pixel wide: black, white, black, white ...
    TicBitmap stripes;
    stripes.SetSize(40, 40, 1);
    stripes.SetPalette({{0, 0, 0}, {255, 255, 255}});
    for (int y = 0; y < 40; ++y)
        for (int x = 1; x < 40; x += 2)
            stripes.SetPixelIndex(x, y, 1);
    stripes.DetectColorFormat();
    c.Bitmap()->Assign(stripes);
    c.RecalcLayout();
    // Nearest neighbour picks columns 0, 4, 8 and so on. They are all even and therefore black, so
    // the white stripes vanish.
    c.SetZoom(25);
    ASSERT_EQ(c.PaintBox().size(), QSize(10, 10));

    QImage shown = c.VisibleImage();
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(qRed(shown.pixel(x, 3)), 0) << "every fourth pixel, all black";

    // Now each shown pixel is the mean of a 4 x 4 block with 8 white pixels out of 16: (8 * 255 +
    // 8) / 16 = 128.
    c.SetScaleToGray(true);
    shown = c.VisibleImage();
    for (int x = 0; x < 10; ++x) {
        const QRgb p = shown.pixel(x, 3);
        EXPECT_EQ(qRed(p), 128) << x;
        EXPECT_EQ(qGreen(p), 128) << x;
    }

    // At 100 % the pixels are shown as they are, grey or not.
    c.SetZoom(100);
    shown = c.VisibleImage();
    EXPECT_EQ(qRed(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(shown.pixel(1, 0)), 255);
}

TEST(ViewLayoutTest, HalftoneGivesTheMeanGreyOfEachBlock) {
    // Random black and white pixels with a white band; areas that start inside a byte, and
    // runs of rows longer than one byte can count.
    TicBitmap page;
    page.SetSize(100, 620, 1);
    page.SetPalette({{0, 0, 0}, {255, 255, 255}});
    std::mt19937 random(7);
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            page.SetPixelIndex(x, y, x >= 60 && x < 68 ? 1 : int(random() & 1));
    const struct {
        QRect area;
        QSize buffer;
    } cases[] = {
        {{3, 5, 36, 20}, {12, 4}},   // 3 x 5 blocks
        {{13, 0, 40, 600}, {5, 2}},  // 8 x 300 blocks
        {{0, 0, 64, 8}, {64, 8}},    // one pixel each
        {{7, 9, 27, 9}, {3, 1}},     // 9 x 9 blocks
        {{91, 611, 9, 9}, {1, 1}},   // the last pixels of the page
        {{56, 0, 16, 600}, {2, 1}},  // 8 x 600 blocks, one of them all white
    };
    for (const auto& t : cases) {
        TBitmap buffer;
        buffer.SetSize(t.buffer.width(), t.buffer.height(), 8);
        zmImageZoom::ZoomHalftone(page, t.area, buffer);
        // The blocks come out whole only because each area is an exact multiple of its buffer,
        // such as 36 x 20 over 12 x 4 for blocks of 3 x 5. A new case must keep to this.
        const int bw = t.area.width() / t.buffer.width(), bh = t.area.height() / t.buffer.height();
        for (int r = 0; r < t.buffer.height(); ++r)
            for (int i = 0; i < t.buffer.width(); ++i) {
                // Counts the white pixels one by one through PixelIndex, as a slow check that does
                // not depend on how ZoomHalftone counts.
                int set = 0;
                for (int y = 0; y < bh; ++y)
                    for (int x = 0; x < bw; ++x)
                        set +=
                            page.PixelIndex(t.area.left() + i * bw + x, t.area.top() + r * bh + y);
                const int total = bw * bh;
                // Adding half the total rounds to the nearest grey: 40 white pixels of 81 give
                // (10200 + 40) / 81 = 126, where plain division would give 125. An all-white block
                // gives exactly 255.
                ASSERT_EQ(buffer.ScanLine(r)[i], (set * 255 + total / 2) / total)
                    << t.area.x() << "," << t.area.y() << " block " << i << "," << r;
            }
    }
}

TEST(ViewLayoutTest, SelectionOutlineFollowsZoomAndScroll) {
    TzmImage c;
    Prepare(c, 200, 200, 400, 400);
    QRect r;
    // Starts as true, so the later check for false proves that SelectionOutline has set it for a
    // rectangle.
    bool ellipse = true;
    EXPECT_FALSE(c.SelectionOutline(r, ellipse));
    c.Bitmap()->SelectRectangle(10, 20, 29, 39);
    c.SetZoom(50);
    ASSERT_TRUE(c.SelectionOutline(r, ellipse));
    EXPECT_FALSE(ellipse);
    // At 50 percent the 400 x 400 image fits and nothing is scrolled. Both corners belong to the
    // outline, so 20 selected pixels become 10, from 5 to 14 across and from 10 to 19 down.
    EXPECT_EQ(r, QRect(QPoint(5, 10), QPoint(14, 19)));

    c.SetZoom(100);
    // Scrolling comes after the zoom, which may itself move the position. The outline shifts left
    // by 5, from 10 to 5 and from 29 to 24, while its rows stay at 20 to 39.
    c.SetScrollBarHorizPos(5);
    ASSERT_TRUE(c.SelectionOutline(r, ellipse));
    EXPECT_EQ(r, QRect(QPoint(5, 20), QPoint(24, 39)));

    c.SetSelectionVisible(false);
    EXPECT_FALSE(c.SelectionOutline(r, ellipse));
}
