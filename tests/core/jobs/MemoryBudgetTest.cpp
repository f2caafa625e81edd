// The memory budget of a job's items: shares served in turn, an item larger than the budget
// running alone.
#include "core/jobs/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pixmoor {
namespace {

using namespace std::chrono_literals;

TEST(MemoryBudget, ALargeItemRunsAloneAndSmallOnesShare) {
    MemoryBudget budget(100);
    std::atomic<int> inUse = 0, most = 0, largeSawOthers = 0;
    const auto item = [&](std::int64_t bytes, bool large) {
        const MemoryBudget::Lease lease = budget.take(bytes);
        const int now = int(inUse += int(lease.bytes()));
        if (large && now != lease.bytes())
            ++largeSawOthers;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(5ms);
        inUse -= int(lease.bytes());
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back(item, 30, false);
    threads.emplace_back(item, 1000, true);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back(item, 30, false);
    for (std::thread& t : threads)
        t.join();
    EXPECT_LE(most, 100);
    EXPECT_EQ(largeSawOthers, 0);
    EXPECT_EQ(inUse, 0);
}

TEST(MemoryBudget, ALeaseGivesItsShareBackOnce) {
    MemoryBudget budget(10);
    MemoryBudget::Lease first = budget.take(10);
    MemoryBudget::Lease moved = std::move(first);
    EXPECT_EQ(first.bytes(), 0);
    EXPECT_EQ(moved.bytes(), 10);
    moved = MemoryBudget::Lease();
    // The whole budget is free again: this would wait forever otherwise.
    const MemoryBudget::Lease again = budget.take(10);
    EXPECT_EQ(again.bytes(), 10);
    EXPECT_GE(MemoryBudget::fncDefaultBytes(), std::int64_t(256) << 20);
}

}  // namespace
}  // namespace pixmoor
