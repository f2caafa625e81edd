#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/HResult.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pixmoor::com {

// An outgoing interface that accepts one sink at a time. Events are calls of the sink's
// members by dispatch identifier, made synchronously; their results are ignored.
class SingleConnectionPoint {
public:
    // Connects `sink`; a second sink while one is connected gives CONNECT_E_CANNOTCONNECT.
    HRESULT Advise(DispatchPtr sink, std::uint32_t& cookie);
    HRESULT Unadvise(std::uint32_t cookie);
    const DispatchPtr& sink() const { return sink_; }

    // Called after the sink changed (connected or dropped).
    std::function<void()> OnSinkChanged;

    // Calls the event `id` with `args` (in call order) on the sink; nothing without a sink. A
    // sink that throws is stopped at this boundary, so the host's failure cannot end the
    // program from inside the control's message handling.
    void fire(DispId id, std::vector<Variant> args = {}) const;

private:
    DispatchPtr sink_;
    std::uint32_t cookie_ = 0;
    std::uint32_t nextCookie_ = 1;
};

}  // namespace pixmoor::com
