/*
 * Shapes basket rows ahead of the loop on worker threads and decides whether each result may
 * stand. The constructor makes the workers' copy of the task basket, their boxes and their first
 * settings. Each worker then fills a log through subShapeOnWorker, while the loop's thread
 * publishes its current settings with fncSettingsNow and accepts or refuses the log in fncTakeLog.
 * The settings guess is the state both sides change hands through, under the mutex.
 */
#include "generators/ShapedRows.h"

#include "batch/BatchItem.h"
#include "batch/BatchServices.h"
#include "batch/modCommonPixmoor.h"
#include "batch/tasks/modProcessAllTasks.h"

namespace pixmoor {

void ShapingPlace::subProcessTasks() const {
    boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
        tasks.selectionList, *tasks.taskList, box, tasks.previewList, tasks.mode);
}

ShapedRowsBase::ShapedRowsBase(const QStringList& keys, BatchImageBox& box,
                               const TaskBasketCall& tasks, RunReport& report)
    : keys_(keys), box_(box), tasks_(tasks), report_(report) {
    // An early return leaves workers_ at 1, so ShapedRows creates no job and shapes rows on the
    // calling thread.
    if (keys_.size() < 2)
        return;
    const int workers = modCommonPixmoor::fncBatchWorkers(keys_.size() - 1, box_);
    if (workers < 2)
        return;
    // The workers read a copy of the task basket with the rows the loop's call applies, all of
    // them in batch mode; a call whose preview test fails keeps the rows on this thread.
    if (tasks_.taskList) {
        const std::optional<int> applied = modProcessAllTasks::fncRowsApplied(
            tasks_.selectionList, *tasks_.taskList, tasks_.previewList, tasks_.mode);
        if (!applied)
            return;
        BatchItem::subCopyTaskList(*tasks_.taskList, taskCopy_);
        while (taskCopy_.listItems().Count() > *applied)
            taskCopy_.listItems().Remove(taskCopy_.listItems().Count());
        workerTasks_ = {nullptr, &taskCopy_, nullptr, -1};
    }
    for (int i = 0; i < workers; ++i)
        boxes_.push_back(box_.NewWorkBox());
    guess_ = box_.Settings();
    workers_ = workers;
}

void ShapedRowsBase::subShapeOnWorker(int slot, Log& log,
                                      const std::function<void(const ShapingPlace&)>& shape) {
    BatchImageBox& box = *boxes_[std::size_t(slot)];
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock because fncSettingsNow may replace it from the loop's thread
        // meanwhile.
        log.start = guess_;
    }
    {
        const DeferredMessages::Capture capture(log.messages);
        try {
            box.setSettings(log.start);
            shape({box, workerTasks_, log.report, true, slot});
            log.end = box.Settings();
        } catch (...) {
            // The error goes no further; the failed log makes fncTakeLog refuse the row.
            log.failed = true;
        }
    }
    // The image goes before the next row of this slot.
    box.Clear();
}

QByteArray ShapedRowsBase::fncSettingsNow() {
    QByteArray now = box_.Settings();
    std::lock_guard lock(mutex_);
    guess_ = now;
    return now;
}

bool ShapedRowsBase::fncTakeLog(const Log& log, int row, const QString& key, const QByteArray& now) {
    // Rows count from 1 and keys from 0: row 5 is compared with keys_[4].
    if (log.failed || !log.messages.empty() || log.start != now || keys_[row - 1] != key)
        return false;
    for (const RunReport::Entry& entry : log.report.entries())
        report_.add(entry.kind, entry.item, entry.detail);
    box_.setSettings(log.end);
    return true;
}

}  // namespace pixmoor
