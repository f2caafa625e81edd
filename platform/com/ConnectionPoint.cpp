/*
 * Holds a single event sink and passes events to it. Advise hands out a cookie that Unadvise must
 * present to disconnect, and fire does nothing in between connections.
 */
#include "platform/com/ConnectionPoint.h"

#include <QDebug>

#include <exception>

namespace pixmoor::com {

HRESULT SingleConnectionPoint::Advise(DispatchPtr sink, std::uint32_t& cookie) {
    cookie = 0;
    if (!sink)
        return E_POINTER;
    if (sink_)
        return CONNECT_E_CANNOTCONNECT;
    sink_ = std::move(sink);
    // Cookies count up from 1, so one from an earlier connection does not match a later sink.
    cookie_ = cookie = nextCookie_++;
    if (OnSinkChanged)
        OnSinkChanged();
    return S_OK;
}

HRESULT SingleConnectionPoint::Unadvise(std::uint32_t cookie) {
    // The sink test is needed as well: with nothing connected cookie_ is 0, and a cookie of 0
    // would match.
    if (!sink_ || cookie != cookie_)
        return CONNECT_E_NOCONNECTION;
    sink_.reset();
    cookie_ = 0;
    if (OnSinkChanged)
        OnSinkChanged();
    return S_OK;
}

void SingleConnectionPoint::fire(DispId id, std::vector<Variant> args) const {
    // Keep the sink alive through the call even if the handler disconnects it.
    const DispatchPtr sink = sink_;
    if (!sink)
        return;
    DispParams params = DispParams::positional(std::move(args));
    try {
        sink->Invoke(id, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    } catch (const std::exception& error) {
        qWarning("Event handler failed: %s", error.what());
    } catch (...) {
        qWarning("Event handler failed");
    }
}

}  // namespace pixmoor::com
