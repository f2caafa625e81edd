#pragma once

#include "platform/com/Dispatch.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pixmoor::com {

// An event sink made of one function, for the host of a control that raises its events
// through a connection point: every event reaches the handler with its dispatch identifier
// and its arguments in call order (first argument first).
class EventSink : public IDispatch {
public:
    using Handler = std::function<void(DispId id, const std::vector<Variant>& args)>;

    explicit EventSink(Handler handler) : handler_(std::move(handler)) {}

    HRESULT GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) override;
    HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, std::uint32_t* argErr) override;

    // Argument `index` of an event as a 32-bit integer; 0 when it is missing or no number.
    static std::int32_t argument(const std::vector<Variant>& args, std::size_t index);

private:
    Handler handler_;
};

}  // namespace pixmoor::com
