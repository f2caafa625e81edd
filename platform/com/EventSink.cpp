/*
 * Forwards each incoming event to one handler function and ignores the result and error outputs;
 * an empty handler drops the event and still reports success.
 */
#include "platform/com/EventSink.h"

namespace pixmoor::com {

HRESULT EventSink::GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) {
    ids.assign(std::size_t(names.size()), DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DispId id, std::uint16_t /*flags*/, DispParams& params,
                          Variant* /*result*/, ExcepInfo* /*excepInfo*/,
                          std::uint32_t* /*argErr*/) {
    // Args arrives last argument first, so reverse iterators restore call order.
    if (handler_)
        handler_(id, std::vector<Variant>(params.Args.rbegin(), params.Args.rend()));
    return S_OK;
}

std::int32_t EventSink::argument(const std::vector<Variant>& args, std::size_t index) {
    if (index >= args.size())
        return 0;
    Variant number;
    // Failed conversions give 0, the same as a missing argument.
    if (VariantChangeType(number, args[index], VT_I4) != S_OK)
        return 0;
    const std::int32_t* value = number.get<std::int32_t>();
    return value ? *value : 0;
}

}  // namespace pixmoor::com
