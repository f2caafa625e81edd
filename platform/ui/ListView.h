#pragma once

#include "platform/ui/ColumnHeaders.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListItems.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractItemView;
class QItemSelection;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTableView;

namespace pixmoor::ui {

class ListViewModel;

enum ListViewStyle : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };
enum OLEDragConstants : int { ccOLEDragManual = 0, ccOLEDragAutomatic = 1 };
enum OLEDropConstants : int { ccOLEDropNone = 0, ccOLEDropManual = 1 };
// The state of a drag over a control, as OLEDragOver reports it.
enum DragOverConstants : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// The list view control: rows (listItems) with text, key, tag, sub-items, icons and
// selection; columns (columnHeaders); report, icon, small-icon and list views; sorting by a
// column's text. The rows and their selection live in this object, so a hidden list (or one
// in a test without a screen) behaves exactly like a shown one; the Qt views only show them.
class ListView : public QWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    ListItems& listItems() { return items_; }
    const ListItems& listItems() const { return items_; }
    ColumnHeaders& columnHeaders() { return columns_; }
    const ColumnHeaders& columnHeaders() const { return columns_; }

    int View() const { return view_; }
    void setView(int view);

    // Sorting: while Sorted is true the rows are kept in the order of column SortKey (0 = the
    // row text, k = sub-item k), compared as text ignoring case, ascending or descending.
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted);
    int SortKey() const { return sortKey_; }
    void setSortKey(int key);
    int SortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    // The current (focused) row, or nullptr. Setting it selects the row and makes it current;
    // nullptr leaves no current row.
    ListItemPtr SelectedItem() const;
    void setSelectedItem(const ListItemPtr& item);

    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool multi);
    bool FullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool on);
    bool GridLines() const { return gridLines_; }
    void setGridLines(bool on);

    // Image lists of the icon view and of the other views.
    ImageList* Icons() const { return icons_; }
    void setIcons(ImageList* list);
    ImageList* SmallIcons() const { return smallIcons_; }
    void setSmallIcons(ImageList* list);

    // The row drawn as a drop target, or nullptr.
    ListItemPtr DropHighlight() const { return dropHighlight_.lock(); }
    void setDropHighlight(const ListItemPtr& item);

    // The row at (x, y), in twips from the top left of the rows area; nullptr for none.
    ListItemPtr HitTest(double x, double y) const;

    // Starts editing the current row's text in place; AfterLabelEdit reports the result.
    void StartLabelEdit();

    // Drag and drop. Automatic drag mode: the selected rows can be dragged away (as a copy;
    // the list keeps them). Manual drop mode: the list takes every drag and reports it by
    // OLEDragOver and OLEDragDrop; what is dragged is not read.
    int OLEDragMode() const { return oleDragMode_; }
    void setOLEDragMode(int mode);
    int OLEDropMode() const { return oleDropMode_; }
    void setOLEDropMode(int mode);

    // Columns that fit their contents: while on, the column (1-based) is as wide as its widest
    // cell (the row's icon included in the first column) and its header, never narrower than
    // it was when fitting was switched on and never wider than `limitPixels`, and follows the
    // rows as they come and go. A column whose width is then given (the user drags its edge,
    // or the program sets it) keeps that width and fits no more.
    void setColumnAutoFit(int column, bool on, int limitPixels);
    bool ColumnAutoFit(int column) const;

    // The view that currently shows the rows (the report table or the icon list), for event
    // filters, drag and drop set-up and tests.
    QAbstractItemView* itemView() const;

    // The text every control carries for its program (the metadata lists keep the listed
    // file's path in it).
    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

signals:
    void ItemClick(const pixmoor::ui::ListItemPtr& item);
    void ColumnClick(const pixmoor::ui::ColumnHeaderPtr& column);
    void DblClick();
    // After an in-place edit: set *cancel to keep the old text, or change *newText.
    void AfterLabelEdit(const pixmoor::ui::ListItemPtr& item, QString* newText, bool* cancel);
    // A drag entered, moves over or left the rows (`state` a DragOverConstants); x and y in
    // pixels from the top left of the rows area.
    void OLEDragOver(int x, int y, int state);
    // Something was dropped on the rows at (x, y), pixels as above. Sent once the drag has
    // ended.
    void OLEDragDrop(int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListItem;
    friend class ListItems;
    friend class ColumnHeaders;
    friend class ListViewModel;

    void itemChanged(ListItem& item, int column);
    void itemSelectionChanged(ListItem& item);
    void insertRow(int index, const ListItemPtr& item);
    void removeRow(int index);
    void clearRows();
    void columnsChanged();
    int sortedPosition(const ListItem& item) const;
    void sortRows();
    bool lessThan(const ListItem& a, const ListItem& b) const;
    QString sortText(const ListItem& item) const;
    void syncSelectionToView();
    void viewSelectionChanged();
    void viewCurrentChanged();
    void applyColumnWidths();
    // Fitting columns to their contents: the widest cell so far of each fitted column, kept as
    // rows come; rows that go make the next fit measure every row again.
    void noteRowWidths(const ListItem& item);
    int cellWidth(const ListItem& item, int column) const;
    // The width a row's small icon adds to its first cell; 0 without small icons.
    int fitIconWidth() const;
    void scheduleFit(bool measureAgain);
    void applyFit();
    void headerSectionResized(int column, int newSize);
    void columnWidthGiven(int index);
    void imagesChanged();
    void applySelectionMode();
    void applyDragDropModes();

    ListItems items_;
    ColumnHeaders columns_;
    ListViewModel* model_;
    QItemSelectionModel* selection_;
    QTableView* report_;
    QListView* iconView_;
    QStackedLayout* stack_;
    int view_ = lvwIcon;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool multiSelect_ = false;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    int oleDragMode_ = ccOLEDragManual;
    int oleDropMode_ = ccOLEDropNone;
    QPointer<ImageList> icons_;
    QPointer<ImageList> smallIcons_;
    std::weak_ptr<ListItem> dropHighlight_;
    std::weak_ptr<ListItem> current_;
    bool syncing_ = false;
    QString tag_;
    int textRowHeight_ = 0;
    std::vector<int> fitLimits_;  // per column: 0 not fitted, else the largest width in pixels
    std::vector<int> fitWidths_;
    std::vector<int> fitBases_;
    std::vector<bool> widthGiven_;
    bool fitScheduled_ = false;
    bool fitMeasureAgain_ = false;
    bool applyingWidths_ = false;
};

}  // namespace pixmoor::ui
