#pragma once

#include "core/jobs/WorkerPool.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace pixmoor {

namespace jobs {
// Waits on `ready` until `done` holds. On the user-interface thread the thread's events run
// meanwhile (a Cancel click, repaints), as a long job's yield lets them.
void waitLettingEventsRun(std::unique_lock<std::mutex>& lock, std::condition_variable& ready,
                          const std::function<bool()>& done);
}  // namespace jobs

// A loop over the items 1 .. count of a job (basket rows, files of a folder) whose items are
// worked on side by side on the worker pool and whose results the calling thread takes one by
// one in item order. The use of a loop over basket rows:
//
//     OrderedJob<Thumbnail> job(rows, workers, [&](int row, int slot) {
//         return fncMakeThumbnail(paths[row - 1], boxes[slot]);  // on a worker thread
//     });
//     while (std::optional<Thumbnail> made = job.next()) {     // in basket order
//         if (modMain::fncStopRequested()) { job.stop(); break; }
//         ...add the row, show its messages, advance the progress bar...
//     }
//
// `work(index, slot)` makes the result of item `index`; it runs on a worker thread and must only
// touch what no other item touches, or what is safe to share: `slot` (0 .. workers - 1) is held
// by no other item while this one runs, so per-worker resources (a work image box) can be kept
// by slot. The message boxes and error reports an item raises belong in its result
// (DeferredMessages), to be shown when the result is taken.
//
// At most `workers` items run at once, and at most `window` items (default 2 x workers) are
// under way or done but not yet taken: memory stays bounded whatever the number of items. With
// `workers` 1 no thread is used: next() runs each item on the calling thread, as a plain loop.
template <typename Result>
class OrderedJob {
public:
    using Work = std::function<Result(int index, int slot)>;

    OrderedJob(int count, int workers, Work work, int window = 0)
        : state_(std::make_shared<State>()) {
        State& s = *state_;
        s.count = count;
        s.workers = std::max(1, workers);
        s.window = std::max(s.workers, window > 0 ? window : 2 * s.workers);
        s.work = std::move(work);
        for (int slot = s.workers - 1; slot >= 0; --slot)
            s.freeSlots.push_back(slot);
    }

    // Stops the job and waits for the items under way; their results are dropped.
    ~OrderedJob() {
        stop();
        std::unique_lock lock(state_->mutex);
        state_->ready.wait(lock, [this] { return state_->running == 0; });
    }

    OrderedJob(const OrderedJob&) = delete;
    OrderedJob& operator=(const OrderedJob&) = delete;

    int workers() const { return state_->workers; }

    // No item starts once `test` gives true (it is asked on any thread, before each start): a
    // job's stop request holds the workers back at once, before the loop sees it.
    void setStopTest(std::function<bool()> test) {
        std::lock_guard lock(state_->mutex);
        state_->stopTest = std::move(test);
    }

    // The result of the next item in order, waiting for it; nothing after the last item, after
    // stop(), and when the stop test held the item back (the job is stopped then). An exception
    // the item's work raised is raised here, at the item's turn.
    std::optional<Result> next() {
        State& s = *state_;
        if (s.workers == 1) {
            if (s.stopped || s.nextTake > s.count || (s.stopTest && s.stopTest()))
                return std::nullopt;
            const int index = s.nextTake++;
            return s.work(index, 0);
        }
        std::unique_lock lock(s.mutex);
        dispatch(state_);
        // An item the stop test kept from starting never comes.
        const auto heldBack = [&s] {
            return s.nextDispatch <= s.nextTake && s.stopTest && s.stopTest();
        };
        jobs::waitLettingEventsRun(lock, s.ready, [&s, &heldBack] {
            return s.stopped || s.nextTake > s.count || s.done.count(s.nextTake) != 0 || heldBack();
        });
        if (s.stopped || s.nextTake > s.count)
            return std::nullopt;
        const auto found = s.done.find(s.nextTake);
        if (found == s.done.end() || found->second.heldBack) {
            // The stop test held the item back: the job ends here.
            s.stopped = true;
            return std::nullopt;
        }
        auto taken = s.done.extract(found);
        ++s.nextTake;
        dispatch(state_);
        lock.unlock();
        Outcome& outcome = taken.mapped();
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        return std::move(outcome.result);
    }

    // No item starts after this; items under way finish and their results are dropped, as are
    // the results not taken yet.
    void stop() {
        std::map<int, Outcome> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->stopped = true;
            dropped.swap(state_->done);
        }
        state_->ready.notify_all();
    }

private:
    struct Outcome {
        std::optional<Result> result;
        std::exception_ptr error;
        bool heldBack = false;
    };
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        int count = 0;
        int workers = 1;
        int window = 2;
        Work work;
        std::function<bool()> stopTest;
        int nextDispatch = 1;
        int nextTake = 1;
        int running = 0;
        bool stopped = false;
        std::vector<int> freeSlots;
        std::map<int, Outcome> done;
    };

    // Starts items while the limits allow; the caller holds the state's mutex.
    static void dispatch(const std::shared_ptr<State>& state) {
        State& s = *state;
        while (!s.stopped && s.nextDispatch <= s.count && s.running < s.workers &&
               s.nextDispatch - s.nextTake < s.window && !(s.stopTest && s.stopTest())) {
            const int index = s.nextDispatch++;
            const int slot = s.freeSlots.back();
            s.freeSlots.pop_back();
            ++s.running;
            WorkerPool::instance().run([state, index, slot] { execute(state, index, slot); });
        }
    }

    static void execute(const std::shared_ptr<State>& state, int index, int slot) {
        State& s = *state;
        std::optional<Outcome> outcome(std::in_place);
        {
            // An item waiting in the pool's queue when the job stopped does not start.
            std::lock_guard lock(s.mutex);
            outcome->heldBack = s.stopped || (s.stopTest && s.stopTest());
        }
        if (!outcome->heldBack) {
            try {
                outcome->result.emplace(s.work(index, slot));
            } catch (...) {
                outcome->error = std::current_exception();
            }
        }
        {
            std::lock_guard lock(s.mutex);
            if (!s.stopped) {
                s.done.emplace(index, std::move(*outcome));
                outcome.reset();
            }
        }
        // A dropped result is destroyed outside the lock, while its item still counts as
        // under way: the job's owner waits for it.
        outcome.reset();
        {
            std::lock_guard lock(s.mutex);
            s.freeSlots.push_back(slot);
            --s.running;
            dispatch(state);
        }
        s.ready.notify_all();
    }

    std::shared_ptr<State> state_;
};

}  // namespace pixmoor
