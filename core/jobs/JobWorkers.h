#pragma once

#include <cstdint>

namespace pixmoor {

// The workers of a job over `items` items (the batch, the folder listing's thumbnails, the
// basket's adding): the SaveSingle setting iWorkers, 0 (its first-run value) for one per core,
// at most the cores this process may run on and the number of items. 1 means no worker thread:
// the items go one after the other on the job's own thread.
int fncJobWorkers(std::int64_t items);

}  // namespace pixmoor
