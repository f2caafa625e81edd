/*
 * Joins a member list to typed C++ member functions and runs automation calls through them. The
 * constructor indexes the members and checks each binding against its declaration; afterwards the
 * const methods only read those maps. Invoke picks an accessor from the flags, puts the reversed
 * and named arguments into call order, coerces them into a scratch vector and hands that to the
 * thunk. Out-parameters and the result are copied back only on success, while a failure is
 * reported through the thread's error object if the member left one.
 */
#include "platform/com/DispatchTable.h"

#include "platform/com/ErrorInfo.h"

#include <cmath>
#include <stdexcept>

namespace pixmoor::com {

namespace {

// Packs the identifier above an 8-bit kind, so the accessors of one property get separate entries:
// identifier 5 with akPut (4) gives 5 * 256 + 4 = 1284. The unsigned cast stops a negative
// identifier from sign-extending.
quint64 key(DispId id, AccessorKind kind) {
    return (quint64(std::uint32_t(id)) << 8) | kind;
}

std::vector<ArgShape> declaredShape(const AccessorInfo& accessor) {
    std::vector<ArgShape> shape;
    for (const ParamInfo& p : accessor.Params)
        shape.push_back({p.Type, p.Out});
    // The result comes last, as an out shape, because the bound C++ function returns it through
    // its final reference parameter.
    if (accessor.Result)
        shape.push_back({accessor.Result->Type, true});
    return shape;
}

VarType varTypeOf(ParamType type) {
    switch (type) {
        case ParamType::I2:
            return VT_I2;
        case ParamType::I4:
        case ParamType::Enum:
            return VT_I4;
        case ParamType::R4:
            return VT_R4;
        case ParamType::R8:
            return VT_R8;
        case ParamType::Bstr:
            return VT_BSTR;
        case ParamType::Bool:
            return VT_BOOL;
        case ParamType::Date:
            return VT_DATE;
        case ParamType::Font:
        case ParamType::Picture:
            return VT_DISPATCH;
        case ParamType::Variant:
        case ParamType::OleColor:
            break;
    }
    return VT_VARIANT;
}

}  // namespace

HRESULT coerceArgument(Variant& dest, const Variant& source, ParamType type) {
    if (type != ParamType::OleColor)
        return VariantChangeType(dest, source, varTypeOf(type));
    // Going through a double lets one range check cover signed and unsigned spellings of a colour:
    // 4294967295 and -1 both end up as the integer -1.
    Variant number;
    if (const HRESULT hr = VariantChangeType(number, source, VT_R8); FAILED(hr))
        return hr;
    const double value = std::nearbyint(*number.get<double>());
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(value >= -2147483648.0 && value <= 4294967295.0))
        return DISP_E_OVERFLOW;
    // The step through int64 is needed because converting a negative double straight to an
    // unsigned type is undefined.
    dest = Variant(std::int32_t(std::uint32_t(std::int64_t(value))));
    return S_OK;
}

DispatchTable::DispatchTable(std::vector<MemberInfo> members, std::span<const Binding> bindings)
    : members_(std::move(members)) {
    for (int i = 0; i < int(members_.size()); ++i) {
        // The maps hold positions in members_, not copies. Names are stored in lower case, and
        // lookups must fold them the same way.
        byId_.insert(members_[i].Id, i);
        byName_.insert(members_[i].Name.toLower(), i);
    }
    for (const Binding& binding : bindings) {
        const QString name = QString::fromLatin1(binding.Name);
        const MemberInfo* info = member(name);
        const AccessorInfo* accessor = info ? info->accessor(binding.Kind) : nullptr;
        if (!accessor)
            throw std::invalid_argument(
                (name + QStringLiteral(": no such accessor")).toStdString());
        const std::vector<ArgShape> expected = declaredShape(*accessor);
        // The four-iterator form also compares lengths, so a missing or extra C++ parameter is
        // caught here rather than by a thunk indexing past its arguments.
        if (!std::equal(expected.begin(), expected.end(), binding.Shape.begin(),
                        binding.Shape.end()))
            throw std::invalid_argument(
                (name + QStringLiteral(": signature differs from the member list")).toStdString());
        if (thunks_.contains(key(info->Id, binding.Kind)))
            throw std::invalid_argument((name + QStringLiteral(": bound twice")).toStdString());
        thunks_.insert(key(info->Id, binding.Kind), binding.Call);
    }
}

// The returned pointer refers into members_ and is valid only as long as the table is.
const MemberInfo* DispatchTable::member(DispId id) const {
    const auto it = byId_.constFind(id);
    return it == byId_.constEnd() ? nullptr : &members_[*it];
}

const MemberInfo* DispatchTable::member(const QString& name) const {
    const auto it = byName_.constFind(name.toLower());
    return it == byName_.constEnd() ? nullptr : &members_[*it];
}

bool DispatchTable::isBound(DispId id, AccessorKind kind) const {
    return thunks_.contains(key(id, kind));
}

HRESULT DispatchTable::GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) const {
    ids.assign(names.size(), DISPID_UNKNOWN);
    const MemberInfo* info = names.isEmpty() ? nullptr : member(names.front());
    if (!info)
        return DISP_E_UNKNOWNNAME;
    // Parameter identifiers are zero-based positions in the first accessor's parameter list, the
    // same numbers Invoke accepts in NamedArgs. An unknown parameter name keeps DISPID_UNKNOWN and
    // makes the call fail, but the other names are still resolved.
    ids[0] = info->Id;
    HRESULT hr = S_OK;
    const std::vector<ParamInfo>& params = info->Accessors.front().Params;
    for (qsizetype n = 1; n < names.size(); ++n) {
        const auto it = std::find_if(params.begin(), params.end(), [&](const ParamInfo& p) {
            return p.Name.compare(names[n], Qt::CaseInsensitive) == 0;
        });
        if (it == params.end())
            hr = DISP_E_UNKNOWNNAME;
        else
            ids[n] = DispId(it - params.begin());
    }
    return hr;
}

const AccessorInfo* DispatchTable::chooseAccessor(const MemberInfo& info, std::uint16_t flags,
                                                  const DispParams& params) const {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // Put and put by reference are offered together: an object goes to the put by
        // reference where the member has one.
        const Variant* value = params.Args.empty() ? nullptr : &params.Args.front();
        // Args is reversed, so the value of a put, being the last argument, is at the front. A
        // null object still counts as an object here, since the test is on the held type.
        const bool isObject = value && value->dereferenced().get<DispatchPtr>();
        const AccessorInfo* putRef = info.accessor(akPutRef);
        if (isObject && putRef)
            return putRef;
        if (const AccessorInfo* put = info.accessor(akPut))
            return put;
        return putRef;
    }
    // Callers may combine the method and get flags; a method wins, and a member without one falls
    // through to its get.
    if (flags & DISPATCH_METHOD)
        if (const AccessorInfo* method = info.accessor(akMethod))
            return method;
    if (flags & DISPATCH_PROPERTYGET)
        return info.accessor(akGet);
    return nullptr;
}

HRESULT DispatchTable::Invoke(void* object, DispId id, std::uint16_t flags, DispParams& params,
                              Variant* result, ExcepInfo* excepInfo, std::uint32_t* argErr) const {
    const MemberInfo* info = member(id);
    if (!info)
        return DISP_E_MEMBERNOTFOUND;
    const AccessorInfo* accessor = chooseAccessor(*info, flags, params);
    if (!accessor)
        return DISP_E_MEMBERNOTFOUND;
    // An accessor may be declared without being bound; value() then yields a null thunk.
    const Thunk call = thunks_.value(key(id, accessor->Kind));
    if (!call)
        return DISP_E_MEMBERNOTFOUND;

    // Arguments in call order: positional ones come last in Args, reversed; named ones first.
    const std::size_t count = accessor->Params.size();
    const std::size_t given = params.Args.size();
    const std::size_t named = params.NamedArgs.size();
    // There are no optional arguments: out-parameters count as well, and the number given must
    // match exactly.
    if (given != count || named > given)
        return DISP_E_BADPARAMCOUNT;
    // source[i] is the index in Args of parameter i. With three arguments of which one is named
    // for position 2, the positional loop sets source[0] = 2 and source[1] = 1, and the named loop
    // sets source[2] = 0.
    std::vector<int> source(count, -1);
    for (std::size_t i = 0; i < given - named; ++i)
        source[i] = int(given - 1 - i);
    for (std::size_t j = 0; j < named; ++j) {
        const DispId position = params.NamedArgs[j];
        // DISPID_PROPERTYPUT stands for the last parameter, and only on a put; on other accessors
        // it is rejected as a negative position.
        const bool isValue = position == DISPID_PROPERTYPUT && accessor->Kind & (akPut | akPutRef);
        const std::size_t slot = isValue ? count - 1 : std::size_t(position);
        if (!isValue && (position < 0 || slot >= count))
            return DISP_E_PARAMNOTFOUND;
        source[slot] = int(j);
    }

    std::vector<Variant> args(count + (accessor->Result ? 1 : 0));
    for (std::size_t i = 0; i < count; ++i) {
        // As many arguments as parameters were given, so two aimed at one slot leave another
        // unfilled. Two arguments with one named for position 0 leave source[1] at -1.
        if (source[i] < 0)
            return DISP_E_PARAMNOTFOUND;
        const Variant& arg = params.Args[source[i]];
        const ParamInfo& param = accessor->Params[i];
        // An out-parameter's incoming value is not read, but the caller must supply a reference to
        // receive the outgoing one.
        const bool byRef = arg.get<Int32Ref>() || arg.get<VariantRef>();
        HRESULT hr = param.Out ? (byRef ? S_OK : DISP_E_TYPEMISMATCH)
                               : coerceArgument(args[i], arg, param.Type);
        if (FAILED(hr)) {
            // The index reported is the one in the caller's reversed Args, not the position in
            // call order.
            if (argErr)
                *argErr = std::uint32_t(source[i]);
            return hr;
        }
    }

    // Clears any earlier error object, so that one found after a failure belongs to this call.
    SetErrorInfo(std::nullopt);
    const HRESULT hr = call(object, args);
    if (FAILED(hr)) {
        const std::optional<ErrorInfo> error = GetErrorInfo();
        if (!error)
            return hr;
        if (excepInfo)
            *excepInfo = ExcepInfo{
                0, error->Source, error->Description, error->HelpFile, error->HelpContext, hr};
        // With an error object the member's own code moves to SCode; without one it is returned
        // directly.
        return DISP_E_EXCEPTION;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!accessor->Params[i].Out)
            continue;
        Variant& target = params.Args[source[i]];
        // An Int32Ref receives 0 when the slot holds no 32-bit integer.
        if (auto* ref = target.get<Int32Ref>(); ref && ref->Target)
            *ref->Target = args[i].get<std::int32_t>() ? *args[i].get<std::int32_t>() : 0;
        else if (auto* vref = target.get<VariantRef>(); vref && vref->Target)
            *vref->Target = args[i];
    }
    if (result && accessor->Result)
        *result = args.back();
    return hr;
}

}  // namespace pixmoor::com
