/*
 * Feeds mouse, wheel and timer input to a small pane and checks the signals, hover flags, header
 * states, scroll offset and pixels that result. Adding groups already lays the pane out, so the
 * tests read rectangles from it and aim at their centres. Most input goes straight to the pane's
 * handlers, which take fractional positions; a few cases send real Qt events to cover the route
 * into those handlers. Expanding or collapsing a group moves what lies below it, so rectangles are
 * read again after such a change.
 */
#include "PaneFixture.h"

#include <QCursor>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace pixmoor;
using pixmoor::test::PaneHost;
using pixmoor::test::ScopedTheme;

namespace {

// Centre of a rectangle, as a float mouse position.
QPointF mid(const RECT& r) {
    return QPointF((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
}

// The pane holds the special group, one normal group and the details group from top to bottom.
// group() counts from 1, so "Dialog" is group(1), while Items counts from 0. In signals the
// special and details groups appear as -1 and -2.
struct Built : PaneHost {
    Built() : PaneHost(220, 400) {
        pane->AddSpecialGroup("Generate Document");
        pane->AddItem("Special Group", "save", "Save as image document");
        pane->AddItem("Special Group", "print", "Print");
        pane->AddGroup("Dialog", "Task Options");
        pane->AddItem("Dialog", "a", "Alpha");
        pane->AddItem("Dialog", "b", "Beta");
        pane->AddDetailsGroup("Details", "Title", "Text");
    }
    // Press and release at one point with no move before them, so a click must work without an
    // earlier hover.
    void click(const QPointF& pt, int button = 1) {
        pane->UserControl_MouseDown(button, 0, pt.x(), pt.y());
        pane->UserControl_MouseUp(button, 0, pt.x(), pt.y());
    }
};

}  // namespace

TEST(TaskPaneInteraction, HitTestIncludesTopAndBottomEdgesOnly) {
    Built h;
    QSignalSpy hover(h.pane, &zuZudozodiDid::GroupHover);
    // The table pins strict comparisons at the left and right edges, inclusive ones at the top and
    // bottom, and no rounding: half a pixel right of the left edge is inside, half a pixel above
    // the top is outside.
    const RECT r = h.pane->group(1).rcHeader;
    const struct {
        float x, y;
        bool inside;
    } points[] = {
        {float(r.Left + 5), float(r.Top), true},
        {float(r.Left + 5), float(r.Bottom), true},
        {float(r.Left), float(r.Top + 5), false},
        {float(r.Right), float(r.Top + 5), false},
        {float(r.Left + 0.5), float(r.Top + 5), true},
        {float(r.Left + 5), float(r.Top - 0.5), false},
    };
    for (const auto& pt : points) {
        // Leaving the header first makes every point a fresh entry, and clearing the spy drops
        // signals from the previous round.
        h.pane->UserControl_MouseMove(0, 0, 1, 1);  // away from everything
        hover.clear();
        h.pane->UserControl_MouseMove(0, 0, pt.x, pt.y);
        EXPECT_EQ(hover.count(), pt.inside ? 1 : 0) << pt.x << "," << pt.y;
        EXPECT_EQ(h.pane->group(1).bHover, pt.inside);
    }
}

TEST(TaskPaneInteraction, HeaderClicksToggleAndReportAfterTheRepaint) {
    Built h;
    zuZudozodiDid& p = *h.pane;
    QList<QPair<int, bool>> clicks;
    bool laidOut = false;
    // The second argument is a reference into which a handler can write. This handler reads the
    // layout during the signal, which is how the test proves that the repaint came first.
    QObject::connect(&p, &zuZudozodiDid::GroupClick, [&](int g, bool& expanded) {
        clicks.append({g, expanded});
        if (g == 1)  // the repaint already placed the details header below the collapsed group
            laidOut = p.detailsGroup().rcHeader.Top == p.group(1).rcHeader.Bottom + 12 + 8;
    });
    h.click(mid(p.group(1).rcHeader));
    EXPECT_EQ(p.group(1).iState, 2);  // left hot under the mouse
    // Collapsing this group pulls the headers below it up, so each rectangle is fetched just
    // before its click.
    h.click(mid(p.specialGroup().rcHeader));
    h.click(mid(p.detailsGroup().rcHeader));
    // The groups start expanded, so a first click reports false for each.
    EXPECT_EQ(clicks, (QList<QPair<int, bool>>{{1, false}, {-1, false}, {-2, false}}));
    EXPECT_TRUE(laidOut);

    // A handler that changes the flag changes the group.
    QObject::connect(&p, &zuZudozodiDid::GroupClick, [](int, bool& expanded) { expanded = false; });
    // Group 1 is collapsed here, so the click turns the flag to true and the new handler sets it
    // back. Without the write-back the group would end expanded.
    h.click(mid(p.group(1).rcHeader));
    EXPECT_FALSE(p.group(1).bExpanded);

    // Other buttons toggle nothing and report nothing.
    clicks.clear();
    h.click(mid(p.specialGroup().rcHeader), 2);
    h.click(mid(p.specialGroup().rcHeader), 4);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(p.specialGroup().bExpanded);
}

TEST(TaskPaneInteraction, TheReleaseAloneDecidesWhichLinkIsClicked) {
    Built h;
    zuZudozodiDid& p = *h.pane;
    QSignalSpy clicks(&p, &zuZudozodiDid::ItemClick);
    const QPointF a = mid(p.group(1).Items[0].rcLink);
    const QPointF b = mid(p.group(1).Items[1].rcLink);
    // Press on Alpha, release on Beta: one click for "b", so the pressed link is not remembered.
    p.UserControl_MouseDown(1, 0, a.x(), a.y());
    p.UserControl_MouseUp(1, 0, b.x(), b.y());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0], (QVariantList{"Dialog", "b"}));

    clicks.clear();
    // A release on the empty margin reports nothing although the press hit a link, and neither
    // does button 2 on a link.
    p.UserControl_MouseDown(1, 0, a.x(), a.y());
    p.UserControl_MouseUp(1, 0, 2, 2);
    h.click(mid(p.specialGroup().Items[1].rcLink), 2);
    EXPECT_EQ(clicks.count(), 0);

    // Through real mouse events: the special group reports its own key.
    const QPointF s = mid(p.specialGroup().Items[1].rcLink);
    QTest::mouseClick(&p, Qt::LeftButton, Qt::NoModifier, s.toPoint());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0], (QVariantList{"Special Group", "print"}));
}

TEST(TaskPaneInteraction, HoverStatesEventsAndPointer) {
    Built h;
    zuZudozodiDid& p = *h.pane;
    QStringList events;
    QObject::connect(&p, &zuZudozodiDid::ItemHover,
                     [&](const QString& g, const QString& i) { events << "hover " + g + "/" + i; });
    QObject::connect(&p, &zuZudozodiDid::ItemOut,
                     [&](const QString& g, const QString& i) { events << "out " + g + "/" + i; });
    const QPointF a = mid(p.group(1).Items[0].rcLink);
    const QPointF b = mid(p.group(1).Items[1].rcLink);
    p.UserControl_MouseMove(0, 0, b.x(), b.y());
    // Qt sets this attribute in setCursor and clears it in unsetCursor, so it tells whether the
    // pane has a pointer of its own.
    EXPECT_TRUE(p.testAttribute(Qt::WA_SetCursor));  // the hand
    // One step from a link onto the link above: the upper is entered before the lower is
    // left, so the pointer ends as the default one.
    p.UserControl_MouseMove(0, 0, a.x(), a.y());
    EXPECT_EQ(events, QStringList({"hover Dialog/b", "hover Dialog/a", "out Dialog/b"}));
    EXPECT_FALSE(p.testAttribute(Qt::WA_SetCursor));

    // A pressed header turns normal when the mouse moves off it.
    const QPointF hd = mid(p.group(1).rcHeader);
    // The header goes from hot to pressed (3) and then to normal (1), even though the last move
    // still has button 1 down.
    p.UserControl_MouseMove(0, 0, hd.x(), hd.y());
    p.UserControl_MouseDown(1, 0, hd.x(), hd.y());
    EXPECT_EQ(p.group(1).iState, 3);
    p.UserControl_MouseMove(1, 0, 1, 1);
    EXPECT_EQ(p.group(1).iState, 1);
    EXPECT_FALSE(p.group(1).bHover);
}

TEST(TaskPaneInteraction, WheelScrollsByNotchesOnly) {
    PaneHost h(200, 200);
    zuZudozodiDid& p = *h.pane;
    QWidget tall;
    tall.resize(10, 400);
    p.AddGroup("Dialog", "Task Options");
    p.SetGroupChild("Dialog", &tall);
    QScrollBar* bar = p.scrollBar();
    ASSERT_FALSE(bar->isHidden());
    // A hosted height of 400 takes 436 pixels with its header and gaps, so in a pane of 200 the
    // maximum is 236.
    const int max = bar->maximum();
    // A delta of exactly 120 either way moves by 32, so 100 becomes 68. Other sizes are ignored,
    // not scaled: 240 moves nothing, just like 40.
    const struct {
        int start, delta, keys, expected;
    } cases[] = {
        {0, 120, 0, 0},                            // up at the top stays at 0
        {0, -120, 0, 32},    {max, -120, 0, max},  // down at the bottom stays at the maximum
        {100, 120, 0, 68},   {100, -120, 8, 100},  // Ctrl held
        {100, -40, 0, 100},                        // a high-resolution wheel
        {100, -240, 0, 100},
    };
    for (const auto& c : cases) {
        bar->setValue(c.start);
        p.MouseWheel(c.delta, c.keys);
        EXPECT_EQ(bar->value(), c.expected) << c.start << " " << c.delta << " " << c.keys;
        EXPECT_EQ(p.scrollOffset(), c.expected);
    }
    // Through a real wheel event, also over the scroll bar itself.
    bar->setValue(0);
    QWheelEvent e(QPointF(50, 50), p.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the bar, whose own wheel handling would depend on its single step; 32
    // shows that the pane's rule applies there too.
    QApplication::sendEvent(bar, &e);
    EXPECT_EQ(bar->value(), 32);
    // A hidden bar ignores the wheel.
    tall.resize(10, 50);
    // Resizing the hosted widget is followed by a refresh to measure it again; 50 + 36 pixels now
    // fit into 200.
    p.Refresh();
    ASSERT_TRUE(bar->isHidden());
    p.MouseWheel(-120, 0);
    EXPECT_EQ(p.scrollOffset(), 0);
}

TEST(TaskPaneInteraction, LeavingAndEnteringAreReportedOnce) {
    Built h;
    zuZudozodiDid& p = *h.pane;
    QStringList events;
    QObject::connect(&p, &zuZudozodiDid::MouseOver, [&] { events << "over"; });
    QObject::connect(&p, &zuZudozodiDid::MouseOut, [&] { events << "out"; });
    const QPoint origin = p.mapToGlobal(QPoint(0, 0));
    const QPointF item = mid(p.group(1).Items[0].rcLink);

    // The real pointer is moved as well, because the leave check looks at the cursor and not at
    // the coordinates passed to the move handler.
    QCursor::setPos(origin + item.toPoint());
    p.UserControl_MouseMove(0, 0, item.x(), item.y());
    EXPECT_TRUE(p.leaveTimerActive());
    // Ticks are called by hand to keep the test independent of timing. The second one must not
    // report "over" again.
    p.timUpdate_Timer();
    p.timUpdate_Timer();
    EXPECT_EQ(events, QStringList({"over"}));
    EXPECT_TRUE(p.group(1).Items[0].bHover);

    QCursor::setPos(origin + QPoint(500, 500));
    p.timUpdate_Timer();
    EXPECT_EQ(events, QStringList({"over", "out"}));
    EXPECT_FALSE(p.leaveTimerActive());
    EXPECT_FALSE(p.group(1).Items[0].bHover);  // the hover reset left the link

    // Back in: over once more, from the timer the move starts.
    QCursor::setPos(origin + item.toPoint());
    p.UserControl_MouseMove(0, 0, item.x(), item.y());
    // Here the timer has to fire by itself, which needs a running event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(events.last(), "over");
}

TEST(TaskPaneInteraction, ThemeChangeRepaintsInTheNewColours) {
    ScopedTheme theme(std::make_unique<NoVisualStyle>());
    Built h;
    const QColor window = ThemeProvider::current().GetSysColor(COLOR_WINDOW);
    // Groups start 8 pixels from the left, so x = 2 near the bottom shows plain background.
    EXPECT_EQ(h.pane->image().pixelColor(2, 398), window);
    ThemeProvider::setCurrent(std::make_unique<VisualStyle>("Metallic"));
    // No refresh is called: the pane must notice the new style by itself once events are
    // processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.pane->colorScheme() == "Metallic"; }));
    EXPECT_NE(h.pane->image().pixelColor(2, 398), window);
}
