#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace pixmoor::com {

// The arguments of an Invoke call as automation passes them: `Args` in reverse order (the last
// argument first), named arguments at the front of it with their identifiers in `NamedArgs`.
// A property put passes its value as the one named argument DISPID_PROPERTYPUT.
struct DispParams {
    std::vector<Variant> Args;
    std::vector<DispId> NamedArgs;

    // Arguments given in call order (first argument first).
    static DispParams positional(std::vector<Variant> args);
    // The arguments of a property put: index arguments in call order, then the value.
    static DispParams propertyPut(std::vector<Variant> indices, Variant value);
};

// What Invoke reports when the member failed with an error object (DISP_E_EXCEPTION).
struct ExcepInfo {
    std::uint16_t Code = 0;
    QString Source;
    QString Description;
    QString HelpFile;
    std::uint32_t HelpContext = 0;
    HRESULT SCode = 0;
};

// An automation object reached by dispatch identifier.
class IDispatch {
public:
    virtual ~IDispatch() = default;
    virtual std::uint32_t GetTypeInfoCount() const { return 0; }
    // Maps the member name (names[0]; further names are its parameters) to identifiers; names
    // compare case-insensitively. An unknown name gives DISPID_UNKNOWN and DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) = 0;
    // Calls a member. `result`, `excepInfo` and `argErr` may be null.
    virtual HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                           ExcepInfo* excepInfo, std::uint32_t* argErr) = 0;
};

// Late-bound helpers of callers: a property get, a property put and a method call by name.
HRESULT dispatchGet(IDispatch& object, const QString& name, Variant& result,
                    std::vector<Variant> indices = {});
HRESULT dispatchPut(IDispatch& object, const QString& name, Variant value,
                    std::vector<Variant> indices = {});
HRESULT dispatchCall(IDispatch& object, const QString& name, std::vector<Variant> args,
                     Variant* result = nullptr, ExcepInfo* excepInfo = nullptr);

}  // namespace pixmoor::com
