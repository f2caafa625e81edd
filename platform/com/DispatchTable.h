#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/MemberList.h"
#include "platform/com/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace pixmoor::com {

// How one C++ parameter of a typed member maps onto the member list: its type and whether it
// is an out-parameter (a non-const reference; the last one of a get or a method with a result
// is the result).
struct ArgShape {
    ParamType Type;
    bool Out;
    bool operator==(const ArgShape&) const = default;
};

// A typed member bound to the dispatch table. `Call` takes the arguments in call order, each
// already coerced to its declared type, and leaves the out-parameters' values in their slots.
using Thunk = HRESULT (*)(void* object, std::span<Variant> args);
struct Binding {
    const char* Name;
    AccessorKind Kind;
    Thunk Call;
    std::span<const ArgShape> Shape;
};

// The conversion of one C++ parameter type from and to a coerced variant.
template <typename T, typename = void>
struct ArgTraits;

template <typename T>
struct ScalarTraits {
    static bool accepts(const Variant& v) { return v.get<T>() != nullptr; }
    static T from(const Variant& v) { return *v.get<T>(); }
    static Variant to(const T& value) { return Variant(value); }
};
template <>
struct ArgTraits<std::int16_t> : ScalarTraits<std::int16_t> {
    static constexpr ParamType kType = ParamType::I2;
};
template <>
struct ArgTraits<std::int32_t> : ScalarTraits<std::int32_t> {
    static constexpr ParamType kType = ParamType::I4;
};
template <>
struct ArgTraits<float> : ScalarTraits<float> {
    static constexpr ParamType kType = ParamType::R4;
};
template <>
struct ArgTraits<double> : ScalarTraits<double> {
    static constexpr ParamType kType = ParamType::R8;
};
template <>
struct ArgTraits<Date> : ScalarTraits<Date> {
    static constexpr ParamType kType = ParamType::Date;
};
template <>
struct ArgTraits<bool> : ScalarTraits<bool> {
    static constexpr ParamType kType = ParamType::Bool;
};
template <>
struct ArgTraits<QString> {
    static constexpr ParamType kType = ParamType::Bstr;
    static bool accepts(const Variant& v) { return v.get<Bstr>() != nullptr; }
    static QString from(const Variant& v) { return v.get<Bstr>()->Text; }
    // An empty text is given out as a null BSTR.
    static Variant to(const QString& value) {
        return value.isEmpty() ? Variant::nullString() : Variant(value);
    }
};
template <>
struct ArgTraits<Variant> {
    static constexpr ParamType kType = ParamType::Variant;
    static bool accepts(const Variant&) { return true; }
    static Variant from(const Variant& v) { return v; }
    static Variant to(const Variant& value) { return value; }
};
// OLE_COLOR travels as a 32-bit integer of the same bits.
template <>
struct ArgTraits<OleColor> {
    static constexpr ParamType kType = ParamType::OleColor;
    static bool accepts(const Variant& v) { return v.get<std::int32_t>() != nullptr; }
    static OleColor from(const Variant& v) { return {std::uint32_t(*v.get<std::int32_t>())}; }
    static Variant to(OleColor value) { return Variant(std::int32_t(value.Value)); }
};
// Enumerations travel as 32-bit integers.
template <typename E>
struct ArgTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ParamType kType = ParamType::Enum;
    static bool accepts(const Variant& v) { return v.get<std::int32_t>() != nullptr; }
    static E from(const Variant& v) { return E(*v.get<std::int32_t>()); }
    static Variant to(E value) { return Variant(std::int32_t(value)); }
};
// Interfaces: a class derived from IDispatch names its member-list type as kParamType
// (ParamType::Font or ParamType::Picture).
template <typename I>
struct ArgTraits<std::shared_ptr<I>, std::enable_if_t<std::is_base_of_v<IDispatch, I>>> {
    static constexpr ParamType kType = I::kParamType;
    static bool accepts(const Variant& v) {
        const auto* object = v.get<DispatchPtr>();
        return object && (!*object || std::dynamic_pointer_cast<I>(*object));
    }
    static std::shared_ptr<I> from(const Variant& v) {
        return std::dynamic_pointer_cast<I>(*v.get<DispatchPtr>());
    }
    static Variant to(const std::shared_ptr<I>& value) { return Variant(DispatchPtr(value)); }
};

template <auto Method>
struct Binder;

template <typename C, typename... A, HRESULT (C::*Method)(A...)>
struct Binder<Method> {
    template <typename P>
    static constexpr bool kIsOut =
        std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
    static constexpr std::array<ArgShape, sizeof...(A)> kShape = {
        ArgShape{ArgTraits<std::remove_cvref_t<A>>::kType, kIsOut<A>}...};

    static HRESULT Call(void* object, std::span<Variant> args) {
        return CallIndexed(object, args, std::index_sequence_for<A...>{});
    }

private:
    template <std::size_t... I>
    static HRESULT CallIndexed(void* object, std::span<Variant> args, std::index_sequence<I...>) {
        (void)args;  // unused by members without arguments
        if (!(... && (kIsOut<A> || ArgTraits<std::remove_cvref_t<A>>::accepts(args[I]))))
            return DISP_E_TYPEMISMATCH;
        std::tuple<std::remove_cvref_t<A>...> values{Take<A>(args[I])...};
        const HRESULT hr = (static_cast<C*>(object)->*Method)(std::get<I>(values)...);
        if (SUCCEEDED(hr))
            ((kIsOut<A> ? void(args[I] = ArgTraits<std::remove_cvref_t<A>>::to(std::get<I>(values)))
                        : void()),
             ...);
        return hr;
    }
    template <typename P>
    static std::remove_cvref_t<P> Take(const Variant& v) {
        if constexpr (kIsOut<P>)
            return {};
        else
            return ArgTraits<std::remove_cvref_t<P>>::from(v);
    }
};

// Binds a typed member function `HRESULT C::f(in..., out&...)` to an accessor of a member.
template <auto Method>
Binding bind(const char* name, AccessorKind kind) {
    return Binding{name, kind, &Binder<Method>::Call, Binder<Method>::kShape};
}

// The dispatch table of an interface: GetIDsOfNames and Invoke over the member list, with the
// standard argument handling of automation (coercion to the declared types before any member
// code runs, DISP_E_BADPARAMCOUNT, DISP_E_MEMBERNOTFOUND, DISP_E_UNKNOWNNAME and
// DISP_E_EXCEPTION with the error object's fields).
class DispatchTable {
public:
    // Throws std::invalid_argument when a binding names no declared accessor, is bound twice or
    // its C++ signature differs from the declared one.
    DispatchTable(std::vector<MemberInfo> members, std::span<const Binding> bindings);

    const std::vector<MemberInfo>& members() const { return members_; }
    const MemberInfo* member(DispId id) const;
    const MemberInfo* member(const QString& name) const;
    bool isBound(DispId id, AccessorKind kind) const;

    HRESULT GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) const;
    HRESULT Invoke(void* object, DispId id, std::uint16_t flags, DispParams& params,
                   Variant* result, ExcepInfo* excepInfo, std::uint32_t* argErr) const;

private:
    struct Bound {
        const AccessorInfo* Accessor;
        Thunk Call;
    };
    const AccessorInfo* chooseAccessor(const MemberInfo& member, std::uint16_t flags,
                                       const DispParams& params) const;

    std::vector<MemberInfo> members_;
    QHash<DispId, int> byId_;
    QHash<QString, int> byName_;
    QHash<quint64, Thunk> thunks_;
};

// Coerces an argument to a declared parameter type (OLE_COLOR accepts the ranges of both a
// signed and an unsigned 32-bit number).
HRESULT coerceArgument(Variant& dest, const Variant& source, ParamType type);

}  // namespace pixmoor::com
