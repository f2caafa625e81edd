/*
 * Runs the list view helpers on real widgets and checks what a caller can see afterwards: row
 * order, selection, styles, keys and thumbnail pixels. The sorting, dragging and deleting tests
 * build their rows with one fixture, whose row number can be read back from the text, key,
 * sub-item or grey level, so a row that lost part of its data shows up. Selection has to be set
 * before a drag or delete, because those helpers are told no rows and work on what is selected.
 * Failures are watched through a replaced message box handler or report presenter.
 */
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modExtendedListViewTreeView.h"
#include "core/helpers/modListViewDrapDrop.h"
#include "core/helpers/modListViewFunctions.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QListWidget>

using namespace pixmoor;
namespace dd = pixmoor::modListViewDrapDrop;

namespace {

// A shown report list of `count` basket-like rows: text "Row n", tag (and key) "/Pics/Row_n.PNG"
// in mixed case, sub-item 1 "size n", and a thumbnail of its own grey level under the same key.
class BasketList {
public:
    // Rows are numbered from 1 to match the one-based Item() lookups, so before any move or delete
    // Item(n) is "Row n".
    explicit BasketList(int count) {
        list.resize(400, 400);
        list.setView(ui::lvwReport);
        list.setMultiSelect(true);
        list.columnHeaders().Add(0, {}, "Name", 2000);
        list.columnHeaders().Add(0, {}, "Size", 1000);
        images.setImageWidth(8);
        images.setImageHeight(8);
        for (int n = 1; n <= count; ++n) {
            const QString path = tag(n);
            QImage thumb(8, 8, QImage::Format_RGB32);
            // Row 4 gets grey 80 and row 6 gets 120. Levels stay distinct up to 12 rows (240);
            // from 13 on, n * 20 no longer fits a colour channel.
            thumb.fill(qRgb(n * 20, n * 20, n * 20));
            images.listImages().Add(0, path, thumb);
            const ui::ListItemPtr row = list.listItems().Add(0, path, text(n), {}, path);
            row->setTag(path);
            row->setSubItems(1, "size " + QString::number(n));
        }
        list.setSmallIcons(&images);
        // The list has to be shown and its events handled before dropOn() asks the view for row
        // rectangles.
        list.show();
        QApplication::processEvents();
    }

    static QString tag(int n) { return "/Pics/Row_" + QString::number(n) + ".PNG"; }
    static QString text(int n) { return "Row " + QString::number(n); }

    // Sets the current row first and then adds the others to the selection, which needs the
    // multi-select mode set in the constructor. Both arguments are positions in the list as it
    // stands now, not the numbers in the row texts; the two differ once rows have moved or gone.
    void select(std::initializer_list<int> rows, int current) {
        list.setSelectedItem(list.listItems().Item(current));
        for (int n : rows)
            list.listItems().Item(n)->setSelected(true);
    }

    // The row texts in list order.
    QStringList texts() const {
        QStringList out;
        for (const ui::ListItemPtr& row : list.listItems().items())
            out << row->Text();
        return out;
    }

    // Drops on the middle of row `n`, or below the last row for 0.
    void dropOn(int n) {
        QAbstractItemView* view = list.itemView();
        QPoint point;
        if (n > 0) {
            // The Qt model counts rows from 0 while the list items count from 1, hence n - 1.
            point = view->visualRect(view->model()->index(n - 1, 0)).center();
        } else {
            // A point 40 pixels under the last row's bottom edge hits no row, yet with six short
            // rows it still lies inside the 400 pixel high list.
            const QRect last = view->visualRect(view->model()->index(list.listItems().Count() - 1, 0));
            point = QPoint(last.center().x(), last.bottom() + 40);
        }
        // The view gives pixels but the helper takes its coordinates in twips, so both are
        // converted.
        dd::subDragItemsWithinControl(&list, float(ui::pixelsToTwips(point.x())),
                                      float(ui::pixelsToTwips(point.y())), 1);
    }

    ui::ListView list;
    ui::ImageList images;
};

}  // namespace

TEST(ListViewHelpers, SortColumnTogglesTheSortedColumnAndStartsOthersAscending) {
    BasketList rows(3);
    const ui::ColumnHeaderPtr name = rows.list.columnHeaders().Item(1);
    const ui::ColumnHeaderPtr size = rows.list.columnHeaders().Item(2);
    // These values make the size order differ from the name order: ascending a, b, c gives rows 3,
    // 1, 2. With the fixture's own "size n" both columns would sort alike and a wrong sort key
    // would go unnoticed.
    rows.list.listItems().Item(1)->setSubItems(1, "b");
    rows.list.listItems().Item(2)->setSubItems(1, "c");
    rows.list.listItems().Item(3)->setSubItems(1, "a");

    struct Step {
        ui::ColumnHeaderPtr column;
        int sortKey;
        int sortOrder;
        QStringList order;
    };
    // The list starts with sort key 0 (the name column), unsorted.
    const Step steps[] = {
        {size, 1, ui::lvwAscending, {"Row 3", "Row 1", "Row 2"}},
        {size, 1, ui::lvwDescending, {"Row 2", "Row 1", "Row 3"}},
        {size, 1, ui::lvwAscending, {"Row 3", "Row 1", "Row 2"}},
        {name, 0, ui::lvwAscending, {"Row 1", "Row 2", "Row 3"}},
        {name, 0, ui::lvwDescending, {"Row 3", "Row 2", "Row 1"}},
    };
    // The steps share one list, so each starts from the state the one before left. The fourth
    // matters most: the order is ascending when the name column is clicked, so a helper that
    // merely flipped the order would give descending there.
    for (const Step& s : steps) {
        dd::subSortColumn(&rows.list, s.column);
        EXPECT_TRUE(rows.list.Sorted());
        EXPECT_EQ(rows.list.SortKey(), s.sortKey);
        EXPECT_EQ(rows.list.SortOrder(), s.sortOrder);
        EXPECT_EQ(rows.texts(), s.order);
    }
    // A click without a column is dropped and changes nothing.
    dd::subSortColumn(&rows.list, nullptr);
    EXPECT_EQ(rows.texts(), QStringList({"Row 3", "Row 2", "Row 1"}));
}

TEST(ListViewHelpers, FullRowSelectAndGridLinesChangeOnlyTheirOwnStyle) {
    ui::ListView list;
    modExtendedListViewTreeView::subListViewGridLines(&list, -1);
    EXPECT_TRUE(list.GridLines());
    // The result tells whether the call succeeded, not whether the style is on: the call with 1
    // further down also returns true while switching the style off.
    EXPECT_TRUE(modListViewFunctions::fncListViewFullRowSelect(&list, -1, 0));
    EXPECT_TRUE(list.FullRowSelect());
    EXPECT_TRUE(list.GridLines());
    // Only -1 switches full-row selection on.
    EXPECT_TRUE(modListViewFunctions::fncListViewFullRowSelect(&list, 1, 0));
    EXPECT_FALSE(list.FullRowSelect());
    modListViewFunctions::fncListViewFullRowSelect(&list, -1, 0);
    modExtendedListViewTreeView::subListViewGridLines(&list, 0);
    EXPECT_FALSE(list.GridLines());
    EXPECT_TRUE(list.FullRowSelect());
    // With no list the grid line helper raises an error to its caller, unlike the full-row helper,
    // which catches its own and returns false.
    EXPECT_THROW(modExtendedListViewTreeView::subListViewGridLines(nullptr, -1), vb::Err);
}

TEST(ListViewHelpers, FullRowSelectFailureIsFalseAndShownOnlyWhenAsked) {
    QList<vb::MsgBoxRequest> shown;
    vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& r) {
        shown << r;
        return int(vb::vbOK);
    });
    // The last argument decides about the message: 0 keeps the failure silent, -1 shows it. The
    // same null list is used for both, so only that argument differs.
    EXPECT_FALSE(modListViewFunctions::fncListViewFullRowSelect(nullptr, -1, 0));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(modListViewFunctions::fncListViewFullRowSelect(nullptr, -1, -1));
    // Stops the test here if no message came, since the lines below index shown[0].
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].prompt.startsWith("Error91\t")) << shown[0].prompt.toStdString();
    EXPECT_EQ(shown[0].title, "Error in Function : fncListViewFullRowSelect");
    EXPECT_EQ(shown[0].buttons, int(vb::vbInformation));
}

TEST(ListViewHelpers, DraggedRowsMoveInTheirOrderAboveOrBelowTheTarget) {
    struct Case {
        std::initializer_list<int> selected;
        int current;
        int dropOn;  // 0: below the last row
        QStringList order;
    };
    // The direction of the move decides the side. Rows 4 and 5 dropped on row 2 come from below
    // and land above it; rows 1 and 2 dropped on row 5 come from above and land below it. A drop
    // under the last row changes nothing.
    const Case cases[] = {
        {{4, 5}, 5, 2, {"Row 1", "Row 4", "Row 5", "Row 2", "Row 3", "Row 6"}},
        {{1, 2}, 2, 5, {"Row 3", "Row 4", "Row 5", "Row 1", "Row 2", "Row 6"}},
        {{4, 5}, 5, 0, {"Row 1", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6"}},
    };
    for (const Case& c : cases) {
        BasketList rows(6);
        rows.select(c.selected, c.current);
        rows.dropOn(c.dropOn);
        EXPECT_EQ(rows.texts(), c.order) << "drop on " << c.dropOn;
        EXPECT_EQ(rows.list.DropHighlight(), nullptr);
        for (const ui::ListItemPtr& row : rows.list.listItems().items()) {
            // "Row 4" without its first four characters is "4", which gives the row's original
            // number wherever it now stands.
            const int n = row->Text().mid(4).toInt();
            // Key, tag, thumbnail key and sub-item travel with the row; the key keeps its case.
            EXPECT_EQ(row->Key(), BasketList::tag(n));
            EXPECT_EQ(row->Tag(), BasketList::tag(n));
            EXPECT_EQ(row->SmallIcon().toString(), BasketList::tag(n));
            EXPECT_EQ(row->SubItems(1), "size " + QString::number(n));
        }
    }
    // The moved rows stay selected.
    BasketList rows(6);
    rows.select({4, 5}, 5);
    rows.dropOn(2);
    // Rows 4 and 5 now stand at positions 2 and 3, so the selection is looked up there.
    EXPECT_TRUE(rows.list.listItems().Item(2)->Selected());
    EXPECT_TRUE(rows.list.listItems().Item(3)->Selected());
}

TEST(ListViewHelpers, DeletingSelectedRowsKeepsTheOthersWithTheirOwnThumbnails) {
    BasketList rows(6);
    QListWidget scratch;
    scratch.addItem("left over");
    rows.select({2, 3, 5}, 2);
    // The helper uses the scratch list for row numbers and empties it first: "left over" is gone,
    // and the third of the three entries is "5", the position row 5 had before anything was
    // deleted.
    dd::subDeleteSelectedItems(&rows.list, &scratch, &rows.images);

    EXPECT_EQ(rows.texts(), QStringList({"Row 1", "Row 4", "Row 6"}));
    ASSERT_EQ(scratch.count(), 3);
    EXPECT_EQ(scratch.item(2)->text(), "5");
    // The list must still be bound to the same image list after its thumbnails were thinned out.
    EXPECT_EQ(rows.list.SmallIcons(), &rows.images);
    ASSERT_EQ(rows.images.listImages().Count(), 3);
    for (const ui::ListItemPtr& row : rows.list.listItems().items()) {
        const int n = row->Text().mid(4).toInt();
        EXPECT_EQ(row->SmallIcon().toString(), row->Key());
        const QImage shown = rows.images.listImages().imageFor(row->SmallIcon());
        ASSERT_FALSE(shown.isNull());
        // Matching keys alone would not reveal a key that leads to another row's picture; the grey
        // level does. Row 4 must show 80 and row 6 must show 120.
        EXPECT_EQ(qRed(shown.pixel(4, 4)), n * 20) << row->Text().toStdString();
    }

    // Without an image list only the rows go; an empty list is left alone.
    rows.select({1}, 1);
    dd::subDeleteSelectedItems(&rows.list, &scratch, nullptr);
    EXPECT_EQ(rows.texts(), QStringList({"Row 4", "Row 6"}));
    EXPECT_EQ(rows.images.listImages().Count(), 3);
    ui::ListView empty;
    dd::subDeleteSelectedItems(&empty, &scratch, nullptr);
    // The one entry is from deleting "Row 1" just above, so the call on the empty list did not
    // even clear the scratch list.
    EXPECT_EQ(scratch.count(), 1);
}

TEST(ListViewHelpers, DeletingARowWithoutAThumbnailIsReported) {
    BasketList rows(3);
    // Takes away the thumbnail but leaves the row, so the deletion looks for a key that the image
    // list no longer has.
    rows.images.listImages().Remove(BasketList::tag(2));
    QStringList reports;
    const auto previous = modGlobalErrorHandling::setReportPresenter(
        [&] { reports << modGlobalErrorHandling::gstrErrorRoutine; });
    QListWidget scratch;
    rows.select({2}, 2);
    dd::subDeleteSelectedItems(&rows.list, &scratch, &rows.images);
    // The presenter is global and its lambda refers to the local reports, so the previous one has
    // to be back before this test ends.
    modGlobalErrorHandling::setReportPresenter(previous);
    EXPECT_EQ(reports, QStringList({"subDeleteSelectedItems"}));
}
