#pragma once

#include "batch/BatchImageBox.h"
#include "platform/vb/Err.h"

#include <cstdint>

namespace pixmoor::TaskSteps {

// While one of these lives on the thread, step() lets every error through: the task preview
// runs the executor's statements and stops at the first failure instead of skipping it.
class StrictSteps {
public:
    StrictSteps() { ++depth(); }
    ~StrictSteps() { --depth(); }
    StrictSteps(const StrictSteps&) = delete;
    StrictSteps& operator=(const StrictSteps&) = delete;
    static bool active() { return depth() > 0; }

private:
    static int& depth() {
        thread_local int value = 0;
        return value;
    }
};

// Runs one statement of a task row: a failure of the image box (E_UNEXPECTED) or a parameter
// that is not a number or a Boolean (type mismatch) skips just this statement; every other
// error goes on to the executor, which reports it and ends the run.
template <typename Statement>
void step(Statement&& statement) {
    try {
        statement();
    } catch (const vb::Err& err) {
        if (StrictSteps::active() ||
            (err.number() != kImageBoxFailure && err.number() != vb::vbErrTypeMismatch))
            throw;
    }
}

// a / b as the tasks compute it: division by zero is error 11.
double ratio(std::int32_t a, std::int32_t b);

}  // namespace pixmoor::TaskSteps
