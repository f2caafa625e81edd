#include "controls/splitter/Splitter.h"

#include "controls/theme/ThemeProvider.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

using pixmoor::AmbientProperties;
using pixmoor::PropertyBag;
using pixmoor::Splitter;

namespace {

// A host window holding one splitter with two panes; sizes are given in twips.
struct Host {
    QWidget window;
    Splitter* split;
    QWidget* first;
    QWidget* second;

    Host() {
        split = new Splitter(&window);
        first = new QWidget(&window);
        first->setObjectName("picFirst");
        second = new QWidget(&window);
        second->setObjectName("picSecond");
        window.resize(1000, 1000);
        window.show();  // hidden widgets get their resize only when shown
    }
    double tpp() const { return pixmoor::ui::twipsPerPixel(); }
    void sizeTwips(double w, double h) { split->resize(int(w / tpp()), int(h / tpp())); }
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QWidget* bar(Splitter* s) {
    return s->findChild<QWidget*>("picSplitter");
}

}  // namespace

TEST(Splitter, PlacesBarAndPanesAtThePercentage) {
    ASSERT_DOUBLE_EQ(Host().tpp(), 15.0);
    {
        Host h;  // horizontal, 9495 twips high
        h.split->setOrientation(1);
        h.split->setLeftOrTopControl(h.first);
        h.split->setRightOrBottomControl(h.second);
        h.sizeTwips(6000, 9495);
        EXPECT_EQ(h.split->barRect().Top, 4747);
        EXPECT_EQ(h.split->barRect().Height, 70);
        // Pane edges in pixels: 4747 / 15 and (4747 + 70) / 15, lower pane to the bottom edge.
        EXPECT_EQ(h.first->geometry(), QRect(0, 0, 400, 316));
        EXPECT_EQ(h.second->geometry(), QRect(0, 321, 400, 633 - 321));
        EXPECT_EQ(h.first->parentWidget(), h.split);
    }
    {
        Host h;  // vertical, 12135 twips wide, at 40
        h.split->setLeftOrTopControl(h.first);
        h.split->setRightOrBottomControl(h.second);
        h.sizeTwips(12135, 3000);
        h.split->setSplitterPosition(40);
        EXPECT_EQ(h.split->barRect().Left, 4854);
        EXPECT_EQ(h.first->geometry(), QRect(0, 0, 324, 200));
        // The right pane starts after the bar (4924 twips) and ends at the control's edge.
        EXPECT_EQ(h.second->geometry().left(), 328);
        EXPECT_EQ(h.second->geometry().right() + 1, 809);
    }
}

TEST(Splitter, PlacesOnlyThePanesThatAreSet) {
    Host h;
    h.first->setGeometry(1, 2, 3, 4);
    h.second->setGeometry(5, 6, 7, 8);
    h.sizeTwips(3000, 3000);
    h.split->setSplitterPosition(30);
    EXPECT_EQ(h.split->barRect().Left, 900);  // the bar moves without panes
    EXPECT_EQ(h.first->geometry(), QRect(1, 2, 3, 4));

    h.split->setLeftOrTopControl(h.first);
    EXPECT_EQ(h.first->geometry(), QRect(0, 0, 60, 200));
    EXPECT_EQ(h.second->geometry(), QRect(5, 6, 7, 8));

    // A pane that was set and has since gone ends the placing quietly.
    h.split->setRightOrBottomControl(h.second);
    delete h.first;
    h.second->setGeometry(5, 6, 7, 8);
    h.split->setSplitterPosition(60);
    EXPECT_EQ(h.split->barRect().Left, 1800);
    EXPECT_EQ(h.second->geometry(), QRect(5, 6, 7, 8));
}

TEST(Splitter, SettersClampTheirValues) {
    struct Case {
        int max, min;      // set first: max then min (a fresh splitter has 90 / 10)
        const char* prop;  // property set next
        int value, expected;
    };
    const Case cases[] = {
        {90, 0, "max", -5, 1},    {90, 0, "max", 150, 99}, {90, 0, "max", 100, 100},
        {90, 10, "max", -5, 11},  {90, 10, "max", 5, 11},  {100, 10, "min", 150, 99},
        {100, 10, "min", -3, 1},  {90, 10, "min", 95, 89}, {90, 10, "min", 90, 90},
        {90, 10, "pos", 120, 90}, {90, 10, "pos", 0, 10},  {90, 10, "pos", 37, 37},
    };
    for (const Case& c : cases) {
        Splitter s;
        s.setSplitterMax(c.max);
        s.setSplitterMin(c.min);
        const QString prop = c.prop;
        if (prop == "max") {
            s.setSplitterMax(c.value);
            EXPECT_EQ(s.SplitterMax(), c.expected) << "max " << c.value;
        } else if (prop == "min") {
            s.setSplitterMin(c.value);
            EXPECT_EQ(s.SplitterMin(), c.expected) << "min " << c.value;
        } else {
            s.setSplitterPosition(c.value);
            EXPECT_EQ(s.SplitterPosition(), c.expected) << "pos " << c.value;
        }
    }
    // Changing a limit does not move the position.
    Splitter s;
    s.setSplitterPosition(20);
    s.setSplitterMin(30);
    EXPECT_EQ(s.SplitterPosition(), 20);
}

TEST(Splitter, DragAcceptsOnlyPositionsStrictlyInsideTheLimits) {
    // Vertical bar: c = bar left + X. The bar starts at 0 so c is the X handed over.
    struct Case {
        double width, c;
        int expected;  // -1: rejected
    };
    const Case cases[] = {
        {1500, 150, -1},  {1500, 151, 10},  {1500, 1350, -1},
        {1500, 1349, 89}, {4575, 2013, 43},  // 100 * 2013 / 4575 is exactly 44
        {1500, 165, 10},                     // 100 / (1500 / 165) lies just below 11
    };
    for (const Case& c : cases) {
        Host h;
        h.sizeTwips(c.width, 1500);
        h.split->setSplitterMin(0);
        h.split->setSplitterPosition(0);
        h.split->setSplitterMin(10);  // the position stays at 0
        const double barLeft = h.split->barRect().Left;
        QSignalSpy moves(h.split, &Splitter::SplitMove);
        h.split->picSplitter_MouseDown(1, 0, 0, 0);
        h.split->picSplitter_MouseMove(1, 0, c.c - barLeft, 10);
        EXPECT_EQ(moves.count(), 1);
        if (c.expected < 0) {
            EXPECT_EQ(h.split->SplitterPosition(), 0) << c.c;
            EXPECT_EQ(h.split->moverRect().Left, barLeft) << c.c;
        } else {
            EXPECT_EQ(h.split->SplitterPosition(), c.expected) << c.width << " " << c.c;
            EXPECT_EQ(h.split->moverRect().Left, c.c);
        }
    }
    // Horizontal bar: c is rounded with halves to even before the test; the ghost takes the
    // unrounded place.
    Host h;
    h.split->setOrientation(1);
    h.sizeTwips(1500, 1500);
    h.split->picSplitter_MouseDown(1, 0, 0, 0);
    const double top = h.split->barRect().Top;             // 750
    h.split->picSplitter_MouseMove(1, 0, 0, 150.5 - top);  // 150: on the limit
    EXPECT_EQ(h.split->SplitterPosition(), 50);
    EXPECT_EQ(h.split->moverRect().Top, 750);
    h.split->picSplitter_MouseMove(1, 0, 0, 1348.5 - top);  // 1348
    EXPECT_EQ(h.split->SplitterPosition(), 89);
    EXPECT_EQ(h.split->moverRect().Top, 1348.5);
}

TEST(Splitter, MouseDragRaisesItsEventsAndResizeKeepsThePercentage) {
    Host h;
    h.split->setLeftOrTopControl(h.first);
    h.split->setRightOrBottomControl(h.second);
    h.window.resize(400, 200);
    h.split->resize(400, 200);  // 6000 x 3000 twips, bar at 3000
    h.window.show();
    QStringList order;
    QObject::connect(h.split, &Splitter::SplitBegin, [&] { order << "begin"; });
    QObject::connect(h.split, &Splitter::SplitMove, [&] { order << "move"; });
    QObject::connect(h.split, &Splitter::SplitComplete, [&] { order << "complete"; });
    QObject::connect(h.split, &Splitter::Resize, [&] { order << "resize"; });

    // Moving across the bar without a button changes nothing and raises nothing.
    sendMouse(bar(h.split), QEvent::MouseMove, {2, 50}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(h.split->SplitterPosition(), 50);

    sendMouse(bar(h.split), QEvent::MouseButtonPress, {2, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(h.split->isDragging());
    // 100 pixels to the left of the bar's 200: c = 3000 - 1500 = 1500 twips, 25 percent.
    sendMouse(bar(h.split), QEvent::MouseMove, {-100, 50}, Qt::NoButton, Qt::LeftButton);
    // The bar keeps the mouse, so a point far outside is still seen, and refused.
    sendMouse(bar(h.split), QEvent::MouseMove, {-199, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(h.first->width(), 200);  // panes are placed only when the drag ends
    sendMouse(bar(h.split), QEvent::MouseButtonRelease, {-199, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(order, QStringList({"begin", "move", "move", "complete"}));
    EXPECT_FALSE(h.split->isDragging());
    EXPECT_EQ(h.split->SplitterPosition(), 25);
    EXPECT_EQ(h.split->barRect().Left, 1500);
    EXPECT_EQ(h.first->width(), 100);

    // A resize keeps the dragged percentage, not the dragged pixel position.
    order.clear();
    h.split->resize(800, 200);
    EXPECT_EQ(order, QStringList({"resize"}));
    EXPECT_EQ(h.split->SplitterPosition(), 25);
    EXPECT_EQ(h.split->barRect().Left, 3000);
    EXPECT_EQ(h.first->width(), 200);
    EXPECT_EQ(h.second->geometry().right() + 1, 800);

    // A disabled bar does not react.
    h.split->setEnabled(false);
    sendMouse(bar(h.split), QEvent::MouseButtonPress, {2, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(h.split->isDragging());
}

TEST(Splitter, SavedPropertiesRoundTripThroughTheSetters) {
    Host h;
    PropertyBag bag;
    h.split->WriteProperties(bag);
    EXPECT_TRUE(bag.names().isEmpty());  // defaults are not written

    h.split->setLeftOrTopControl(h.first);
    h.split->setOrientation(1);
    h.split->setSplitterPosition(35);
    h.split->setSplitterWidth(45);
    h.split->setSplitterColor(pixmoor::RGB(10, 20, 30));
    h.split->WriteProperties(bag);
    EXPECT_EQ(bag.names(), QStringList({"LeftOrTopControl", "Orientation", "SplitterPosition",
                                        "SplitterColor", "SplitterWidth"}));
    EXPECT_EQ(bag.ReadProperty("leftortopcontrol").toString(), "picFirst");

    // Reading goes through the setters: a stored maximum of 150 becomes 99 and the position
    // is clamped into the limits.
    Host other;
    PropertyBag stored = bag;
    stored.WriteProperty("SplitterMax", 150);
    stored.WriteProperty("SplitterMin", 40);
    stored.WriteProperty("RightOrBottomControl", "picSecond");
    other.sizeTwips(3000, 3000);
    other.split->ReadProperties(stored);
    EXPECT_EQ(other.split->SplitterMax(), 99);
    EXPECT_EQ(other.split->SplitterMin(), 40);
    EXPECT_EQ(other.split->SplitterPosition(), 40);
    EXPECT_EQ(other.split->Orientation(), 1);
    EXPECT_EQ(other.split->SplitterWidth(), 45);
    EXPECT_EQ(other.split->LeftOrTopControl(), other.first);
    EXPECT_EQ(other.split->RightOrBottomControl(), other.second);
    EXPECT_EQ(bar(other.split)->palette().color(QPalette::Window), QColor(10, 20, 30));

    // Outside run mode the panes are not placed.
    Host design;
    design.first->setGeometry(1, 1, 1, 1);
    design.sizeTwips(3000, 3000);
    design.split->ReadProperties(stored, AmbientProperties{false, {}});
    EXPECT_EQ(design.first->geometry(), QRect(1, 1, 1, 1));
}
