/*
 * Records the message boxes and error reports raised on a thread and replays them later. Both
 * kinds share one list, which keeps their order relative to each other.
 */
#include "core/jobs/DeferredMessages.h"

namespace pixmoor {

DeferredMessages::Capture::Capture(DeferredMessages& messages)
    : boxes_([&messages](const vb::MsgBoxRequest& request) {
          // The low four bits hold the button set; the icon bits above them must not count as a
          // choice.
          if ((request.buttons & 0xF) != vb::vbOKOnly)
              messages.askedQuestion_ = true;
          messages.entries_.emplace_back(request);
          return vb::fncDefaultAnswer(request.buttons);
      }),
      reports_([&messages](const modGlobalErrorHandling::ErrorReport& report) {
          messages.entries_.emplace_back(report);
      }) {}

void DeferredMessages::show(std::size_t first, std::size_t last) const {
    for (std::size_t i = first; i < last && i < entries_.size(); ++i) {
        if (const auto* box = std::get_if<vb::MsgBoxRequest>(&entries_[i]))
            vb::MsgBox(box->prompt, box->buttons, box->title);
        else
            modGlobalErrorHandling::subShowReport(
                std::get<modGlobalErrorHandling::ErrorReport>(entries_[i]));
    }
}

}  // namespace pixmoor
