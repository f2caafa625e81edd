/*
 * Reads the first row of a task list and yields the box of a Resize task, turning conversion
 * errors into an empty size.
 */
#include "batch/tasks/FirstRowFit.h"

#include "batch/tasks/TaskCatalogue.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

namespace pixmoor::FirstRowFit {

QSize fncFitBox(ui::ListView& tasks) {
    if (tasks.listItems().Count() == 0)
        return {};
    // Items count from 1, and the check above ensures this one exists.
    const ui::ListItemPtr row = tasks.listItems().Item(1);
    try {
        // The id is tested first, so another task's parameters are never converted.
        if (vb::CInt(row->Text().trimmed()) != tfResize || !vb::CBool(row->SubItems(1).trimmed()))
            return {};
        const std::int32_t width = vb::CLng(row->SubItems(2).trimmed());
        const std::int32_t height = vb::CLng(row->SubItems(3).trimmed());
        if (width <= 0 || height <= 0)
            return {};
        return {width, height};
    } catch (const vb::Err&) {
        return {};
    }
}

}  // namespace pixmoor::FirstRowFit
