// The ordered loop over the worker pool: results in item order whatever order the items end
// in, per-worker slots never shared, the limits on items under way, errors at their item's turn,
// a stop (or a stop request) starting nothing more, one worker as a plain loop.
#include "core/jobs/OrderedJob.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace pixmoor {
namespace {

using namespace std::chrono_literals;

// Items end out of order: later items are quicker.
void settle(int index) {
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (8 - index % 8)));
}

TEST(OrderedJob, ResultsComeInItemOrderWithSlotsNeverShared) {
    const int workers = 4;
    std::array<std::atomic<int>, workers> holders{};
    std::atomic<int> running = 0, mostRunning = 0, sharedSlot = 0;
    OrderedJob<int> job(40, workers, [&](int index, int slot) {
        if (holders[std::size_t(slot)].fetch_add(1) != 0)
            ++sharedSlot;
        const int now = ++running;
        for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
        }
        settle(index);
        --running;
        --holders[std::size_t(slot)];
        return index * 10;
    });
    for (int i = 1; i <= 40; ++i) {
        const std::optional<int> result = job.next();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, i * 10);
    }
    EXPECT_FALSE(job.next());
    EXPECT_EQ(sharedSlot, 0);
    EXPECT_LE(mostRunning, workers);
    EXPECT_GE(mostRunning, 2) << "the items ran one after the other";
}

TEST(OrderedJob, NoMoreItemsAreUnderWayThanTheWindow) {
    std::atomic<int> started = 0;
    OrderedJob<int> job(
        100, 4,
        [&](int index, int) {
            ++started;
            return index;
        },
        6);
    ASSERT_EQ(job.next(), 1);
    std::this_thread::sleep_for(50ms);
    // Item 1 taken: items 2 .. 7 may be under way or waiting, no more.
    EXPECT_LE(started, 7);
    for (int i = 2; i <= 100; ++i)
        ASSERT_EQ(job.next(), i);
    EXPECT_EQ(started, 100);
}

TEST(OrderedJob, AnErrorComesAtItsItemsTurn) {
    OrderedJob<int> job(6, 3, [](int index, int) {
        if (index == 4)
            throw std::runtime_error("item 4");
        settle(index);
        return index;
    });
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(job.next(), i);
    EXPECT_THROW(job.next(), std::runtime_error);
    EXPECT_EQ(job.next(), 5);
}

TEST(OrderedJob, AStopStartsNoMoreItemsAndDropsTheirResults) {
    std::atomic<int> started = 0;
    std::atomic<int> destroyed = 0;
    struct Counted {
        std::atomic<int>* destroyed;
        Counted(std::atomic<int>* d) : destroyed(d) {}
        Counted(Counted&& other) noexcept : destroyed(std::exchange(other.destroyed, nullptr)) {}
        Counted& operator=(Counted&&) = delete;
        ~Counted() {
            if (destroyed)
                ++*destroyed;
        }
    };
    {
        OrderedJob<Counted> job(50, 4, [&](int, int) {
            ++started;
            std::this_thread::sleep_for(2ms);
            return Counted(&destroyed);
        });
        ASSERT_TRUE(job.next());
        job.stop();
        const int atStop = started;
        EXPECT_FALSE(job.next());
        std::this_thread::sleep_for(20ms);
        EXPECT_LE(started, atStop + 4) << "items started after the stop";
    }
    // Every result made was destroyed (the taken one, the dropped ones), none is left behind.
    EXPECT_EQ(destroyed, started);
    EXPECT_LT(started, 50);
}

TEST(OrderedJob, AStopRequestHoldsTheItemsBack) {
    // The request comes as the third result is taken (a Stop click while the loop shows it):
    // items still waiting for a worker never start, the results come in order until the first
    // item held back.
    std::atomic<bool> stopRequested = false;
    std::atomic<int> started = 0;
    OrderedJob<int> job(50, 4, [&](int index, int) {
        ++started;
        std::this_thread::sleep_for(1ms);
        return index;
    });
    job.setStopTest([&] { return stopRequested.load(); });
    int taken = 0;
    while (const std::optional<int> index = job.next()) {
        EXPECT_EQ(*index, ++taken);
        if (taken == 3)
            stopRequested = true;
    }
    EXPECT_GE(taken, 3);
    EXPECT_LT(taken, 50);
    EXPECT_LE(started, 3 + 2 * 4) << "items started after the request";
}

TEST(OrderedJob, OneWorkerIsAPlainLoopOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    int made = 0;
    OrderedJob<int> job(3, 1, [&](int index, int slot) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(slot, 0);
        ++made;
        return index;
    });
    EXPECT_EQ(made, 0) << "nothing runs before it is asked for";
    EXPECT_EQ(job.next(), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(job.next(), 2);
    EXPECT_EQ(job.next(), 3);
    EXPECT_FALSE(job.next());
    EXPECT_FALSE(WorkerPool::onWorkerThread());
}

TEST(OrderedJob, TheEventsOfTheWaitingThreadRun) {
    // A queued call made while the job runs is handled during the wait for an item.
    bool handled = false;
    OrderedJob<int> job(2, 2, [](int index, int) {
        std::this_thread::sleep_for(30ms);
        return index;
    });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { handled = true; }, Qt::QueuedConnection);
    EXPECT_EQ(job.next(), 1);
    EXPECT_TRUE(handled);
}

}  // namespace
}  // namespace pixmoor
