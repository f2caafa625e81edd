/*
 * Loads a decoder library on first demand and turns its absence into an error.
 */
#include "batch/loading/OutsideLibrary.h"

#include "platform/vb/Err.h"

namespace pixmoor {

bool OutsideLibrary::available() {
    std::lock_guard lock(loading_);
    if (state_ == State::Untried) {
        library_.setFileName(fileName_);
        // Either outcome is final: a failed load is not tried again.
        state_ = library_.load() && resolveAll() ? State::Loaded : State::Missing;
    }
    return state_ == State::Loaded;
}

void OutsideLibrary::require() {
    if (!available())
        throw vb::Err(vb::vbErrFileNotFound, QStringLiteral("File not found: %1").arg(fileName_));
}

}  // namespace pixmoor
