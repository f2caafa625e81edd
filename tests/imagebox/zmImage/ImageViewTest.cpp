// The window of the image control: painting, scroll bars and mouse events.
#include "imagebox/zmImage/TicScrollBar.h"
#include "imagebox/zmImage/TzmImageView.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// The mask drops the alpha byte, so shots compare directly with 0xRRGGBB values.
QRgb At(const QImage& shot, int x, int y) {
    return shot.pixel(x, y) & 0xFFFFFF;
}

// Records the control's events as text.
struct EventLog {
    QStringList lines;
    // The handlers capture this object's address, so the log must stay where it is for as long as
    // the control can raise events. Each line has the event name, then the button if there is one,
    // the shift state and the position.
    explicit EventLog(TzmImage& c) {
        c.OnMouseMove = [this](TShiftState s, int x, int y) {
            lines << QStringLiteral("move %1 %2,%3").arg(s).arg(x).arg(y);
        };
        c.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
            lines << QStringLiteral("down %1 %2 %3,%4").arg(b).arg(s).arg(x).arg(y);
        };
        c.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
            lines << QStringLiteral("up %1 %2 %3,%4").arg(b).arg(s).arg(x).arg(y);
        };
        c.OnClick = [this] { lines << QStringLiteral("click"); };
        c.OnDblClick = [this] { lines << QStringLiteral("dblclick"); };
        c.OnScroll = [this] { lines << QStringLiteral("scroll"); };
    }
};

// The position is relative to the given widget. As in Qt, button is the one that changed and
// buttons are those held after the event, so a release passes its button in the first but not in
// the second.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                      modifiers);
    // sendEvent delivers before it returns, so a test can check the effects on the next line.
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(ImageViewTest, EmptyLookAndBackgroundBesideTheImage) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(60, 40);
    // Masked in the same way as At, since rgb() carries an alpha byte.
    const QRgb background = view.BackgroundColor().rgb() & 0xFFFFFF;

    QImage shot = view.grab().toImage();
    EXPECT_EQ(At(shot, 0, 0), 0x444444u);
    EXPECT_EQ(At(shot, 30, 20), background);

    // The brush colour must be set before NewImage, which fills the new picture with it. Its three
    // channels differ, so a swapped red and blue would show.
    c.SetBrushColor(RGBColor(0x10, 0x80, 0xF0));
    c.NewImage(20, 10);
    shot = view.grab().toImage();
    EXPECT_EQ(At(shot, 0, 0), 0x1080F0u);
    // A picture of 20 by 10 ends at pixel (19, 9). Column 20 and row 10 are the first to show the
    // background again.
    EXPECT_EQ(At(shot, 19, 9), 0x1080F0u);
    EXPECT_EQ(At(shot, 20, 5), background);
    EXPECT_EQ(At(shot, 5, 10), background);
    EXPECT_EQ(At(shot, 59, 39), background);
}

TEST(ImageViewTest, SelectionOutlineInvertsTheViewNotTheImage) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(40, 40);
    c.SetBrushColor(0xFFFFFF);
    c.NewImage(30, 30);
    c.Bitmap()->SelectRectangle(5, 5, 14, 14);
    const QImage shot = view.grab().toImage();
    // A dotted outline over the pixels 5..14: inverted (black) dots on its edges only.
    int dots = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // True for the 36 border pixels of the 10 by 10 selection, four sides of 10 less the
            // corners counted twice.
            const bool edge = (x >= 5 && x <= 14 && (y == 5 || y == 14)) ||
                              (y >= 5 && y <= 14 && (x == 5 || x == 14));
            if (At(shot, x, y) == 0x000000u) {
                EXPECT_TRUE(edge) << x << "," << y;
                ++dots;
            } else {
                EXPECT_EQ(At(shot, x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
    // Without this lower limit an outline that was never drawn would pass the loop.
    EXPECT_GT(dots, 8);
    // All 30 x 30 pixels of the picture itself are still white.
    EXPECT_EQ(c.ColorCount(0xFFFFFF), 900);
}

TEST(ImageViewTest, ScrollBarsFollowTheLayoutAndTheUser) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(400, 490);
    // isVisible is true only for children of a shown window, so the bars could not be checked
    // without this.
    view.show();
    EventLog log(c);
    // The width of 500 does not fit 400, so a horizontal bar appears. It takes 16 rows and leaves
    // 474, too few for the 480 that would have fitted 490, so a vertical bar follows and narrows
    // the view to 384.
    c.NewImage(500, 480);
    ASSERT_TRUE(view.HorzBar()->isVisible());
    ASSERT_TRUE(view.VertBar()->isVisible());
    EXPECT_EQ(view.HorzBar()->geometry(), QRect(0, 474, 384, 16));
    EXPECT_EQ(view.VertBar()->geometry(), QRect(384, 0, 16, 474));
    EXPECT_EQ(view.HorzBar()->maximum(), 500 - 384);

    view.HorzBar()->setValue(60);  // as a user drag would
    EXPECT_EQ(c.ScrollBarHorizPos(), 60);
    // One event only: laying out the new image raised no scroll event, although the log was
    // already listening.
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("scroll")});
    // The other direction, from the control to the bar. The vertical range is 480 - 474, so 6 is
    // the end position.
    c.SetScrollBarVertPos(6);
    EXPECT_EQ(view.VertBar()->value(), 6);

    c.SetShowScrollBars(false);
    EXPECT_FALSE(view.HorzBar()->isVisible());
    // Hiding the bars does not change the fact that the picture is wider than the view.
    EXPECT_TRUE(c.HasScrollBarHoriz());
}

TEST(ImageViewTest, MouseEventsAreReportedInControlCoordinates) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(300, 200);
    view.show();
    c.NewImage(100, 600);  // a vertical bar right of the image
    ASSERT_TRUE(view.VertBar()->isVisible());
    // The bar stands right beside the 100-pixel picture, not at the edge of the 300-pixel view.
    // The coordinates below depend on that.
    ASSERT_EQ(view.VertBar()->x(), 100);
    EventLog log(c);

    // The bar gets the event at its own x of 3, and the control must report 100 + 3. The second
    // move falls on the empty area and is reported as it is.
    Send(view.VertBar(), QEvent::MouseMove, {3, 40}, Qt::NoButton, Qt::NoButton);
    Send(&view, QEvent::MouseMove, {150, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(log.lines,
              (QStringList{QStringLiteral("move 0 103,40"), QStringLiteral("move 0 150,20")}));

    // Right button with Shift: button 1 (right), shift state Shift + right button.
    log.lines.clear();
    Send(&view, QEvent::MouseButtonPress, {10, 12}, Qt::RightButton, Qt::RightButton,
         Qt::ShiftModifier);
    Send(&view, QEvent::MouseButtonRelease, {10, 12}, Qt::RightButton, Qt::NoButton,
         Qt::ShiftModifier);
    // The shift state is built from the buttons still held, so the right button is in it at the
    // press and gone at the release.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("down 1 %1 10,12").arg(ssShift | ssRight),
                                      QStringLiteral("up 1 %1 10,12").arg(ssShift)}));

    // A left click reports the click before the release; a double click before the press.
    log.lines.clear();
    Send(&view, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton);
    Send(&view, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
    Send(&view, QEvent::MouseButtonDblClick, {20, 30}, Qt::LeftButton, Qt::LeftButton);
    Send(&view, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
    // Qt sends a double click in place of the second press. The control turns it into dblclick and
    // a press marked ssDouble, and the release after it reports no second click.
    EXPECT_EQ(log.lines,
              (QStringList{QStringLiteral("down 0 %1 20,30").arg(ssLeft), QStringLiteral("click"),
                           QStringLiteral("up 0 0 20,30"), QStringLiteral("dblclick"),
                           QStringLiteral("down 0 %1 20,30").arg(ssLeft | ssDouble),
                           QStringLiteral("up 0 0 20,30")}));

    // A press on the image keeps the paint box's handlers until the release, even outside.
    std::vector<QPoint> paintBoxMoves;
    c.PaintBoxHandlers().MouseMove = [&](TShiftState, int x, int y) {
        paintBoxMoves.emplace_back(x, y);
    };
    log.lines.clear();
    Send(&view, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    // x 250 lies far outside the 100-pixel picture, but the press at (50, 50) has bound the moves
    // to the paint box until the release.
    Send(&view, QEvent::MouseMove, {250, 50}, Qt::NoButton, Qt::LeftButton);
    Send(&view, QEvent::MouseButtonRelease, {250, 50}, Qt::LeftButton, Qt::NoButton);
    Send(&view, QEvent::MouseMove, {250, 60}, Qt::NoButton, Qt::NoButton);
    // The move after the release no longer reaches the paint box, though the control still logs
    // it.
    EXPECT_EQ(paintBoxMoves, std::vector<QPoint>{QPoint(250, 50)});
    EXPECT_EQ(log.lines.last(), QStringLiteral("move 0 250,60"));
    // A release outside the picture does not complete a click.
    EXPECT_FALSE(log.lines.contains(QStringLiteral("click")));
}

namespace {

// The pixels of a view shot that are not white, as points.
std::vector<QPoint> Marked(const QImage& shot, QRect area) {
    std::vector<QPoint> marked;
    // QRect's bottom and right are the last row and column inside it, so both loops include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (At(shot, x, y) != 0xFFFFFFu)
                marked.emplace_back(x, y);
    return marked;
}

}  // namespace

TEST(ImageViewTest, OverlayFiguresInvertTheViewAndNeverThePixels) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(80, 80);
    c.SetBrushColor(0xFFFFFF);
    c.NewImage(60, 60);
    const QByteArray pixels = c.PictureData();
    // A solid pen leaves no gaps, so the outline's pixels can be counted exactly.
    c.SetPenStyle(psSolid);

    // Bounds as the drawing members take them: corners in any order, X2 and Y2 excluded.
    c.OverlayRectangle(20, 15, 5, 5);
    QImage shot = view.grab().toImage();
    const std::vector<QPoint> outline = Marked(shot, QRect(0, 0, 60, 60));
    // Columns 5 to 19 and rows 5 to 14: two sides of 15 and two of 10, less the four corners
    // counted twice, make 46.
    EXPECT_EQ(outline.size(), std::size_t(2 * 15 + 2 * 10 - 4));
    for (const QPoint& p : outline) {
        EXPECT_EQ(At(shot, p.x(), p.y()), 0u);
        EXPECT_TRUE(p.x() == 5 || p.x() == 19 || p.y() == 5 || p.y() == 14)
            << p.x() << "," << p.y();
    }
    EXPECT_EQ(c.PictureData(), pixels);

    // At 200 % the figure scales with the picture.
    c.SetZoom(200);
    shot = view.grab().toImage();
    // Doubled, the figure runs from (10, 10) to (39, 29). Its line stays one view pixel thick, so
    // (11, 11) is white already.
    EXPECT_EQ(At(shot, 10, 10), 0u);
    EXPECT_EQ(At(shot, 39, 29), 0u);
    EXPECT_EQ(At(shot, 11, 11), 0xFFFFFFu);
    EXPECT_EQ(At(shot, 40, 30), 0xFFFFFFu);
    // A dashed figure with the same bounds is another figure.
    c.SetPenStyle(psDash);
    c.OverlayRectangle(20, 15, 5, 5);
    // The pen style is part of what identifies a figure. The dashed one is added beside the solid
    // one, and only repeating it takes it away.
    EXPECT_EQ(c.Overlay().size(), 2u);
    c.OverlayRectangle(20, 15, 5, 5);
    EXPECT_EQ(c.Overlay().size(), 1u);

    // Drawn again, a figure goes; clearing takes the rest; the pixels never changed.
    c.SetPenStyle(psSolid);
    // Matches the solid figure drawn first, the one left in the list, and so removes it.
    c.OverlayRectangle(20, 15, 5, 5);
    EXPECT_TRUE(c.Overlay().empty());
    c.OverlayRectangle(1, 1, 4, 4);
    c.ClearOverlay();
    EXPECT_TRUE(Marked(view.grab().toImage(), c.PaintBox()).empty());
    EXPECT_EQ(c.PictureData(), pixels);
}

TEST(ImageViewTest, RubberBandFollowsTheDragAndGoesAtTheRelease) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(100, 100);
    c.SetBrushColor(0xFFFFFF);
    c.NewImage(100, 100);
    QRect band;
    bool ellipse = true;
    std::vector<std::size_t> shown;
    // MouseSelectRectangle does not return until the drag is over, so the mouse events are queued
    // beforehand and run from inside that call.
    QTimer::singleShot(0, [&] {
        Send(&view, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
        // A press alone shows no band; it takes a move.
        EXPECT_FALSE(c.RubberBand(band, ellipse));
        Send(&view, QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(c.RubberBand(band, ellipse));
        EXPECT_EQ(band, QRect(QPoint(10, 10), QPoint(40, 30)));
        // ellipse started as true, so this shows that RubberBand wrote it.
        EXPECT_FALSE(ellipse);
        EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
        QImage shot = view.grab().toImage();
        shown.push_back(Marked(shot, QRect(0, 0, 100, 100)).size());
        EXPECT_EQ(At(shot, 10, 10), 0u);
        // Dragged back up and left of the start: the old band is gone.
        Send(&view, QEvent::MouseMove, {20, 50}, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(c.RubberBand(band, ellipse));
        EXPECT_EQ(band, QRect(QPoint(10, 10), QPoint(20, 50)));
        shot = view.grab().toImage();
        // The first band reached x 40. Nothing may be left marked from column 30 on, as the new
        // band ends at 20.
        EXPECT_TRUE(Marked(shot, QRect(30, 0, 70, 100)).empty());
        EXPECT_FALSE(Marked(shot, QRect(10, 10, 11, 41)).empty());
        Send(&view, QEvent::MouseButtonRelease, {20, 50}, Qt::LeftButton, Qt::NoButton);
    });
    c.MouseSelectRectangle();
    EXPECT_FALSE(c.RubberBand(band, ellipse));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);  // the control's own pointer again
    EXPECT_EQ(c.SelectionType(), seRectangle);
    // Makes sure the queued drag ran, exactly once, before its result is read.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GT(shown[0], 20u);
    EXPECT_EQ(c.ColorCount(0xFFFFFF), 100 * 100);
}

TEST(ImageViewTest, RubberBandScrollsNearTheEdgesAndKeepsItsStart) {
    TzmImage c;
    TzmImageView view(c);
    view.resize(100, 100);
    view.show();
    c.NewImage(400, 400);  // both bars: the paint box is 84 x 84
    ASSERT_TRUE(c.HasScrollBarHoriz());
    QRect band;
    bool ellipse = false;
    QTimer::singleShot(0, [&] {
        // Nothing is scrolled yet, so this view position is also picture position (50, 40).
        Send(&view, QEvent::MouseButtonPress, {50, 40}, Qt::LeftButton, Qt::LeftButton);
        // 84 - 80 < 10: the view scrolls by (80 - 84 + 9)² + 1 = 26, the start moves with it.
        Send(&view, QEvent::MouseMove, {80, 40}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(c.ScrollBarHorizPos(), 26);
        EXPECT_TRUE(c.RubberBand(band, ellipse));
        // The start was at view x 50 and moved left by the 26 scrolled, to 24, so that it stays on
        // the same picture pixel.
        EXPECT_EQ(band, QRect(QPoint(24, 40), QPoint(80, 40)));
        EXPECT_TRUE(ellipse);
        Send(&view, QEvent::MouseButtonRelease, {80, 60}, Qt::LeftButton, Qt::NoButton);
    });
    c.MouseSelectEllipse();
    EXPECT_EQ(c.SelectionType(), seEllipse);
    // The selection is in picture coordinates: the start is 24 + 26 = 50 again, the end 80 + 26 =
    // 106. The release does not scroll further, and its y of 60 counts although the last move was
    // at 40.
    EXPECT_EQ(
        QRect(QPoint(c.SelectionX1(), c.SelectionY1()), QPoint(c.SelectionX2(), c.SelectionY2())),
        QRect(QPoint(50, 40), QPoint(106, 60)));
}
