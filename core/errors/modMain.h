#pragma once

#include <cstdint>

// The process-wide stop flag of long jobs.
namespace pixmoor::modMain {

// 0 = run, -1 = stop requested. Cleared by every job at its start and when it sees -1; set by
// the Cancel buttons of the status window and of the tools that run their own loops.
extern std::int16_t gblnStopProcess;

// One turn of a job's loop protocol, before each item: lets pending events run once (this is
// when a Cancel click is handled), then tests the flag. When a stop was requested the flag is
// cleared and true is returned: the job leaves its loop.
bool fncStopRequested();

}  // namespace pixmoor::modMain
