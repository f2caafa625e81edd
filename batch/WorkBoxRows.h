#pragma once

#include "batch/BatchImageBox.h"
#include "batch/TaskBasketCall.h"
#include "core/errors/RunReport.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/OrderedJob.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pixmoor {

// The box settings the next row to start on a worker may start from: the first row the job's
// box as it was, every later one the settings the last row taken left (before any row was
// taken, a guess of them). Shared between the workers and the job's thread.
class StartSettings {
public:
    StartSettings(QByteArray first, QByteArray steady)
        : first_(std::move(first)), latest_(std::move(steady)) {}
    QByteArray forRow(std::int64_t position) {
        if (position == 1)
            return first_;
        std::lock_guard lock(mutex_);
        return latest_;
    }
    void settled(const QByteArray& settings) {
        std::lock_guard lock(mutex_);
        latest_ = settings;
    }

private:
    const QByteArray first_;
    std::mutex mutex_;
    QByteArray latest_;
};

namespace WorkBoxRowsParts {
// A small picture file in the private temporary folder, removed when it goes out of scope:
// what the job's settings guess loads in place of a row's file.
class SampleSource {
public:
    SampleSource();
    ~SampleSource();
    SampleSource(const SampleSource&) = delete;
    SampleSource& operator=(const SampleSource&) = delete;
    const QString& path() const { return path_; }

private:
    QString path_;
};
}  // namespace WorkBoxRowsParts

// Where one row is made: on the job's box (slot -1, on the job's thread) or on a worker's box.
struct WorkBoxRow {
    BatchImageBox& box;
    // The picture box that keeps the loading pipeline's picture on the job's thread; nullptr on a
    // worker, where the row keeps it itself.
    ui::PictureBox* picture;
    // The task basket as the row applies it: on a worker, the job's copy in batch mode.
    const TaskBasketCall& tasks;
    // Receives the rows no decoder read (nullptr when the job keeps no report); on a worker the
    // row's own report, which joins the job's at the row's turn when the row stands.
    RunReport* report;
    // The worker's slot (0 .. workers - 1), held by no other row meanwhile; -1 on the job's box.
    int slot;

    bool onWorker() const { return slot >= 0; }
    void subProcessTasks() const { tasks.subApply(box); }
};

// How a job's rows use the job's box besides what WorkBoxRows does with it.
struct WorkBoxRowsOptions {
    // The job's box holds the row's image when next() gives the row (each worker's row then has
    // a box of its own, whose image the job's box takes).
    bool intoBox = false;
    // The loop uses the job's box between the rows as well: row 1 is made there (which gives
    // the workers their settings, so no guess is made), a worker's row must have started from
    // the settings the box has at the row's turn, and a row taken puts its settings on the box.
    bool sharedBox = false;
    // A worker's row that raised any message or error report is made again on the job's box
    // (otherwise only one that asked the user something is, and the messages are shown).
    bool quietRowsOnly = false;
    // The task basket the rows apply; with a task list, the workers read a copy of the rows the
    // call applies, and a call whose preview test fails keeps the rows on the job's thread.
    TaskBasketCall tasks;
    // The job's report of the rows no decoder read, taken in basket order.
    RunReport* report = nullptr;
};

// The rows of a basket job that loads each basket image into a work box, puts it through the
// task basket and shapes it (the multi-page documents, the animation tools, the generators),
// made side by side on the worker pool and taken in basket order.
//
// `work(row, inputs)` makes one row from its inputs (the row's file `source` and what else of
// the row it reads) on `row.box`. On a worker it runs with a work box of its own, started from
// the settings the row would find on the job's box when the rows go one after the other, and
// its message boxes and error reports are recorded. At the row's turn, on the job's thread, the
// messages are shown and the worker's result is used; a row that cannot stand as it is (it
// started from other settings than the row before left, it asked the user something, it
// failed, or its inputs changed since the worker read them) is made again on the job's box, as
// the rows one after the other make it. With one worker every row is made on the job's box on
// the calling thread, as a plain loop.
//
// In every case the job's box is left with the settings the rows taken leave on it.
template <typename Made, typename Inputs>
class WorkBoxRows {
public:
    using Work = std::function<Made(const WorkBoxRow& row, const Inputs& inputs)>;

    WorkBoxRows(BatchImageBox& box, ui::PictureBox* picture, std::vector<Inputs> inputs,
                int workers, WorkBoxRowsOptions options, Work work)
        : box_(box),
          picture_(picture),
          inputs_(std::move(inputs)),
          options_(std::move(options)),
          work_(std::move(work)),
          first_(options_.sharedBox ? 1 : 0) {
        if (workers > 1 && options_.tasks.taskList) {
            taskCopy_ = options_.tasks.fncAppliedCopy();
            workerTasks_.taskList = taskCopy_.get();
        }
        if (workers > 1 && (!options_.tasks.taskList || taskCopy_) &&
            inputs_.size() > std::size_t(first_)) {
            settings_ = box.Settings();
            boxSettings_ = settings_;
            start_.emplace(settings_, first_ || inputs_.empty() ? settings_ : fncGuessSteady());
            for (int i = 0; i < workers; ++i)
                boxes_.push_back(box.NewWorkBox());
        }
        const int skipped = boxes_.empty() ? 0 : first_;
        job_.emplace(int(inputs_.size()) - skipped, int(std::max<std::size_t>(boxes_.size(), 1)),
                     [this, skipped](int index, int slot) { return fncWork(index + skipped, slot); });
    }

    ~WorkBoxRows() {
        job_.reset();
        if (boxes_.empty() || boxSettings_ == settings_)
            return;
        try {
            box_.setSettings(settings_);
        } catch (...) {
            // The box keeps the settings of the last row made on it.
        }
    }

    WorkBoxRows(const WorkBoxRows&) = delete;
    WorkBoxRows& operator=(const WorkBoxRows&) = delete;

    // How many rows are made side by side: 1 for the plain loop.
    int workers() const { return boxes_.empty() ? 1 : int(boxes_.size()); }

    // No row starts on a worker once `test` gives true (asked on any thread): a stop request
    // holds the workers back at once. The plain loop of one worker asks nothing.
    void setStopTest(std::function<bool()> test) {
        if (!boxes_.empty())
            job_->setStopTest(std::move(test));
    }

    // The next row in order, made with `current`: its inputs as they are now; nothing after
    // the last row. Every row asked for is made, as in the plain loop: one the stop test held
    // back is made on the job's box (the caller's own stop check ends the loop before the next
    // row). An error of a row made on the job's box reaches the caller as in the plain loop.
    std::optional<Made> next(const Inputs& current) {
        if (taken_ >= inputs_.size())
            return std::nullopt;
        const std::size_t index = taken_++;
        if (boxes_.empty()) {
            // The row is made inside job_->next(), on this thread, from `current`.
            current_ = &current;
            std::optional<Outcome> outcome = job_->next();
            current_ = nullptr;
            return outcome ? std::move(outcome->made) : std::nullopt;
        }
        if (options_.sharedBox) {
            // What the rows before and the loop left on the box.
            boxSettings_ = box_.Settings();
            fncSettled(boxSettings_);
        }
        std::optional<Outcome> outcome;
        if (index >= std::size_t(first_))
            outcome = job_->next();
        if (outcome && fncStands(*outcome, current, index)) {
            outcome->messages.show();
            if (options_.intoBox || options_.sharedBox) {
                box_.setSettings(outcome->end);
                if (options_.intoBox)
                    box_.AssignImage(*outcome->box);
                boxSettings_ = outcome->end;
            }
            if (options_.report)
                options_.report->append(outcome->report);
            fncSettled(outcome->end);
            return std::move(outcome->made);
        }
        outcome.reset();
        return fncMakeOnBox(current);
    }

    // next(), for a loop that may ask for rows past the last one the job was made with (its
    // basket grew): those are made on the job's box, as the plain loop makes them.
    Made fncTake(const Inputs& current) {
        std::optional<Made> made = next(current);
        return made ? std::move(*made) : fncMakeOnBox(current);
    }

private:
    // A row made on the job's box with `current`, as the plain loop makes it.
    Made fncMakeOnBox(const Inputs& current) {
        const WorkBoxRow row{box_, picture_, options_.tasks, options_.report, -1};
        if (boxes_.empty())
            return work_(row, current);
        // The settings the row leaves count even when it fails.
        if (boxSettings_ != settings_)
            box_.setSettings(settings_);
        boxSettings_ = settings_;
        struct Settle {
            WorkBoxRows& rows;
            ~Settle() {
                try {
                    rows.boxSettings_ = rows.box_.Settings();
                    rows.fncSettled(rows.boxSettings_);
                } catch (...) {
                }
            }
        } settle{*this};
        return work_(row, current);
    }

    struct Outcome {
        std::optional<Made> made;
        DeferredMessages messages;
        RunReport report;
        QByteArray start;
        QByteArray end;
        std::exception_ptr error;
        std::unique_ptr<BatchImageBox> box;
    };

    bool fncStands(const Outcome& outcome, const Inputs& current, std::size_t index) const {
        if (outcome.error || outcome.start != settings_ || current != inputs_[index])
            return false;
        return options_.quietRowsOnly ? outcome.messages.empty() : !outcome.messages.askedQuestion();
    }

    // Row `index` (from 1).
    Outcome fncWork(int index, int slot) {
        Outcome outcome;
        if (boxes_.empty()) {
            outcome.made.emplace(work_({box_, picture_, options_.tasks, options_.report, -1}, *current_));
            return outcome;
        }
        const Inputs& inputs = inputs_[std::size_t(index - 1)];
        BatchImageBox* box = boxes_[std::size_t(slot)].get();
        outcome.start = start_->forRow(index);
        {
            const DeferredMessages::Capture capture(outcome.messages);
            try {
                if (options_.intoBox) {
                    outcome.box = box->NewWorkBox();
                    if (!outcome.box)
                        throw std::runtime_error("The work box has no copy");
                    box = outcome.box.get();
                }
                box->setSettings(outcome.start);
                outcome.made.emplace(work_(
                    {*box, nullptr, workerTasks_, options_.report ? &outcome.report : nullptr, slot},
                    inputs));
                outcome.end = box->Settings();
            } catch (...) {
                outcome.error = std::current_exception();
            }
            // A slot's box keeps no image between its rows.
            if (!options_.intoBox) {
                try {
                    box->Clear();
                } catch (...) {
                    outcome.error = std::current_exception();
                }
            }
        }
        return outcome;
    }

    void fncSettled(const QByteArray& settings) {
        settings_ = settings;
        start_->settled(settings);
    }

    // The settings the rows after the first start from when the rows go one after the other:
    // those the first row leaves, found with a small picture in place of its file on a box of
    // its own, on a worker thread, its messages discarded. Only a guess: each row's start is
    // checked at its turn.
    QByteArray fncGuessSteady() {
        std::unique_ptr<BatchImageBox> box = box_.NewWorkBox();
        if (!box)
            return settings_;
        OrderedJob<QByteArray> guess(1, 2, [&](int, int) {
            DeferredMessages discarded;
            const DeferredMessages::Capture capture(discarded);
            try {
                const WorkBoxRowsParts::SampleSource sample;
                Inputs inputs = inputs_.front();
                inputs.source = sample.path();
                RunReport unread;
                box->setSettings(settings_);
                work_({*box, nullptr, workerTasks_, &unread, 0}, inputs);
                box->Clear();
                return box->Settings();
            } catch (...) {
                // A guess that could not be made costs only rows made again.
                return settings_;
            }
        });
        std::optional<QByteArray> steady = guess.next();
        return steady ? *steady : settings_;
    }

    BatchImageBox& box_;
    ui::PictureBox* picture_;
    const std::vector<Inputs> inputs_;
    const WorkBoxRowsOptions options_;
    const Work work_;
    // Rows made on the job's box before the workers' (with sharedBox).
    const int first_;
    std::unique_ptr<ui::ListView> taskCopy_;
    TaskBasketCall workerTasks_;
    // The settings the rows taken so far leave, and those the job's box holds.
    QByteArray settings_;
    QByteArray boxSettings_;
    std::optional<StartSettings> start_;
    std::size_t taken_ = 0;
    const Inputs* current_ = nullptr;
    std::vector<std::unique_ptr<BatchImageBox>> boxes_;
    std::optional<OrderedJob<Outcome>> job_;
};

// The inputs of a row that reads nothing but its file.
struct RowSource {
    QString source;
    friend bool operator==(const RowSource&, const RowSource&) = default;
};

}  // namespace pixmoor
