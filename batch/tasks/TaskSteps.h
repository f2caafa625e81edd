#pragma once

#include "batch/BatchImageBox.h"
#include "platform/vb/Err.h"

#include <cstdint>

namespace pixmoor::TaskSteps {

// Runs one statement of a task row: a failure of the image box (E_UNEXPECTED) or a parameter
// that is not a number or a Boolean (type mismatch) skips just this statement; every other
// error goes on to the executor, which reports it and ends the run.
template <typename Statement>
void step(Statement&& statement) {
    try {
        statement();
    } catch (const vb::Err& err) {
        if (err.number() != kImageBoxFailure && err.number() != vb::vbErrTypeMismatch)
            throw;
    }
}

// a / b as the tasks compute it: division by zero is error 11.
double ratio(std::int32_t a, std::int32_t b);

}  // namespace pixmoor::TaskSteps
