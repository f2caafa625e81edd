/*
 * Keeps the rows, their order and their selection in the control and mirrors them into a table and
 * an icon list that share one model and one selection model. Program changes are stored in the
 * rows first and then pushed to Qt; clicks and keys come back through the selection model's
 * signals into the rows' flags. syncing_ marks a push in progress so that it is not read back.
 * Column fitting waits for a zero timer, and applyingWidths_ tells the control's own resizing from
 * the user's. Positions are 1-based in the collections and 0-based in Qt.
 */
#include "platform/ui/ListView.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ListViewModel.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Err.h"

#include <QCollator>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace pixmoor::ui {
namespace {

// One collator, built at first use, serves all comparisons. Its numeric mode is left off, so
// digits compare as characters and "10" sorts before "9".
const QCollator& textCollator() {
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

}  // namespace

// Members are initialized in the order of their declaration, not of this list: model_ has to stay
// declared before selection_, which is built from it.
ListView::ListView(QWidget* parent)
    : QWidget(parent),
      items_(*this),
      columns_(*this),
      model_(new ListViewModel(*this)),
      selection_(new QItemSelectionModel(model_, this)),
      report_(new QTableView(this)),
      iconView_(new QListView(this)),
      stack_(new QStackedLayout(this)) {
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(iconView_)}) {
        view->setModel(model_);
        // With a shared selection model, switching between the views keeps the selected and the
        // current row.
        view->setSelectionModel(selection_);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (index.isValid() && index.row() < items_.Count())
                emit ItemClick(items_.items()[static_cast<std::size_t>(index.row())]);
        });
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
        view->viewport()->installEventFilter(this);
        stack_->addWidget(view);
    }
    report_->verticalHeader()->hide();
    // Read before imagesChanged() can raise the section size, so that it stays the height of a
    // plain text row.
    textRowHeight_ = report_->verticalHeader()->defaultSectionSize();
    report_->setShowGrid(false);
    report_->setWordWrap(false);
    report_->horizontalHeader()->setSectionsClickable(true);
    // A click on a column header is a column click only: it selects no cells (which would
    // also scroll a narrow list under the pointer and lose the click).
    disconnect(report_->horizontalHeader(), &QHeaderView::sectionPressed, report_, nullptr);
    disconnect(report_->horizontalHeader(), &QHeaderView::sectionEntered, report_, nullptr);
    connect(report_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < columns_.Count())
            emit ColumnClick(columns_.items()[static_cast<std::size_t>(section)]);
    });
    connect(report_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) { headerSectionResized(section, newSize); });
    // Home and End go to the first and the last row, as in a list (the table alone would go to
    // the first and last column of the row).
    report_->installEventFilter(this);
    iconView_->setUniformItemSizes(true);
    iconView_->setResizeMode(QListView::Adjust);
    connect(selection_, &QItemSelectionModel::selectionChanged, this,
            [this] { viewSelectionChanged(); });
    connect(selection_, &QItemSelectionModel::currentChanged, this,
            [this] { viewCurrentChanged(); });
    applySelectionMode();
    applyDragDropModes();
    // Comes last because it needs both views and the stack in place.
    setView(lvwIcon);
}

ListView::~ListView() {
    report_->viewport()->removeEventFilter(this);
    iconView_->viewport()->removeEventFilter(this);
    // The views and the model ask this object for rows: they go before its members do.
    delete report_;
    delete iconView_;
    delete selection_;
    delete model_;
    // Rows are shared and may outlive the list. Without an owner their setters just store values
    // instead of calling a destroyed list.
    for (const ListItemPtr& item : items_.items())
        item->owner_ = nullptr;
}

QAbstractItemView* ListView::itemView() const {
    return view_ == lvwReport ? static_cast<QAbstractItemView*>(report_) : iconView_;
}

void ListView::setView(int view) {
    if (view < lvwIcon || view > lvwReport)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    // Set before the calls below, since itemView() and imagesChanged() choose by view_.
    view_ = view;
    iconView_->setViewMode(view == lvwIcon ? QListView::IconMode : QListView::ListMode);
    // The list view fills a column from top to bottom and wraps into the next one; the icon views
    // fill lines from left to right.
    iconView_->setFlow(view == lvwList ? QListView::TopToBottom : QListView::LeftToRight);
    iconView_->setWrapping(view != lvwReport);
    stack_->setCurrentWidget(itemView());
    imagesChanged();
}

void ListView::imagesChanged() {
    // Taken before setIconSize() changes it, to be compared with the new width at the end.
    const int iconWidthBefore = fitIconWidth();
    const ImageList* images = view_ == lvwIcon ? icons_.data() : smallIcons_.data();
    // Without an image list, or with one that has no size yet, the views keep their previous icon
    // size and row height.
    if (images && images->ImageWidth() > 0) {
        const QSize size(images->ImageWidth(), images->ImageHeight());
        iconView_->setIconSize(size);
        report_->setIconSize(size);
        // Rows are as high as their icons, and at least as high as a line of text.
        QHeaderView* rows = report_->verticalHeader();
        // With a text row of 30 pixels, a 16-pixel icon needs 18 and the row stays at 30; a
        // 48-pixel icon makes it 50.
        rows->setDefaultSectionSize(std::max(textRowHeight_, size.height() + 2));
    }
    if (items_.Count() > 0)
        emit model_->dataChanged(model_->index(0, 0),
                                 model_->index(items_.Count() - 1, model_->columnCount() - 1));
    // The rows' widths depend on the icons' width only, not on the pictures in the list: a
    // listing that adds a thumbnail per row does not measure every row again each time.
    if (fitIconWidth() != iconWidthBefore)
        scheduleFit(true);
}

// ---- Sorting ----------------------------------------------------------------------------

QString ListView::sortText(const ListItem& item) const {
    // A row with fewer sub-items than the sort key asks for gives an empty text, so a key beyond
    // the columns is no error.
    return sortKey_ == 0 ? item.text_ : item.subItems_.value(sortKey_ - 1);
}

// Descending turns the comparison round instead of reversing the result. Equal texts are "not
// less" in both directions, as the standard sort requires, and the stable sort keeps such rows in
// their existing order.
bool ListView::lessThan(const ListItem& a, const ListItem& b) const {
    const int order = textCollator().compare(sortText(a), sortText(b));
    return sortOrder_ == lvwDescending ? order > 0 : order < 0;
}

// Finds the place by binary search, so the rows must already be in sort order. A new row goes
// behind its equals: adding a second "Pear" to Apple, Pear, Plum stops at Plum, offset 2, and
// gives position 3. An empty list gives 1.
int ListView::sortedPosition(const ListItem& item) const {
    const auto& rows = items_.items();
    const auto it = std::upper_bound(
        rows.begin(), rows.end(), &item,
        [this](const ListItem* a, const ListItemPtr& b) { return lessThan(*a, *b); });
    return static_cast<int>(it - rows.begin()) + 1;
}

void ListView::sortRows() {
    // Sorts a copy, so the model still sees the old order until the reset has begun.
    std::vector<ListItemPtr> rows = items_.items();
    std::stable_sort(rows.begin(), rows.end(), [this](const ListItemPtr& a, const ListItemPtr& b) {
        return lessThan(*a, *b);
    });
    model_->beginResetModel();
    items_.items_.reorder(std::move(rows));
    model_->endResetModel();
    // The reset clears the Qt selection; the rows' own flags, which moved with them, bring it
    // back.
    syncSelectionToView();
}

void ListView::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted_)
        sortRows();
}

void ListView::setSortKey(int key) {
    if (key < 0)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    sortKey_ = key;
    if (sorted_)
        sortRows();
}

void ListView::setSortOrder(int order) {
    if (order != lvwAscending && order != lvwDescending)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    sortOrder_ = order;
    if (sorted_)
        sortRows();
}

// ---- Rows -------------------------------------------------------------------------------

void ListView::insertRow(int index, const ListItemPtr& item) {
    // The selection model re-splits its ranges around a new or removed row and reports that as
    // a selection change; the rows' own flags already hold the selection, so they are not read
    // back from it (which would cost a pass over every row for each row added or removed).
    const bool wasSyncing = std::exchange(syncing_, true);
    // Qt requires the data to change between the begin and end calls. Row `index` is Qt row index
    // - 1, so the first row is announced as 0.
    model_->beginInsertRows({}, index - 1, index - 1);
    items_.items_.insert(index, item);
    item->owner_ = this;
    model_->endInsertRows();
    syncing_ = wasSyncing;
    // Done after syncing_ is restored, as itemSelectionChanged() would otherwise skip the Qt
    // selection.
    if (item->selected_)
        itemSelectionChanged(*item);
    noteRowWidths(*item);
}

void ListView::removeRow(int index) {
    const bool wasSyncing = std::exchange(syncing_, true);
    model_->beginRemoveRows({}, index - 1, index - 1);
    // The pointer taken here keeps the row alive until its owner is cleared, even when nobody else
    // holds it.
    const ListItemPtr item = items_.items_.take(index);
    item->owner_ = nullptr;
    model_->endRemoveRows();
    syncing_ = wasSyncing;
    // The removed row may have held the widest cell, which only a full measurement can tell.
    scheduleFit(true);
}

void ListView::clearRows() {
    model_->beginResetModel();
    for (const ListItemPtr& item : items_.items_.clear())
        item->owner_ = nullptr;
    model_->endResetModel();
    scheduleFit(true);
}

// Repaints one cell, or the whole row when `column` is negative or beyond the model's columns. The
// row must be in the list, because its index is used.
void ListView::itemChanged(ListItem& item, int column) {
    noteRowWidths(item);
    const int row = item.index_ - 1;
    if (column < 0 || column >= model_->columnCount())
        emit model_->dataChanged(model_->index(row, 0),
                                 model_->index(row, model_->columnCount() - 1));
    else
        emit model_->dataChanged(model_->index(row, column), model_->index(row, column));
}

void ListView::columnsChanged() {
    model_->beginResetModel();
    model_->endResetModel();
    applyColumnWidths();
    syncSelectionToView();
}

void ListView::applyColumnWidths() {
    // setColumnWidth() signals sectionResized at once. The flag keeps headerSectionResized() from
    // taking that for a drag by the user, which would end the column's fitting.
    applyingWidths_ = true;
    for (const ColumnHeaderPtr& column : columns_.items())
        report_->setColumnWidth(column->Index() - 1, twipsToPixels(column->Width()));
    applyingWidths_ = false;
    scheduleFit(false);
}

// ---- Column widths that follow the contents ------------------------------------------

void ListView::setColumnAutoFit(int column, bool on, int limitPixels) {
    if (column < 1 || column > columns_.Count())
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    const auto c = static_cast<std::size_t>(column - 1);
    // The four vectors grow together and keep the same length, so an index checked against one is
    // valid for the others. They reach only as far as the highest column passed here.
    if (fitLimits_.size() <= c) {
        fitLimits_.resize(c + 1, 0);
        fitWidths_.resize(c + 1, 0);
        fitBases_.resize(c + 1, 0);
        widthGiven_.resize(c + 1, false);
    }
    // 0 means "not fitted", so a limit of 0 or less becomes 1 pixel to keep fitting switched on.
    fitLimits_[c] = on ? std::max(1, limitPixels) : 0;
    // The present width becomes the lower bound. Calling this again takes a new one and also
    // resumes fitting for a column whose width had been given.
    fitBases_[c] = twipsToPixels(columns_.items()[c]->Width());
    widthGiven_[c] = false;
    scheduleFit(true);
}

bool ListView::ColumnAutoFit(int column) const {
    const auto c = static_cast<std::size_t>(column - 1);
    // Column 0 would wrap to a huge index in `c`; testing `column` first keeps it from being used.
    return column >= 1 && c < fitLimits_.size() && fitLimits_[c] > 0 && !widthGiven_[c];
}

void ListView::columnWidthGiven(int index) {
    const auto c = static_cast<std::size_t>(index - 1);
    if (index >= 1 && c < widthGiven_.size())
        widthGiven_[c] = true;
}

int ListView::cellWidth(const ListItem& item, int column) const {
    const QString text = column == 0 ? item.text_ : item.subItems_.value(column - 1);
    // The style's margins around a cell's text, and room for the row's icon in the first column.
    int width = report_->fontMetrics().horizontalAdvance(text) + 12;
    if (column == 0 && item.smallIcon_.isValid() && fitIconWidth() > 0)
        width += fitIconWidth() + 8;
    return width;
}

int ListView::fitIconWidth() const {
    return smallIcons_ && smallIcons_->ImageWidth() > 0 ? report_->iconSize().width() : 0;
}

// Compares one row with the widest cells so far, which avoids a pass over the list for each added
// or edited row. It can only widen: if the widest cell shrinks from 120 to 80 pixels, 120 stays
// until a full measurement.
void ListView::noteRowWidths(const ListItem& item) {
    bool grew = false;
    for (std::size_t c = 0; c < fitLimits_.size(); ++c) {
        if (fitLimits_[c] == 0 || widthGiven_[c])
            continue;
        const int width = cellWidth(item, int(c));
        if (width > fitWidths_[c]) {
            fitWidths_[c] = width;
            grew = true;
        }
    }
    if (grew)
        scheduleFit(false);
}

void ListView::scheduleFit(bool measureAgain) {
    if (fitLimits_.empty())
        return;
    // A request to measure again is kept until applyFit() runs; a later call with false does not
    // cancel it.
    fitMeasureAgain_ = fitMeasureAgain_ || measureAgain;
    if (fitScheduled_)
        return;
    fitScheduled_ = true;
    // Runs when control returns to the event loop, so a loop that adds a thousand rows causes one
    // fit. With `this` as context, the call is dropped if the list is destroyed first.
    QTimer::singleShot(0, this, [this] { applyFit(); });
}

void ListView::applyFit() {
    fitScheduled_ = false;
    if (fitMeasureAgain_) {
        fitMeasureAgain_ = false;
        // Starting from 0 is what lets columns become narrower after rows have gone.
        std::fill(fitWidths_.begin(), fitWidths_.end(), 0);
        for (const ListItemPtr& item : items_.items())
            for (std::size_t c = 0; c < fitLimits_.size(); ++c)
                if (fitLimits_[c] > 0)
                    fitWidths_[c] = std::max(fitWidths_[c], cellWidth(*item, int(c)));
    }
    const QHeaderView* header = report_->horizontalHeader();
    // The fit vectors can be longer than the column collection once columns have been removed,
    // hence both bounds.
    for (std::size_t c = 0; c < fitLimits_.size() && int(c) < columns_.Count(); ++c) {
        if (fitLimits_[c] == 0 || widthGiven_[c])
            continue;
        const ColumnHeaderPtr& column = columns_.items()[c];
        // With rows, the header's text and the style's margins around it count too.
        const int headerWidth =
            items_.Count() > 0 ? header->fontMetrics().horizontalAdvance(column->Text()) + 16 : 0;
        // With base 80, header 76 and widest cell 140, the width is 140 under a limit of 300; a
        // 400-pixel cell gives 300. The limit also wins over a larger base.
        const int width = std::min(fitLimits_[c], std::max({fitBases_[c], headerWidth, fitWidths_[c]}));
        if (report_->columnWidth(int(c)) == width)
            continue;
        applyingWidths_ = true;
        report_->setColumnWidth(int(c), width);
        // Keeps the column's Width in step with the table. The field is written directly, so the
        // column does not count as one with a given width.
        column->width_ = pixelsToTwips(width);
        applyingWidths_ = false;
    }
}

void ListView::headerSectionResized(int column, int newSize) {
    if (applyingWidths_ || column < 0 || column >= columns_.Count())
        return;
    // The user dragged the edge of a column: its width is the user's from now on.
    columns_.items()[static_cast<std::size_t>(column)]->width_ = pixelsToTwips(newSize);
    // Qt's section number is 0-based, columnWidthGiven() takes a 1-based index.
    columnWidthGiven(column + 1);
}

// ---- Selection --------------------------------------------------------------------------

ListItemPtr ListView::SelectedItem() const {
    // The weak pointer can still reach a removed row that someone else holds. The owner check
    // makes such a row count as no current row, so removing rows need not reset current_.
    ListItemPtr item = current_.lock();
    return item && item->owner_ == this ? item : nullptr;
}

void ListView::setSelectedItem(const ListItemPtr& item) {
    if (item && item->owner_ != this)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    current_ = item;
    if (item) {
        // The flag is set directly because setSelected() returns early for a row already selected,
        // and the new current row would then not reach the views.
        item->selected_ = true;
        itemSelectionChanged(*item);
    } else {
        syncSelectionToView();
    }
}

// Takes the row's flag, already set by the caller, and brings the other rows, the current row and
// the Qt selection in line with it.
void ListView::itemSelectionChanged(ListItem& item) {
    if (item.selected_) {
        if (!multiSelect_) {
            for (const ListItemPtr& other : items_.items())
                if (other.get() != &item)
                    other->selected_ = false;
        }
        // With multiple selection the existing current row stays; a newly selected row becomes
        // current only when there is none.
        if (!multiSelect_ || !SelectedItem())
            current_ = items_.items()[static_cast<std::size_t>(item.index_ - 1)];
    }
    // Only the Qt part is skipped during a push; the flags and the current row above are already
    // up to date.
    if (syncing_)
        return;
    syncing_ = true;
    const QModelIndex index = model_->index(item.index_ - 1, 0);
    QItemSelectionModel::SelectionFlags flags =
        item.selected_ ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    if (item.selected_ && !multiSelect_)
        flags = QItemSelectionModel::ClearAndSelect;
    selection_->select(index, flags | QItemSelectionModel::Rows);
    const ListItemPtr current = SelectedItem();
    // NoUpdate moves the focus without touching the selection just made.
    selection_->setCurrentIndex(current ? model_->index(current->index_ - 1, 0) : QModelIndex(),
                                QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void ListView::syncSelectionToView() {
    if (syncing_)
        return;
    syncing_ = true;
    // Collects the selected rows first and applies them in one call, so the views get one change
    // instead of one for each row. Column 0 is enough, as the Rows flag extends it to the full
    // row.
    QItemSelection selection;
    for (const ListItemPtr& item : items_.items()) {
        if (item->selected_) {
            const QModelIndex index = model_->index(item->index_ - 1, 0);
            selection.select(index, index);
        }
    }
    selection_->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const ListItemPtr current = SelectedItem();
    selection_->setCurrentIndex(current ? model_->index(current->index_ - 1, 0) : QModelIndex(),
                                QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

// A row counts as selected when any of its cells is: a click on a sub-item's cell selects the
// row under the pointer, whichever column it was.
void ListView::viewSelectionChanged() {
    if (syncing_)
        return;
    // Writes the flags directly; setSelected() would send the change back to the selection model
    // it came from.
    for (const ListItemPtr& item : items_.items())
        item->selected_ = selection_->rowIntersectsSelection(item->index_ - 1, QModelIndex());
}

void ListView::viewCurrentChanged() {
    if (syncing_)
        return;
    const QModelIndex index = selection_->currentIndex();
    if (index.isValid() && index.row() < items_.Count())
        current_ = items_.items()[static_cast<std::size_t>(index.row())];
    else
        current_.reset();
}

void ListView::setMultiSelect(bool multi) {
    multiSelect_ = multi;
    if (!multi) {
        // Only the current row may stay selected. If there is none, `keep` is null and all rows
        // are deselected.
        const ListItemPtr keep = SelectedItem();
        for (const ListItemPtr& item : items_.items())
            if (item != keep)
                item->selected_ = false;
        syncSelectionToView();
    }
    applySelectionMode();
}

void ListView::setFullRowSelect(bool on) {
    fullRowSelect_ = on;
    applySelectionMode();
}

void ListView::applySelectionMode() {
    const auto mode =
        multiSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    report_->setSelectionMode(mode);
    iconView_->setSelectionMode(mode);
    // This governs what a click highlights. Selections made by the program cover whole rows in
    // either setting.
    report_->setSelectionBehavior(fullRowSelect_ ? QAbstractItemView::SelectRows
                                                 : QAbstractItemView::SelectItems);
    report_->viewport()->update();
}

void ListView::setGridLines(bool on) {
    gridLines_ = on;
    report_->setShowGrid(on);
}

// ---- Images, drop highlight, hit test, label edit -------------------------------------

void ListView::setIcons(ImageList* list) {
    if (icons_)
        disconnect(icons_, nullptr, this, nullptr);
    icons_ = list;
    if (list)
        connect(list, &ImageList::Changed, this, &ListView::imagesChanged);
    imagesChanged();
}

void ListView::setSmallIcons(ImageList* list) {
    if (smallIcons_)
        disconnect(smallIcons_, nullptr, this, nullptr);
    smallIcons_ = list;
    if (list)
        connect(list, &ImageList::Changed, this, &ListView::imagesChanged);
    imagesChanged();
}

void ListView::setDropHighlight(const ListItemPtr& item) {
    const ListItemPtr old = dropHighlight_.lock();
    // A row of another list, like nullptr, clears the highlight.
    dropHighlight_ = item && item->owner_ == this ? item : nullptr;
    // The old row is repainted too, or it would still look like the drop target.
    if (old && old->owner_ == this)
        itemChanged(*old, -1);
    if (item && item->owner_ == this)
        itemChanged(*item, -1);
}

ListItemPtr ListView::HitTest(double x, double y) const {
    // indexAt() counts from the visible top left of the rows area, so the result depends on how
    // far the list is scrolled.
    const QModelIndex index = itemView()->indexAt(QPoint(twipsToPixels(x), twipsToPixels(y)));
    if (!index.isValid() || index.row() >= items_.Count())
        return nullptr;
    return items_.items()[static_cast<std::size_t>(index.row())];
}

void ListView::StartLabelEdit() {
    const ListItemPtr item = SelectedItem();
    if (!item)
        return;
    // Column 0 holds the row's text. The views have no edit triggers, so editing has to be started
    // by this explicit call.
    const QModelIndex index = model_->index(item->index_ - 1, 0);
    itemView()->setCurrentIndex(index);
    itemView()->edit(index);
}

// ---- Drag and drop --------------------------------------------------------------------

void ListView::setOLEDragMode(int mode) {
    if (mode != ccOLEDragManual && mode != ccOLEDragAutomatic)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    oleDragMode_ = mode;
    applyDragDropModes();
}

void ListView::setOLEDropMode(int mode) {
    if (mode != ccOLEDropNone && mode != ccOLEDropManual)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    oleDropMode_ = mode;
    applyDragDropModes();
}

void ListView::applyDragDropModes() {
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(iconView_)}) {
        view->setDragEnabled(oleDragMode_ == ccOLEDragAutomatic);
        // A drag leaves the rows where they are: whoever takes the drop copies them.
        view->setDefaultDropAction(Qt::CopyAction);
        // Drag events go to the viewport, not to the view around it, so acceptance is set there
        // and eventFilter() watches the same widget.
        view->viewport()->setAcceptDrops(oleDropMode_ == ccOLEDropManual);
    }
}

bool ListView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == report_ && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool home = key->key() == Qt::Key_Home, end = key->key() == Qt::Key_End;
        // Ctrl+Home and Ctrl+End, and both keys in an empty list, are left to the table.
        if ((home || end) && !(key->modifiers() & Qt::ControlModifier) && items_.Count() > 0) {
            const QModelIndex current = selection_->currentIndex();
            const QModelIndex target =
                model_->index(home ? 0 : items_.Count() - 1, current.isValid() ? current.column() : 0);
            // Shift adds the rows from the current one to the target: from row 3 of 5, Shift+End
            // selects 3 to 5 and keeps what was selected before. Without a current row or multiple
            // selection, just the target is selected.
            if ((key->modifiers() & Qt::ShiftModifier) && current.isValid() && multiSelect_)
                selection_->select(QItemSelection(current, target),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            else
                selection_->select(target, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
            // syncing_ is not set here, so the selection model's signals carry the new selection
            // and current row back to the rows.
            selection_->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
            report_->scrollTo(target);
            return true;
        }
    }
    const bool drag = type == QEvent::DragEnter || type == QEvent::DragMove ||
                      type == QEvent::DragLeave || type == QEvent::Drop;
    // Outside manual drop mode, or for another widget, the event takes its normal way. The cases
    // below return true, which keeps the view from handling the drag itself.
    if (!drag || oleDropMode_ != ccOLEDropManual ||
        (watched != report_->viewport() && watched != iconView_->viewport()))
        return QWidget::eventFilter(watched, event);
    switch (type) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag-enter event derives from the drag-move event in Qt, so one cast serves both
            // cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            const QPoint at = drag->position().toPoint();
            emit OLEDragOver(at.x(), at.y(), event->type() == QEvent::DragEnter ? vbEnter : vbOver);
            return true;
        }
        case QEvent::DragLeave:
            // A leave event carries no position; -1, -1 stands in for it.
            emit OLEDragOver(-1, -1, vbLeave);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The position is copied because the event no longer exists when the timer runs.
            const QPoint at = drop->position().toPoint();
            // The drop's handling may take long and yield: it runs once the drag has ended.
            QTimer::singleShot(0, this, [this, at] { emit OLEDragDrop(at.x(), at.y()); });
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace pixmoor::ui
