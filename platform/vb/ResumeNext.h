#pragma once

#include <utility>

namespace pixmoor::vb {

// One step run under "On Error Resume Next": whatever the step raises is dropped and the
// caller goes on with its next step.
template <typename Step>
void ResumeNext(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
    } catch (...) {
    }
}

}  // namespace pixmoor::vb
