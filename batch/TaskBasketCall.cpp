/*
 * Applies the task basket through the bound page service, and makes the trimmed row copy that
 * worker threads can apply instead of the live list.
 */
#include "batch/TaskBasketCall.h"

#include "batch/BatchItem.h"
#include "batch/BatchServices.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "platform/ui/ListView.h"

namespace pixmoor {

void TaskBasketCall::subApply(BatchImageBox& box) const {
    boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
        selectionList, *taskList, box, previewList, mode);
}

std::unique_ptr<ui::ListView> TaskBasketCall::fncAppliedCopy() const {
    const std::optional<int> applied =
        modProcessAllTasks::fncRowsApplied(selectionList, *taskList, previewList, mode);
    if (!applied)
        return nullptr;
    auto copy = std::make_unique<ui::ListView>();
    BatchItem::subCopyTaskList(*taskList, *copy);
    // Rows count from 1, so removing number Count() drops the last one: with 5 rows and 3 applied,
    // rows 5 and 4 go.
    while (copy->listItems().Count() > *applied)
        copy->listItems().Remove(copy->listItems().Count());
    return copy;
}

}  // namespace pixmoor
