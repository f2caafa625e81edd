/*
 * Builds argument packs for late-bound calls and makes those calls by name. Each helper first
 * turns the name into an identifier, returns that failure unchanged if there is one, and otherwise
 * invokes the member with its arguments packed in reverse.
 */
#include "platform/com/Dispatch.h"

#include <algorithm>

namespace pixmoor::com {

DispParams DispParams::positional(std::vector<Variant> args) {
    // Invoke expects the last argument first: a call with (1, 2, 3) is stored as {3, 2, 1}.
    std::reverse(args.begin(), args.end());
    return DispParams{std::move(args), {}};
}

DispParams DispParams::propertyPut(std::vector<Variant> indices, Variant value) {
    // The value goes in as the last argument, so reversing puts it first, where the single named
    // identifier applies to it: indices (2, 5) with value 9 become {9, 5, 2}.
    indices.push_back(std::move(value));
    DispParams params = positional(std::move(indices));
    params.NamedArgs.push_back(DISPID_PROPERTYPUT);
    return params;
}

namespace {

HRESULT idOf(IDispatch& object, const QString& name, DispId& id) {
    std::vector<DispId> ids;
    const HRESULT hr = object.GetIDsOfNames(QStringList{name}, ids);
    // An empty answer must not be read with front(); the identifier then becomes DISPID_UNKNOWN.
    id = ids.empty() ? DISPID_UNKNOWN : ids.front();
    return hr;
}

}  // namespace

HRESULT dispatchGet(IDispatch& object, const QString& name, Variant& result,
                    std::vector<Variant> indices) {
    DispId id = 0;
    if (const HRESULT hr = idOf(object, name, id); FAILED(hr))
        return hr;
    DispParams params = DispParams::positional(std::move(indices));
    return object.Invoke(id, DISPATCH_PROPERTYGET, params, &result, nullptr, nullptr);
}

HRESULT dispatchPut(IDispatch& object, const QString& name, Variant value,
                    std::vector<Variant> indices) {
    DispId id = 0;
    if (const HRESULT hr = idOf(object, name, id); FAILED(hr))
        return hr;
    DispParams params = DispParams::propertyPut(std::move(indices), std::move(value));
    return object.Invoke(id, DISPATCH_PROPERTYPUT, params, nullptr, nullptr, nullptr);
}

HRESULT dispatchCall(IDispatch& object, const QString& name, std::vector<Variant> args,
                     Variant* result, ExcepInfo* excepInfo) {
    DispId id = 0;
    if (const HRESULT hr = idOf(object, name, id); FAILED(hr))
        return hr;
    DispParams params = DispParams::positional(std::move(args));
    // Both flags are passed because a call by name with arguments may reach a method or a readable
    // property.
    return object.Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, params, result, excepInfo,
                         nullptr);
}

}  // namespace pixmoor::com
