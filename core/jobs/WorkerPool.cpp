#include "core/jobs/WorkerPool.h"

#include <sched.h>

#include <algorithm>

namespace pixmoor {
namespace {

thread_local bool tOnWorker = false;

}  // namespace

WorkerPool& WorkerPool::instance() {
    // Never destroyed: the threads wait for work until the process ends, and nothing runs
    // their thread-local state down while the rest of the program is being torn down.
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

int WorkerPool::fncAllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

bool WorkerPool::onWorkerThread() {
    return tOnWorker;
}

WorkerPool::WorkerPool() : size_(fncAllowedCores()) {}

void WorkerPool::run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (threads_.empty()) {
            threads_.reserve(std::size_t(size_));
            for (int i = 0; i < size_; ++i)
                threads_.emplace_back([this] { loop(); });
        }
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void WorkerPool::loop() {
    tOnWorker = true;
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !tasks_.empty(); });
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace pixmoor
