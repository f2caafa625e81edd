// The events that lists raise to their forms: column clicks, keys, focus, drag and drop.
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace pixmoor::ui;

namespace {

// A narrow multi-select report list of `rows` rows with more columns than it shows.
struct NarrowList {
    // Parent of the two controls below, which it deletes; it must be declared before them, as
    // their initialisers use it.
    QWidget window;
    ListView* list = new ListView(&window);
    QLineEdit* other = new QLineEdit(&window);

    explicit NarrowList(int rows = 3) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        list->setView(lvwReport);
        list->setMultiSelect(true);
        // Index 0 appends, so columns and rows keep the order in which they are added.
        for (const char* caption : {"File Name", "Resolution", "Size", "Pages", "Type"})
            list->columnHeaders().Add(0, "", caption, 1500);
        for (int i = 1; i <= rows; ++i)
            list->listItems().Add(0, "", QString("row %1").arg(i));
        window.resize(180, 200);
        window.show();
        // Row positions, focus and mouse events depend on a window that is laid out and on the
        // screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QAbstractItemView* view() const { return list->itemView(); }
    // Rows count from 1 in the list but from 0 in the model, so rowCentre(2) looks up model row 1.
    // The point is in viewport coordinates, as mouse and drag events expect.
    QPoint rowCentre(int index) const {
        return view()->visualRect(view()->model()->index(index - 1, 0)).center();
    }
};

TEST(ListEvents, AHeaderClickIsAColumnClickAndSelectsNothing) {
    NarrowList n;
    // Selected beforehand, so that the test can tell an untouched selection from one the click has
    // cleared or moved.
    n.list->listItems().Item(1)->setSelected(true);
    // In report view the item view is a table, which the cast relies on.
    QHeaderView* header = static_cast<QTableView*>(n.view())->horizontalHeader();
    ColumnHeaderPtr clicked;
    QObject::connect(n.list, &ListView::ColumnClick,
                     [&](const ColumnHeaderPtr& column) { clicked = column; });
    // The third column lies partly outside the narrow list.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(clicked, n.list->columnHeaders().Item(3));
    EXPECT_TRUE(n.list->listItems().Item(1)->Selected());
    EXPECT_FALSE(n.list->listItems().Item(2)->Selected());
}

// Records key codes with their shift state and, separately, typed characters. Six clicks give
// eight codes, since a click with a modifier also releases the modifier key.
TEST(ListEvents, KeysReachTheListAsKeyUpCodesAndCharacters) {
    NarrowList n;
    QList<int> codes, shifts, characters;
    onKeyUp(n.view(), [&](std::int16_t code, std::int16_t shift) {
        codes << code;
        shifts << shift;
    });
    onCharacterKey(n.view(), [&](std::int16_t character) { characters << character; });
    n.view()->setFocus();
    QTest::keyClick(n.view(), Qt::Key_Down);
    // Delete goes up while Shift is held (46 with shift 1), then Shift itself goes up (16 with
    // shift 0). Ctrl+A below works the same way, with 2 for Ctrl.
    QTest::keyClick(n.view(), Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(n.view(), Qt::Key_Return);
    // Ctrl with a letter types the letter's place in the alphabet, so A gives character 1.
    QTest::keyClick(n.view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(n.view(), Qt::Key_F2);
    QTest::keyClick(n.view(), Qt::Key_X);
    // The modifier keys have codes of their own (16 Shift, 17 Ctrl).
    EXPECT_EQ(codes, QList<int>({40, 46, 16, 13, 65, 17, 113, 88}));
    EXPECT_EQ(shifts, QList<int>({0, 1, 0, 0, 2, 0, 0, 0}));
    // Enter, Ctrl+A's control character and a typed letter; the arrows, Delete and F2 type
    // nothing.
    EXPECT_EQ(characters, QList<int>({13, 1, 'x'}));
}

TEST(ListEvents, FocusMovingToAnotherControlIsLostButAPopupIsNot) {
    NarrowList n;
    int lost = 0;
    onLostFocus(n.view(), [&] { ++lost; });
    n.view()->setFocus();
    // Lets pending focus events arrive, so that the count below reflects the popup and not the
    // initial setFocus().
    QApplication::processEvents();
    QMenu menu;
    menu.addAction("entry");
    menu.popup(n.window.mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    menu.hide();
    QApplication::processEvents();
    EXPECT_EQ(lost, 0);
    // A real move to the other control, which must be counted once, in contrast to the menu that
    // opened and closed above.
    n.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
}

TEST(ListEvents, DragModesAndManualDropsReportThePointerInPixelsOfTheRows) {
    NarrowList n;
    EXPECT_FALSE(n.view()->dragEnabled());
    EXPECT_FALSE(n.view()->viewport()->acceptDrops());
    n.list->setOLEDragMode(ccOLEDragAutomatic);
    n.list->setOLEDropMode(ccOLEDropManual);
    EXPECT_TRUE(n.view()->dragEnabled());
    EXPECT_TRUE(n.view()->viewport()->acceptDrops());
    // An unsupported mode throws; the drops below are still reported, so the manual mode set
    // before stays in force.
    EXPECT_ANY_THROW(n.list->setOLEDropMode(2));

    struct Over {
        int x, y, state;
    };
    QList<Over> overs;
    QList<QPoint> drops;
    // The three drag states share one signal; the drop has a signal of its own, without a state.
    QObject::connect(n.list, &ListView::OLEDragOver, [&](int x, int y, int state) {
        overs << Over{x, y, state};
    });
    QObject::connect(n.list, &ListView::OLEDragDrop, [&](int x, int y) { drops << QPoint(x, y); });

    // Item views receive their drag and drop events on the viewport, so the test sends them there
    // directly instead of starting a real drag.
    QWidget* viewport = n.view()->viewport();
    QMimeData data;
    data.setText("whatever is dragged");
    const QPoint at = n.rowCentre(2);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // One pixel off the entry point, so that the reported position must come from this event and
    // not from the one before.
    QDragMoveEvent move(at + QPoint(1, 1), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                        {});
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    ASSERT_EQ(overs.size(), 3);
    EXPECT_EQ(overs[0].state, vbEnter);
    EXPECT_EQ(QPoint(overs[1].x, overs[1].y), at + QPoint(1, 1));
    EXPECT_EQ(overs[1].state, vbOver);
    EXPECT_EQ(overs[2].state, vbLeave);

    // The leave above ended the first drag, so a drop needs a new enter before it. Both are sent
    // at the same point.
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    // A drop is a copy: the source keeps its rows.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(drops.isEmpty()) << "the drop is reported once the drag has ended";
    // The report of the drop waits in the event loop, so it arrives here and not inside
    // sendEvent().
    QApplication::processEvents();
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0], at);
    // The signal gives pixels while HitTest() takes twips, so a form has to convert before it can
    // find the row under the pointer.
    EXPECT_EQ(n.list->HitTest(drops[0].x() * twipsPerPixel(), drops[0].y() * twipsPerPixel()),
              n.list->listItems().Item(2));
    EXPECT_EQ(n.list->listItems().Count(), 3);
}

}  // namespace
