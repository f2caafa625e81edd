#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pixmoor {

// The program's one set of worker threads, shared by every long job that runs its items side
// by side (the batch, the folder listing's thumbnails, the basket's adding). Tasks run in the
// order they were handed in, each on whichever thread is free; the threads are made on first
// use, one per core this process may run on, and live until the program ends. Jobs do not use
// the pool directly but through OrderedJob (core/jobs/OrderedJob.h), which keeps their results
// in item order and bounds how many items are under way.
class WorkerPool {
public:
    static WorkerPool& instance();

    // The cores this process may run on (under taskset, the allowed ones); at least 1.
    static int fncAllowedCores();

    // The number of threads: fncAllowedCores() when the pool was made.
    int size() const { return size_; }

    // Runs `task` on a worker thread. A task must not throw.
    void run(std::function<void()> task);

    // True on one of the pool's threads.
    static bool onWorkerThread();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    WorkerPool();
    void loop();

    const int size_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
};

}  // namespace pixmoor
