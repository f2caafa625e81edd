#pragma once

#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/MsgBox.h"

#include <cstddef>
#include <variant>
#include <vector>

namespace pixmoor {

// The message boxes and error reports of one item of a job, recorded on the worker thread that
// ran it, for the user-interface thread to show in item order: what the user sees is what one
// thread running the items one after the other would have shown.
class DeferredMessages {
public:
    // While it lives, the message boxes and error reports raised on the calling thread are
    // recorded into `messages` instead of shown. A message box is answered with its default
    // button's answer (OK for the information boxes of the jobs).
    class Capture {
    public:
        explicit Capture(DeferredMessages& messages);

    private:
        vb::ScopedThreadMsgBoxHandler boxes_;
        modGlobalErrorHandling::ScopedReportCapture reports_;
    };

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // True when a recorded message box offered a choice (more than one button): the item went
    // on with the default answer, not the user's, and must run again where the user can answer.
    bool askedQuestion() const { return askedQuestion_; }

    // Shows the messages from `first` up to `last` (not included), in the order they were
    // raised, on the calling thread.
    void show(std::size_t first, std::size_t last) const;
    void show() const { show(0, size()); }

private:
    std::vector<std::variant<vb::MsgBoxRequest, modGlobalErrorHandling::ErrorReport>> entries_;
    bool askedQuestion_ = false;
};

}  // namespace pixmoor
