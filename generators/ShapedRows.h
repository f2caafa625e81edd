#pragma once

#include "batch/BatchImageBox.h"
#include "core/errors/RunReport.h"
#include "core/errors/modMain.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/OrderedJob.h"
#include "platform/ui/ListView.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pixmoor {

// How a generator's rows apply the task basket: the lists and the mode of subProcessPages.
struct TaskBasketCall {
    ui::ListView* selectionList = nullptr;
    ui::ListView* taskList = nullptr;
    ui::ListView* previewList = nullptr;
    std::int16_t mode = -1;
};

// Where one row is loaded and shaped.
struct ShapingPlace {
    BatchImageBox& box;
    const TaskBasketCall& tasks;
    // Receives the rows no decoder read.
    RunReport& report;
    // On a worker thread: a picture of the loading pipeline is kept by the row itself, never
    // passed through the main window's hidden picture.
    bool onWorker;
    // The worker's slot (0 .. workers - 1), held by no other row meanwhile; -1 on the loop's
    // own thread.
    int slot;

    // Applies the task basket to the box, as the generator's loop calls it.
    void subProcessTasks() const;
};

// A generator's loop over basket rows whose rows are loaded and shaped on the worker pool, each
// on a work box of its own made from the loop's box, and taken in basket order on the calling
// thread, where everything the user sees stays.
//
// A worker's row starts from the settings of the loop's box when the last row was taken, and
// applies the run's copy of the task basket (cut where a preview run stops) in batch mode. It
// stands only when it started from the settings the loop's box has at its turn (what the rows
// before and the loop left), raised no message or error and its key is the one the basket
// holds at its turn; its settings then go onto the loop's box. Otherwise it is shaped again on
// the loop's own box, as the plain loop would. Row 1 is shaped there, which gives the workers
// their settings. With one worker every row is shaped on the calling thread, one after the
// other.
class ShapedRowsBase {
public:
    ShapedRowsBase(const QStringList& keys, BatchImageBox& box, const TaskBasketCall& tasks,
                   RunReport& report);
    int workers() const { return workers_; }

protected:
    // What a worker did with one row.
    struct Log {
        QByteArray start;
        QByteArray end;
        DeferredMessages messages;
        RunReport report;
        bool failed = false;
    };

    ShapingPlace place() { return {box_, tasks_, report_, false, -1}; }
    // On a worker thread: prepares `log` and the work box of `slot`, runs `shape` on it.
    void subShapeOnWorker(int slot, Log& log, const std::function<void(const ShapingPlace&)>& shape);
    // The settings of the loop's box now, which the rows started from now start from.
    QByteArray fncSettingsNow();
    // True when the worker's row can be taken as it is: it started from `now`, the settings of
    // the loop's box. Then the run takes its report, and the box the settings it left.
    bool fncTakeLog(const Log& log, int row, const QString& key, const QByteArray& now);

    const QStringList keys_;
    BatchImageBox& box_;
    const TaskBasketCall tasks_;
    RunReport& report_;
    int workers_ = 1;

private:
    ui::ListView taskCopy_;
    TaskBasketCall workerTasks_;
    std::vector<std::unique_ptr<BatchImageBox>> boxes_;
    std::mutex mutex_;
    QByteArray guess_;
};

template <typename Made>
class ShapedRows : public ShapedRowsBase {
public:
    // Shapes row `row`: on a worker (place.onWorker) from the run's copy of the row, else from
    // the basket as it is now.
    using Shape = std::function<Made(int row, const ShapingPlace& place)>;

    // The rows 1 .. keys.size(), whose keys (what a row is made from, as text) are `keys` when
    // the run starts, shaped on `box` by `shape` with the task basket `tasks`; rows not loaded
    // go into `report`.
    ShapedRows(const QStringList& keys, BatchImageBox& box, const TaskBasketCall& tasks,
               RunReport& report, Shape shape)
        : ShapedRowsBase(keys, box, tasks, report), shape_(std::move(shape)) {
        if (workers_ < 2)
            return;
        job_.emplace(int(keys_.size()) - 1, workers_,
                     [this](int index, int slot) { return fncWork(index + 1, slot); });
        job_->setStopTest([] { return modMain::gblnStopProcess == -1; });
    }

    // What row `row` gives, rows taken in basket order (a row not asked for is passed over);
    // `key` is the row's key as the basket holds it now. An error of a row shaped here reaches
    // the caller.
    Made fncTake(int row, const QString& key) {
        if (!job_)
            return shape_(row, place());
        std::optional<Item> item;
        if (row > 1) {
            const QByteArray now = fncSettingsNow();
            while (taken_ < row) {
                item = job_->next();
                taken_ = item ? taken_ + 1 : row;
            }
            if (item && item->made && fncTakeLog(item->log, row, key, now))
                return std::move(*item->made);
        }
        return shape_(row, place());
    }

private:
    struct Item {
        std::optional<Made> made;
        Log log;
    };

    // On a worker thread.
    Item fncWork(int row, int slot) {
        Item item;
        subShapeOnWorker(slot, item.log,
                         [&](const ShapingPlace& at) { item.made.emplace(shape_(row, at)); });
        return item;
    }

    Shape shape_;
    // Rows taken from the job; the job's items are rows 2 .. the last.
    int taken_ = 1;
    std::optional<OrderedJob<Item>> job_;
};

}  // namespace pixmoor
