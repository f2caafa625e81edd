#include "core/helpers/modListViewDrapDrop.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"

#include <QListWidget>

#include <vector>

namespace pixmoor::modListViewDrapDrop {

void subSortColumn(ui::ListView* list, const ui::ColumnHeaderPtr& column) {
    if (!list || !column)
        return;
    try {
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
    const ui::ListItemPtr target = list->HitTest(x, y);
    const ui::ListItemPtr anchor = list->SelectedItem();
    list->setDropHighlight(nullptr);
    if (!target || !anchor)
        return;
    const int insertAt = target->Index() < anchor->Index() ? target->Index() : target->Index() + 1;

    std::vector<ui::ListItemPtr> moved;
    for (const ui::ListItemPtr& row : list->listItems().items())
        if (row->Selected())
            moved.push_back(row);

    ui::ListItems& rows = list->listItems();
    // Each copy goes to the same index, last first, so the copies keep their order. They get
    // no key yet: the rows they copy still hold theirs.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        const ui::ListItem& row = **it;
        const ui::ListItemPtr copy = rows.Add(insertAt, {}, row.Text(), {}, row.Tag());
        copy->setTag(row.Tag());
        for (int k = 1; k <= subItemCount; ++k)
            copy->setSubItems(k, row.SubItems(k));
        copy->setSelected(true);
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        rows.Remove((*it)->Index());
    // Row keys are the paths the rows load, in their own case, like their thumbnails' keys.
    for (const ui::ListItemPtr& row : rows.items())
        row->setKey(row->Tag());
}

void subDeleteSelectedItems(ui::ListView* list, QListWidget* scratch, ui::ImageList* images) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (!list || !scratch)
            throw vb::Err(vb::vbErrObjectNotSet);
        ui::ListItems& rows = list->listItems();
        if (rows.Count() == 0)
            return;
        line = 20;
        scratch->clear();
        for (const ui::ListItemPtr& row : rows.items())
            if (row->Selected())
                scratch->addItem(QString::number(row->Index()));
        line = 30;
        if (images)
            list->setSmallIcons(nullptr);
        line = 40;
        for (int j = 0; j < scratch->count(); ++j) {
            // Each removal moves the later rows up by one.
            const int r = scratch->item(j)->text().toInt() - j;
            if (images)
                images->listImages().Remove(rows.Item(r)->Key());
            rows.Remove(r);
        }
        if (!images)
            return;
        line = 50;
        list->setSmallIcons(images);
        // The removals renumbered the thumbnails: every row takes its own again by key.
        for (const ui::ListImagePtr& image : images->listImages().items())
            rows.Item(image->Key())->setSmallIcon(image->Key());
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "subDeleteSelectedItems");
    }
}

}  // namespace pixmoor::modListViewDrapDrop
