#pragma once

#include "batch/tasks/TaskCatalogue.h"
#include "batch/BatchImageBox.h"
#include "platform/ui/ListView.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace pixmoor::modProcessAllTasks {

// Applies the task basket `taskList` (rows of TaskEntry: text = the id, sub-items 1..17 =
// p1..p17) to the image of `box`, row by row in list order.
// - mode 0 (preview): after each row, the display list the user looks at is tested (the
//   selection list while the edit mode is 0, the preview list while it is 1): when that row is
//   selected there, the run stops after it;
// - any other mode (batch, callers pass -1): every row is applied.
// Errors of a step are handled as the task rows need: a box failure or a parameter that is no
// number skips that step; a row whose id cannot be read, or that would make an image beyond
// the size limits, is skipped and reported once; a list row that no longer exists ends the run
// silently; any other error is reported and ends the run. The image keeps the rows applied.
void subProcessPages(ui::ListView* selectionList, ui::ListView& taskList, BatchImageBox& box,
                     ui::ListView* previewList, std::int16_t mode);

// The number of rows of `taskList` a run of subProcessPages in `mode` applies to an image while
// the lists stay as they are: every row outside preview mode; in preview mode the rows up to
// the one that stops the run. Nothing when the run would end in an error of the display lists
// (the one it needs is missing). A run of the first rows so many in any mode (a copy of them,
// -1) applies what the run in `mode` applies.
std::optional<int> fncRowsApplied(ui::ListView* selectionList, const ui::ListView& taskList,
                                  ui::ListView* previewList, std::int16_t mode);

// Applies the task `id` of one row with parameters `p` to the image of `box`, as the loop above
// does for each row. A row that would make an image beyond the size limits throws vb::Err
// (overflow) with the reason; other errors pass through as the row's statements raise them.
void subApplyTask(std::int32_t id, BatchImageBox& box,
                  const std::array<QString, kTaskParameterCount>& p);

// Frames and shadows: merges the eight tiles of `style` (0..7 frames, 8..15 shadows) along the
// edges of the image, after enlarging the canvas for them when `canvas` is 1 (the new area in
// the box's BGColor), otherwise over the image's edge. `corners` adds the extra corner tiles
// of style 4. The caller sets the merge settings first. A style outside 0..15 is error 9.
void subApplyFrameStyle(BatchImageBox& box, std::int16_t style, std::uint8_t canvas, bool corners);

// The mask task: lays mask picture p3 (0..7), stretched to the image, over the image at
// transparency p2 percent; with p1 true black in the mask is transparent and the image is
// softened afterwards. Each step is one step of the executor's row.
void subApplyMask(BatchImageBox& box, const QString& p1, const QString& p2, const QString& p3);

// The point at which DrawText draws `text` at position code `position` of a 3 x 3 grid (0..2 top
// row left to right, 3..5 middle, 6..8 bottom) for the box's current font and justification;
// vertical text (`vertical` not 0) ignores the justification. Any other code leaves x and y.
void subTextPosition(std::uint8_t vertical, std::int16_t position, BatchImageBox& box,
                     const QString& text, std::int32_t& x, std::int32_t& y);
// The same for the justification `justify` (0 left, 1 centred, any other value right) instead
// of the box's.
void subTextAnchor(std::uint8_t vertical, std::int16_t position, std::int32_t justify,
                   BatchImageBox& box, const QString& text, std::int32_t& x, std::int32_t& y);

}  // namespace pixmoor::modProcessAllTasks
