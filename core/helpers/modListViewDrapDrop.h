#pragma once

#include "platform/ui/ColumnHeader.h"

#include <cstdint>
#include <memory>

class QListWidget;

namespace pixmoor::ui {
class ImageList;
class ListView;
class ProgressBar;
class StatusBar;
using ColumnHeaderPtr = std::shared_ptr<ColumnHeader>;
}  // namespace pixmoor::ui

// Sorting, moving and deleting rows of list views. The image basket's rows keep their
// thumbnail key equal to their row key, both the path the row loads (its tag); moving and
// deleting rows keep that pairing.
namespace pixmoor::modListViewDrapDrop {

// A click on `column`'s header: the column the list is sorted by flips between ascending and
// descending; another column sorts ascending. Any error is dropped and the list stays as it was.
void subSortColumn(ui::ListView* list, const ui::ColumnHeaderPtr& column);

// Rows dropped on their own list: the selected rows move, in their order, above the row under
// (x, y) (twips from the top left of the rows) when it lies above the current row, else below
// it; sub-items 1 to `subItemCount` go with them. No row under the point, or no current row:
// only the drop highlight is cleared. Errors reach the caller.
void subDragItemsWithinControl(ui::ListView* list, float x, float y, std::int16_t subItemCount);

// Removes the selected rows of `list` and, when `images` is given, the thumbnails keyed like
// them; then the remaining rows show the remaining thumbnails by key again. `scratch` is a
// work list (cleared here). An unexpected error is reported and ends the procedure.
void subDeleteSelectedItems(ui::ListView* list, QListWidget* scratch, ui::ImageList* images);

// Rows of the folder list dropped on the image basket: the selected rows of `source` become
// basket rows of `target` with thumbnails in `targetImages` (BasketAdding, with the page rows
// named "scan(3)"), files already in the basket are skipped; the row added last is selected.
// The thumbnail of a one-page file is the folder list's own (`sourceImages`, when it shows
// thumbnails) redrawn at the basket's size, else the file loaded at that size. Files without a
// thumbnail are named in `scratch`. `progress` counts the rows and the pages; the status
// panel "folder" of `status` shows the page being split and is emptied at the end. An
// unexpected error is reported and ends the procedure.
void subDragFilesToNewControl_OwnImageList(ui::ListView* source, ui::ImageList* sourceImages,
                                           ui::ListView* target, ui::ImageList* targetImages,
                                           ui::ListView* scratch, ui::ProgressBar* progress,
                                           ui::StatusBar* status);

}  // namespace pixmoor::modListViewDrapDrop
