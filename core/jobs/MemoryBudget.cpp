/*
 * Shares out a fixed number of bytes among threads, first come, first served. Each taker draws a
 * ticket and sleeps until its turn has come and enough is free; the lease it gets returns the
 * bytes when it ends, which wakes the waiters.
 */
#include "core/jobs/MemoryBudget.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace pixmoor {
namespace {

constexpr std::int64_t kMinimum = std::int64_t(256) << 20;

// MemAvailable of /proc/meminfo in bytes, or -1.
std::int64_t availableMemory() {
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    while (!info.atEnd()) {
        const QByteArray line = info.readLine();
        if (!line.startsWith("MemAvailable:"))
            continue;
        // A line without a readable number gives -1, and the caller then falls back to the
        // physical memory.
        const QList<QByteArray> parts = line.simplified().split(' ');
        bool ok = false;
        const std::int64_t kilobytes = parts.value(1).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

}  // namespace

MemoryBudget::MemoryBudget(std::int64_t bytes)
    : total_(std::max<std::int64_t>(1, bytes)), free_(total_) {}

std::int64_t MemoryBudget::fncDefaultBytes() {
    std::int64_t available = availableMemory();
    if (available < 0)
        available = std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    return std::max(kMinimum, available / 5 * 3);
}

MemoryBudget::Lease MemoryBudget::take(std::int64_t bytes) {
    // A request above the total could never be met and would block its thread and all later
    // takers.
    bytes = std::clamp<std::int64_t>(bytes, 0, total_);
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    // A small request waits behind a larger earlier one even if it would fit, so large items are
    // not starved.
    changed_.wait(lock, [&] { return serving_ == ticket && free_ >= bytes; });
    free_ -= bytes;
    ++serving_;
    lock.unlock();
    // All waiters are woken, because only the one holding the next ticket can go on.
    changed_.notify_all();
    return Lease(this, bytes);
}

void MemoryBudget::giveBack(std::int64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        free_ += bytes;
    }
    changed_.notify_all();
}

MemoryBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryBudget::Lease& MemoryBudget::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        // The share held so far goes back first, or its bytes would be lost to the budget.
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

MemoryBudget::Lease::~Lease() {
    release();
}

void MemoryBudget::Lease::release() {
    if (budget_)
        budget_->giveBack(bytes_);
    // Clearing the pointer makes a second release do nothing.
    budget_ = nullptr;
    bytes_ = 0;
}

}  // namespace pixmoor
