/*
 * Sorts, reorders, deletes and copies rows of list views while keeping row keys, tags and
 * thumbnail keys in step. Moving and deleting first note which rows are selected and only then
 * change the list, so shifting indexes cannot make them miss a row. The drop from the folder list
 * takes its rows up front and hands them one at a time to BasketAdding, letting events run before
 * each. Deleting and dropping keep a step number for the error report, sorting drops its errors,
 * and moving lets them reach the caller.
 */
#include "core/helpers/modListViewDrapDrop.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/BasketAdding.h"
#include "platform/com/HResult.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"

#include <QListWidget>

#include <vector>

namespace pixmoor::modListViewDrapDrop {
namespace {

// The drop's own names: page files "scan3_<n>.tif", page rows "scan(3)", thumbnails redrawn
// from the folder's or loaded from the page file, and the names of the files not added.
const BasketAdding::AddStyle& fncDropStyle() {
    // Built once, on the first call, and shared by later drops; the functions in it capture
    // nothing, so they carry no state from one drop to the next.
    static const BasketAdding::AddStyle style = [] {
        BasketAdding::AddStyle s;
        s.redrawFolderThumbnail = true;
        s.pageThumbnailFromFile = true;
        s.pageFileStem = [](const QString& rowText) {
            return BasketAdding::fncWithoutExtension(rowText);
        };
        s.pageRowText = [](const QString& baseName, int page) {
            return baseName + QLatin1Char('(') + QString::number(page) + QLatin1Char(')');
        };
        s.pageStatus = [](const QString& rowText, int page, int pages) {
            return QStringLiteral("Please wait... extracting multipage document - '") + rowText +
                   QStringLiteral("' Pages ") + QString::number(page) + QStringLiteral(" of ") +
                   QString::number(pages);
        };
        s.notAddedByPath = false;
        return s;
    }();
    return style;
}

}  // namespace

void subSortColumn(ui::ListView* list, const ui::ColumnHeaderPtr& column) {
    if (!list || !column)
        return;
    try {
        // Columns count from 1 and sort keys from 0: a click on column 3 flips the order when the
        // sort key is 2, otherwise it sets the key to 2.
        if (column->Index() == list->SortKey() + 1) {
            list->setSortOrder(list->SortOrder() == ui::lvwAscending ? ui::lvwDescending
                                                                     : ui::lvwAscending);
        } else {
            list->setSortOrder(ui::lvwAscending);
            list->setSortKey(column->Index() - 1);
        }
        list->setSorted(true);
    } catch (const vb::Err&) {
        // A click that cannot sort leaves the list as it is.
    }
}

void subDragItemsWithinControl(ui::ListView* list, float x, float y, std::int16_t subItemCount) {
    if (!list)
        throw vb::Err(vb::vbErrObjectNotSet);
    // Both rows are looked up before anything changes, and the highlight is cleared before the
    // early return, so a drop on empty space leaves no row highlighted.
    const ui::ListItemPtr target = list->HitTest(x, y);
    const ui::ListItemPtr anchor = list->SelectedItem();
    list->setDropHighlight(nullptr);
    if (!target || !anchor)
        return;
    // With the current row at 5, a drop on row 2 inserts at 2 and lands above it, while a drop on
    // row 7 inserts at 8 and lands below it. Either index is still right after the copies go in,
    // because the originals are removed only later.
    const int insertAt = target->Index() < anchor->Index() ? target->Index() : target->Index() + 1;

    std::vector<ui::ListItemPtr> moved;
    for (const ui::ListItemPtr& row : list->listItems().items())
        if (row->Selected())
            moved.push_back(row);

    ui::ListItems& rows = list->listItems();
    // Each copy goes to the same index, last first, so the copies keep their order. They get
    // no key yet: the rows they copy still hold theirs.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        // For selected rows A and B and index 2, B goes in at 2 first, then A goes in at 2 and
        // pushes B to 3.
        const ui::ListItem& row = **it;
        const ui::ListItemPtr copy = rows.Add(insertAt, {}, row.Text(), {}, row.Tag());
        copy->setTag(row.Tag());
        for (int k = 1; k <= subItemCount; ++k)
            copy->setSubItems(k, row.SubItems(k));
        copy->setSelected(true);
    }
    // The index is asked for at each removal, since the copies and the earlier removals have
    // shifted the originals. All originals must be gone before the keys are set, or a copy would
    // claim a key still in use.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        rows.Remove((*it)->Index());
    // Row keys are the paths the rows load, in their own case, like their thumbnails' keys.
    for (const ui::ListItemPtr& row : rows.items())
        row->setKey(row->Tag());
}

void subDeleteSelectedItems(ui::ListView* list, QListWidget* scratch, ui::ImageList* images) {
    // The step under way, passed to the error report so that it tells how far the procedure got.
    std::int32_t line = 0;
    try {
        line = 10;
        if (!list || !scratch)
            throw vb::Err(vb::vbErrObjectNotSet);
        ui::ListItems& rows = list->listItems();
        if (rows.Count() == 0)
            return;
        line = 20;
        // The indexes are noted from top to bottom; the removal loop relies on this rising order.
        scratch->clear();
        for (const ui::ListItemPtr& row : rows.items())
            if (row->Selected())
                scratch->addItem(QString::number(row->Index()));
        // The list lets go of its images while thumbnails are removed, and gets them back in step
        // 50.
        line = 30;
        if (images)
            list->setSmallIcons(nullptr);
        line = 40;
        // With rows 2, 5 and 6 selected, the removals hit indexes 2, 4 and 4.
        for (int j = 0; j < scratch->count(); ++j) {
            // Each removal moves the later rows up by one.
            const int r = scratch->item(j)->text().toInt() - j;
            // The thumbnail goes first, because its key is read from the row that is about to be
            // removed.
            if (images)
                images->listImages().Remove(rows.Item(r)->Key());
            rows.Remove(r);
        }
        if (!images)
            return;
        line = 50;
        // Finding a row by a thumbnail's key works only because the two share one key; a row keyed
        // differently would not be found here.
        list->setSmallIcons(images);
        // The removals renumbered the thumbnails: every row takes its own again by key.
        for (const ui::ListImagePtr& image : images->listImages().items())
            rows.Item(image->Key())->setSmallIcon(image->Key());
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "subDeleteSelectedItems");
    }
}

void subDragFilesToNewControl_OwnImageList(ui::ListView* source, ui::ImageList* sourceImages,
                                           ui::ListView* target, ui::ImageList* targetImages,
                                           ui::ListView* scratch, ui::ProgressBar* progress,
                                           ui::StatusBar* status) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (!source || !sourceImages || !target || !targetImages || !scratch || !progress ||
            !status)
            throw vb::Err(vb::vbErrObjectNotSet);
        // Names left by an earlier drop must not mix with the files this one fails to add.
        scratch->listItems().Clear();
        progress->setValue(0);
        line = 20;
        source->setDropHighlight(nullptr);
        if (!source->SelectedItem())
            return;
        // The rows are taken now: a listing that runs in one of the yields below cannot change
        // what this drop adds.
        std::vector<BasketAdding::FolderRow> rows;
        for (const ui::ListItemPtr& row : source->listItems().items())
            if (row->Selected())
                rows.push_back(BasketAdding::fncTakeFolderRow(row, *sourceImages));
        const int count = static_cast<int>(rows.size());
        line = 30;
        progress->setValue(0);
        progress->setMax(count);
        progress->show();
        // Declared after the rows and before the target that points to it, so it is destroyed
        // while the rows still exist.
        BasketAdding::ThumbnailsAhead ahead(rows);
        BasketAdding::Target into{*target,
                                  *targetImages,
                                  *scratch,
                                  *progress,
                                  [status](const QString& text) {
                                      status->Panels(QStringLiteral("folder")).setText(text);
                                  },
                                  nullptr,
                                  &ahead};
        // The service may be unset, so it is tested before each call.
        const auto& closed = BasketAdding::services().fncWindowClosed;
        line = 40;
        for (int i = 1; i <= count; ++i) {
            // The window can close while events run, so this is checked straight after the yield,
            // before the next row touches its controls.
            vb::DoEvents();
            if (closed && closed())
                return;
            ui::ListItemPtr added;
            // This starting value stands when the error below is swallowed, so the failed file is
            // skipped like one that was not added.
            BasketAdding::Outcome outcome = BasketAdding::Outcome::NotAdded;
            try {
                // The counter starts at 1 to match the progress bar, while the vector starts at 0.
                outcome = BasketAdding::fncAddFolderRow(rows[std::size_t(i - 1)], fncDropStyle(),
                                                        into, added);
            } catch (const vb::Err& e) {
                // A file the image box fails on is left out; the next row follows.
                if (e.number() != com::E_UNEXPECTED)
                    throw;
            }
            // Stopped ends the whole drop; any other outcome but Added skips just this row,
            // without moving the bar.
            if (outcome == BasketAdding::Outcome::Stopped)
                return;
            if (outcome != BasketAdding::Outcome::Added)
                continue;
            if (added)
                added->setSelected(true);
            // The bar also counts the pages of a file being split, so its maximum is set back to
            // the number of rows before the row's number goes in.
            progress->setMax(count);
            progress->setValue(i);
        }
        line = 50;
        status->Panels(QStringLiteral("folder")).setText(QString());
        progress->hide();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          "subDragFilesToNewControl_OwnImageList");
    }
}

}  // namespace pixmoor::modListViewDrapDrop
