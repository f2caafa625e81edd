/*
 * Settles how many workers a job gets.
 */
#include "core/jobs/JobWorkers.h"

#include "core/jobs/WorkerPool.h"
#include "core/settings/SettingsRecords.h"

#include <algorithm>

namespace pixmoor {

int fncJobWorkers(std::int64_t items) {
    const int cores = WorkerPool::fncAllowedCores();
    const int wanted =
        gSaveSingle.iWorkers > 0 ? std::min<int>(gSaveSingle.iWorkers, cores) : cores;
    // With 8 cores, setting 0 and 3 items this gives 3; with no items it still gives 1.
    return int(std::clamp<std::int64_t>(std::min<std::int64_t>(wanted, items), 1, cores));
}

}  // namespace pixmoor
