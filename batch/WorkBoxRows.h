#pragma once

#include "batch/BatchImageBox.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/OrderedJob.h"
#include "platform/ui/PictureBox.h"

#include <QByteArray>
#include <QString>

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

// The rows of a basket job that loads each basket image into the main window's work box, puts
// it through the task basket and shapes it (the multi-page documents, the animation tools),
// made side by side on the worker pool and taken in basket order.
//
// `work(box, picture, inputs)` makes one row from its inputs (the row's file `source` and what
// else of the row it reads) in `box`; `picture` is the picture box that keeps the loading
// pipeline's picture on the job's thread, nullptr on a worker (where the row keeps it). On a
// worker it runs with a work box of its own, started from the settings the row would find on
// the job's box when the rows go one after the other, and its message boxes and error reports
// are recorded. At the row's turn, on the job's thread, the messages are shown and the worker's
// result is used; a row that cannot stand as it is (it started from other settings than the
// row before left, it asked the user something, it failed, or its inputs changed since the
// worker read them) is made again on the job's box, as the rows one after the other make it.
// With one worker every row is made on the job's box on the calling thread, as a plain loop.
//
// With `intoBox`, the job's box holds the row's image when next() gives the row (each worker's
// row then has a box of its own, whose image the job's box takes). In every case the job's box
// is left with the settings the rows taken leave on it.
template <typename Made, typename Inputs>
class WorkBoxRows {
public:
    using Work =
        std::function<Made(BatchImageBox& box, ui::PictureBox* picture, const Inputs& inputs)>;

    WorkBoxRows(BatchImageBox& box, ui::PictureBox* picture, std::vector<Inputs> inputs,
                int workers, bool intoBox, Work work)
        : box_(box),
          picture_(picture),
          inputs_(std::move(inputs)),
          intoBox_(intoBox),
          work_(std::move(work)),
          settings_(workers > 1 ? box.Settings() : QByteArray()),
          start_(settings_, workers > 1 && !inputs_.empty() ? fncGuessSteady() : settings_) {
        if (workers > 1)
            for (int i = 0; i < workers; ++i)
                boxes_.push_back(box.NewWorkBox());
        job_.emplace(int(inputs_.size()), workers,
                     [this](int index, int slot) { return fncWork(index, slot); });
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
        // With one worker the row is made inside job_->next(), on this thread, from `current`.
        current_ = &current;
        std::optional<Outcome> outcome = job_->next();
        current_ = nullptr;
        if (boxes_.empty())
            return outcome ? std::move(outcome->made) : std::nullopt;
        if (outcome && !outcome->error && outcome->start == settings_ &&
            !outcome->messages.askedQuestion() && current == inputs_[index]) {
            outcome->messages.show();
            if (intoBox_) {
                box_.setSettings(outcome->end);
                box_.AssignImage(*outcome->box);
                boxSettings_ = outcome->end;
            }
            fncSettled(outcome->end);
            return std::move(outcome->made);
        }
        outcome.reset();
        // Made again on the job's box; the settings it leaves count even when it fails.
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
        return work_(box_, picture_, current);
    }

private:
    struct Outcome {
        std::optional<Made> made;
        DeferredMessages messages;
        QByteArray start;
        QByteArray end;
        std::exception_ptr error;
        std::unique_ptr<BatchImageBox> box;
    };

    Outcome fncWork(int index, int slot) {
        Outcome outcome;
        if (boxes_.empty()) {
            outcome.made.emplace(work_(box_, picture_, *current_));
            return outcome;
        }
        const Inputs& inputs = inputs_[std::size_t(index - 1)];
        BatchImageBox* box = boxes_[std::size_t(slot)].get();
        outcome.start = start_.forRow(index);
        {
            const DeferredMessages::Capture capture(outcome.messages);
            try {
                if (intoBox_) {
                    outcome.box = box->NewWorkBox();
                    if (!outcome.box)
                        throw std::runtime_error("The work box has no copy");
                    box = outcome.box.get();
                }
                box->setSettings(outcome.start);
                outcome.made.emplace(work_(*box, nullptr, inputs));
                outcome.end = box->Settings();
                // A slot's box keeps no image between its rows.
                if (!intoBox_)
                    box->Clear();
            } catch (...) {
                outcome.error = std::current_exception();
            }
        }
        return outcome;
    }

    void fncSettled(const QByteArray& settings) {
        settings_ = settings;
        start_.settled(settings);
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
                box->setSettings(settings_);
                work_(*box, nullptr, inputs);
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
    const bool intoBox_;
    const Work work_;
    // The settings the rows taken so far leave, and those the job's box holds.
    QByteArray settings_;
    QByteArray boxSettings_ = settings_;
    StartSettings start_;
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
