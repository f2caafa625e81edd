#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pixmoor {

// The memory that the items of a job under way may use together. An item takes its share
// before it decodes its image and gives it back when it is done with it; an item that needs
// more than is free waits, in turn, until items under way give back theirs. An item larger than
// the whole budget takes all of it and so runs alone: a very large image slows the job down
// instead of making it run out of memory.
class MemoryBudget {
public:
    explicit MemoryBudget(std::int64_t bytes);

    // A job's budget: three fifths of the memory available now (of the physical memory when the
    // system does not say), at least 256 MB.
    static std::int64_t fncDefaultBytes();

    std::int64_t total() const { return total_; }

    // A share taken from the budget, given back when the lease ends.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();
        std::int64_t bytes() const { return bytes_; }

    private:
        friend class MemoryBudget;
        Lease(MemoryBudget* budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
        void release();
        MemoryBudget* budget_ = nullptr;
        std::int64_t bytes_ = 0;
    };

    // Waits until `bytes` (at most the whole budget) are free and takes them; takers are served
    // in the order they asked.
    Lease take(std::int64_t bytes);

    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

private:
    void giveBack(std::int64_t bytes);

    const std::int64_t total_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t free_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace pixmoor
