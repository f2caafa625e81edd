/*
 * Exercises the list control and its image list through the interface forms use, and checks that
 * the Qt model and selection beneath agree with it. Rows, columns and images count from 1 there,
 * while the model counts from 0, so Item(2) is model row 1. Row objects are shared pointers that
 * outlive their removal, and several tests hold on to one to see what becomes of it. The tests
 * with mouse clicks show the list first, because cell positions need a finished layout.
 */
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Err.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace pixmoor::ui;
namespace vb = pixmoor::vb;

namespace {

// Returns the number of the control error that the action throws, or 0 if it throws nothing. Other
// exceptions pass through and fail the test.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::Err& e) {
        return e.number();
    }
    return 0;
}

// Reads the rows in their current order, so it shows the effect of sorting as well as of
// insertion.
QStringList texts(const ListView& lv) {
    QStringList out;
    for (const ListItemPtr& item : lv.listItems().items())
        out << item->Text();
    return out;
}

QImage solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(ListView, RowsByIndexAndCaseSensitiveKey) {
    ListView lv;
    lv.columnHeaders().Add(0, "", "File Name");
    lv.columnHeaders().Add(0, "", "Resolution");
    lv.columnHeaders().Add(0, "", "Size");
    ListItems& rows = lv.listItems();
    // Index 0 appends; index 1 below inserts in front, which moves "A" from place 1 to 2 and "a"
    // from 2 to 3.
    const ListItemPtr a = rows.Add(0, "/pics/A.jpg", "A");
    const ListItemPtr b = rows.Add(0, "/pics/a.jpg", "a");  // differs only in case: allowed
    const ListItemPtr first = rows.Add(1, "", "first");
    EXPECT_EQ(texts(lv), QStringList({"first", "A", "a"}));
    EXPECT_EQ(a->Index(), 2);
    EXPECT_EQ(rows.Item("/pics/a.jpg"), b);
    EXPECT_EQ(rows.find("/PICS/A.JPG"), nullptr);

    struct Case {
        std::function<void()> action;
        int error;
    };
    // The list has three rows and three columns at this point. Items 0 and 4 therefore lie just
    // outside the range, and sub-items run from 1 to 2, because the first column is the row's own
    // text.
    const Case errors[] = {
        {[&] { rows.Add(0, "/pics/A.jpg"); }, vb::vbErrKeyNotUnique},
        {[&] { b->setKey("/pics/A.jpg"); }, vb::vbErrKeyNotUnique},
        {[&] { rows.Add(5); }, vb::vbErrIndexOutOfBounds},
        {[&] { rows.Item(0); }, vb::vbErrIndexOutOfBounds},
        {[&] { rows.Item(4); }, vb::vbErrIndexOutOfBounds},
        {[&] { rows.Item("missing"); }, vb::vbErrElementNotFound},
        {[&] { rows.Item(""); }, vb::vbErrElementNotFound},
        {[&] { a->setSubItems(3, "x"); }, vb::vbErrIndexOutOfBounds},
        {[&] { a->SubItems(0); }, vb::vbErrIndexOutOfBounds},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorOf(c.action), c.error);
    // The refused calls must leave nothing behind: neither a row with a duplicate key nor one at a
    // bad index.
    EXPECT_EQ(rows.Count(), 3);

    a->setSubItems(2, "12KB");
    // A sub-item that has not been set reads as empty, even when a later one has a value.
    EXPECT_EQ(a->SubItems(1), "");
    EXPECT_EQ(a->SubItems(2), "12KB");
    EXPECT_EQ(lv.itemView()->model()->index(1, 2).data().toString(), "12KB");

    // Re-keying frees the old key; removing renumbers and detaches the row.
    a->setKey("/pics/renamed.jpg");
    EXPECT_EQ(rows.find("/pics/A.jpg"), nullptr);
    rows.Remove("/pics/renamed.jpg");
    // The removed row still exists through this pointer, and index 0 marks it as belonging to no
    // list. The row behind it moves up from 3 to 2.
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(lv.itemView()->model()->rowCount(), 2);
    rows.Add(0, "/pics/renamed.jpg");  // the key is free again
    rows.Clear();
    EXPECT_EQ(rows.Count(), 0);
    // Clearing detaches the rows in the same way as removing one.
    EXPECT_EQ(b->Index(), 0);
}

TEST(ListView, SortsByColumnTextAndKeepsNewRowsInOrder) {
    ListView lv;
    lv.setView(lvwReport);
    lv.columnHeaders().Add(0, "", "Name");
    lv.columnHeaders().Add(0, "", "Type");
    for (const auto& [name, type] :
         {std::pair{"beta", "PNG"}, {"Alpha", "jpeg"}, {"gamma", "Bmp"}}) {
        lv.listItems().Add(0, "", name)->setSubItems(1, type);
    }
    // Turning sorting on orders the rows already there. "Alpha" comes before "beta" by letter; the
    // reverse order below has "Alpha" last.
    lv.setSorted(true);
    EXPECT_EQ(texts(lv), QStringList({"Alpha", "beta", "gamma"}));
    lv.setSortOrder(lvwDescending);
    EXPECT_EQ(texts(lv), QStringList({"gamma", "beta", "Alpha"}));
    lv.setSortOrder(lvwAscending);
    // Key 0 sorts by the row's text and key n by sub-item n. The types order as Bmp, jpeg, PNG; by
    // character code the capital P would come before the small j.
    lv.setSortKey(1);  // by type, ignoring case
    EXPECT_EQ(texts(lv), QStringList({"gamma", "Alpha", "beta"}));
    // The row is added before its type is set, so the key is set again to sort with the type in
    // place: Bmp, gif, jpeg, PNG.
    lv.listItems().Add(0, "", "delta")->setSubItems(1, "gif");
    lv.setSortKey(1);
    EXPECT_EQ(texts(lv), QStringList({"gamma", "delta", "Alpha", "beta"}));
    lv.setSortKey(0);
    // No call to sort follows: a row added to a sorted list has to find its own place, here
    // between "beta" and "delta".
    lv.listItems().Add(0, "", "Charlie");
    EXPECT_EQ(texts(lv), QStringList({"Alpha", "beta", "Charlie", "delta", "gamma"}));
    EXPECT_EQ(lv.itemView()->model()->index(2, 0).data().toString(), "Charlie");
    EXPECT_EQ(errorOf([&] { lv.setSortOrder(2); }), vb::vbErrInvalidPropertyValue);
}

// Changes the selection from both sides, through the rows and through Qt's selection model, and
// checks that the other side follows.
TEST(ListView, SelectionIsSharedBetweenRowsAndView) {
    ListView lv;
    for (int i = 1; i <= 5; ++i)
        lv.listItems().Add(0, QString("k%1").arg(i), QString("row %1").arg(i));
    // Looks the row up at each call, so after sorting the same number can mean another row.
    const auto row = [&](int i) { return lv.listItems().Item(i); };
    QItemSelectionModel* view = lv.itemView()->selectionModel();

    // Single selection: selecting one row drops the other and makes it current.
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    row(2)->setSelected(true);
    row(4)->setSelected(true);
    EXPECT_FALSE(row(2)->Selected());
    EXPECT_EQ(lv.SelectedItem(), row(4));
    EXPECT_TRUE(view->isSelected(view->model()->index(3, 0)));
    EXPECT_FALSE(view->isSelected(view->model()->index(1, 0)));

    // Multi selection: rows stay selected; the user's selection reaches the rows.
    lv.setMultiSelect(true);
    row(1)->setSelected(true);
    EXPECT_TRUE(row(4)->Selected());
    // With multiple selection, selecting row 1 adds it without making it the current row.
    EXPECT_EQ(lv.SelectedItem(), row(4));
    // Stands in for a user's click: the row is selected first, then made current with NoUpdate so
    // that the second step leaves the selection as it is.
    view->select(view->model()->index(4, 0), QItemSelectionModel::Select);
    view->setCurrentIndex(view->model()->index(4, 0), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(row(5)->Selected());
    EXPECT_EQ(lv.SelectedItem(), row(5));

    // Rows keep their selection through sorting; removing the current row leaves none.
    lv.setSortOrder(lvwDescending);
    lv.setSorted(true);
    // Rows 1, 4 and 5 were selected. In descending order "row 5" is at model row 0 and "row 3" at
    // model row 2, so the first is selected and the other is not.
    EXPECT_EQ(row(1)->Text(), "row 5");
    EXPECT_TRUE(view->isSelected(view->model()->index(0, 0)));
    EXPECT_FALSE(view->isSelected(view->model()->index(2, 0)));
    // Held so that the removed row can still be compared with whatever SelectedItem() returns
    // afterwards.
    const ListItemPtr current = lv.SelectedItem();
    lv.listItems().Remove(current->Index());
    EXPECT_NE(lv.SelectedItem(), current);
    lv.setSelectedItem(nullptr);
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    // The order is now row 4, 3, 2, 1, so this is "row 2", which had not been selected before; the
    // call must both select it and make it current.
    lv.setSelectedItem(row(3));
    EXPECT_TRUE(row(3)->Selected());
    EXPECT_EQ(lv.SelectedItem(), row(3));
}

TEST(ListView, HitTestClickAndLabelEditInReportView) {
    ListView lv;
    lv.setView(lvwReport);
    lv.setFullRowSelect(true);
    lv.columnHeaders().Add(0, "", "Name", 2000);
    lv.columnHeaders().Add(0, "", "Size", 1500);
    for (int i = 1; i <= 3; ++i)
        lv.listItems().Add(0, "", QString("row %1").arg(i));
    lv.resize(300, 200);
    lv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));

    QAbstractItemView* view = lv.itemView();
    // The cell lies in the second column, so finding and clicking the row must work away from its
    // first column.
    const QRect second = view->visualRect(view->model()->index(1, 1));
    const int tpp = twipsPerPixel();
    // HitTest() takes twips, while the view reports its cells in pixels.
    EXPECT_EQ(lv.HitTest(second.center().x() * tpp, second.center().y() * tpp),
              lv.listItems().Item(2));
    EXPECT_EQ(lv.HitTest(10 * tpp, 190 * tpp), nullptr);  // empty space below the rows

    ListItemPtr clicked;
    // Remembers the row passed by the signal, so that the checks below cover the signal, the
    // selection and the current item with one row.
    QObject::connect(&lv, &ListView::ItemClick, [&](const ListItemPtr& item) { clicked = item; });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(clicked, lv.listItems().Item(2));
    EXPECT_TRUE(clicked->Selected());
    EXPECT_EQ(lv.SelectedItem(), clicked);

    ColumnHeaderPtr column;
    QObject::connect(&lv, &ListView::ColumnClick, [&](const ColumnHeaderPtr& c) { column = c; });
    QHeaderView* header = qobject_cast<QTableView*>(view)->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(column, lv.columnHeaders().Item(2));

    // The handler captures this by reference, so changing it between the two edits switches from
    // refusing to accepting.
    bool cancel = true;
    QObject::connect(&lv, &ListView::AfterLabelEdit,
                     [&](const ListItemPtr&, QString* text, bool* cancelEdit) {
                         *cancelEdit = cancel;
                         *text = text->trimmed();
                     });
    QAbstractItemModel* model = view->model();
    // Writes through the model as an editor does when it commits. A cancelled edit returns false
    // and keeps the old text, although the handler has already changed the proposed one.
    EXPECT_FALSE(model->setData(model->index(1, 0), " renamed ", Qt::EditRole));
    EXPECT_EQ(clicked->Text(), "row 2");
    cancel = false;
    EXPECT_TRUE(model->setData(model->index(1, 0), " renamed ", Qt::EditRole));
    // The handler's trimmed text is stored, not the text that was typed: what it writes through
    // the pointer counts.
    EXPECT_EQ(clicked->Text(), "renamed");
}

// Without full-row selection a click on any cell of a row selects that row: the rows that the
// list's commands use are the rows the user clicked, whichever column.
TEST(ListView, AClickOnAnyCellSelectsItsRow) {
    ListView lv;
    lv.setView(lvwReport);
    lv.setMultiSelect(true);
    for (const char* caption : {"File Name", "Resolution", "Size"})
        lv.columnHeaders().Add(0, "", caption, 1200);
    for (int i = 1; i <= 3; ++i)
        lv.listItems().Add(0, "", QString("row %1").arg(i))->setSubItems(1, "64 X 48");
    lv.resize(300, 200);
    lv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    QAbstractItemView* view = lv.itemView();
    // Takes row and column as the model counts them, so cell(1, 1) is the second column of
    // Item(2).
    const auto cell = [&](int row, int column) {
        return view->visualRect(view->model()->index(row, column)).center();
    };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(1, 1));
    EXPECT_TRUE(lv.listItems().Item(2)->Selected());
    EXPECT_EQ(lv.SelectedItem(), lv.listItems().Item(2));
    // Ctrl adds to the selection, and the click is in a third column whose text has not been set:
    // an empty cell selects its row too.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(2, 2));
    EXPECT_TRUE(lv.listItems().Item(2)->Selected());
    EXPECT_TRUE(lv.listItems().Item(3)->Selected());
    EXPECT_FALSE(lv.listItems().Item(1)->Selected());
    // A plain click on another row's cell leaves that row alone selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(0, 2));
    EXPECT_TRUE(lv.listItems().Item(1)->Selected());
    EXPECT_FALSE(lv.listItems().Item(2)->Selected());
    EXPECT_FALSE(lv.listItems().Item(3)->Selected());
}

TEST(ListView, IconsComeFromTheImageListsByKeyOrIndex) {
    // Declared before the list view that refers to it, and so destroyed after it.
    ImageList small;
    small.listImages().Add(0, "/pics/a.jpg", solid(16, 16, qRgb(255, 0, 0)));
    // The first image has fixed the size at 16 by 16, so this one is brought to that size instead
    // of changing it.
    small.listImages().Add(0, "/pics/b.jpg", solid(32, 8, qRgb(0, 255, 0)));  // scaled
    EXPECT_EQ(small.ImageWidth(), 16);
    EXPECT_EQ(small.listImages().Item(2)->image().size(), QSize(16, 16));
    // The size cannot be changed while the list holds images.
    EXPECT_EQ(errorOf([&] { small.setImageWidth(20); }), vb::vbErrInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { small.listImages().Add(0, "/pics/a.jpg", solid(1, 1, 0)); }),
              vb::vbErrKeyNotUnique);
    EXPECT_EQ(errorOf([&] { small.listImages().Add(0, "x", QImage()); }),
              vb::vbErrInvalidPropertyValue);

    ListView lv;
    lv.setView(lvwReport);
    lv.setSmallIcons(&small);
    lv.listItems().Add(0, "/pics/a.jpg", "a", {}, "/pics/a.jpg");
    // This row refers to its icon by number and the one above by key, which makes the difference
    // when an image is removed below.
    lv.listItems().Add(0, "/pics/b.jpg", "b", {}, 2);
    const QAbstractItemModel* model = lv.itemView()->model();
    // Asks the model afresh at each call, so the result shows the image list as it is at that
    // moment.
    const auto iconOf = [&](int row) {
        return qvariant_cast<QImage>(model->index(row, 0).data(Qt::DecorationRole));
    };
    EXPECT_EQ(iconOf(0).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(iconOf(1).pixel(0, 0), qRgb(0, 255, 0));

    // The remaining image moves from place 2 to 1, so the key of the first row and the number of
    // the second both stop matching. Neither row keeps a copy of its old icon.
    small.listImages().Remove("/pics/a.jpg");
    EXPECT_TRUE(iconOf(0).isNull());
    EXPECT_TRUE(iconOf(1).isNull());  // index 2 is gone now
    lv.setView(lvwIcon);              // the icon view uses Icons, which is not set
    // The key does find its image, but that image belongs to the small icons; it appears once the
    // view is switched to them.
    lv.listItems().Item(2)->setSmallIcon("/pics/b.jpg");
    EXPECT_TRUE(iconOf(1).isNull());
    lv.setView(lvwSmallIcon);
    EXPECT_EQ(iconOf(1).pixel(0, 0), qRgb(0, 255, 0));

    // Place 1 now holds the green image, whose picture has the scaled size and not the 32 by 8 it
    // was added with.
    const auto picture = small.listImages().Item(1)->Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image().size(), QSize(16, 16));
    small.listImages().Clear();
    EXPECT_EQ(small.listImages().Count(), 0);
}
