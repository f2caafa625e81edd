#include "platform/com/Variant.h"

#include "platform/com/Dispatch.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace pixmoor::com {

VarType Variant::vt() const {
    // Indexed by the position of the alternative held, so the order must match that of
    // Variant::Value. A Bstr is alternative 7, and entry 7 is VT_BSTR. A new alternative needs its
    // entry at the same place.
    static constexpr VarType kTypes[] = {VT_EMPTY,
                                         VT_NULL,
                                         VT_I2,
                                         VT_I4,
                                         VT_R4,
                                         VT_R8,
                                         VT_DATE,
                                         VT_BSTR,
                                         VT_DISPATCH,
                                         VT_ERROR,
                                         VT_BOOL,
                                         VT_UI1,
                                         VarType(VT_ARRAY | VT_UI1),
                                         VarType(VT_BYREF | VT_I4),
                                         VarType(VT_BYREF | VT_VARIANT)};
    return kTypes[value_.index()];
}

Variant Variant::dereferenced() const {
    if (const auto* ref = get<Int32Ref>())
        return ref->Target ? Variant(*ref->Target) : Variant();
    // Follows a chain of references down to a value; a null target ends it as Empty. The recursion
    // has no other end, so references must not form a cycle.
    if (const auto* ref = get<VariantRef>())
        return ref->Target ? ref->Target->dereferenced() : Variant();
    return *this;
}

namespace {

// Maps a conversion error of the runtime onto the automation result.
HRESULT fromVbError(const vb::Err& error) {
    return error.number() == vb::vbErrOverflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

HRESULT parseNumber(const QString& text, double& out) {
    try {
        out = vb::CDbl(text);
        return S_OK;
    } catch (const vb::Err& error) {
        return fromVbError(error);
    }
}

// A date written in ISO form ("2024-05-01" or "2024-05-01 13:45:00").
bool parseDate(const QString& text, double& out) {
    const QString trimmed = text.trimmed();
    QDateTime dateTime = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dateTime.isValid()) {
        // A text with a date alone counts as midnight of that day.
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (!date.isValid())
            return false;
        dateTime = QDateTime(date, QTime(0, 0));
    }
    out = vb::toOleDate(dateTime);
    return true;
}

QString dateText(double value) {
    const QDateTime dateTime = vb::fromOleDate(value);
    // Midnight is written as the date alone, which parseDate reads back as midnight.
    if (dateTime.time() == QTime(0, 0))
        return dateTime.date().toString(Qt::ISODate);
    return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The value property of an object, for coercing it to a scalar.
HRESULT objectValue(const DispatchPtr& object, Variant& out) {
    if (!object)
        return DISP_E_TYPEMISMATCH;
    DispParams none;
    const HRESULT hr =
        object->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, none, &out, nullptr, nullptr);
    // A value property that is itself an object is refused, so coercion goes one level deep. A
    // failed call is reported as a type mismatch whatever its own code was.
    return FAILED(hr) || out.get<DispatchPtr>() ? DISP_E_TYPEMISMATCH : S_OK;
}

// Any scalar as a double; texts are read as numbers.
HRESULT toDouble(const Variant& source, double& out) {
    return std::visit(
        [&](const auto& v) -> HRESULT {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out = 0;
            } else if constexpr (std::is_same_v<T, bool>) {
                out = v ? -1 : 0;
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                                 std::is_same_v<T, double> || std::is_same_v<T, std::uint8_t>) {
                out = double(v);
            } else if constexpr (std::is_same_v<T, Date>) {
                out = v.Value;
            } else if constexpr (std::is_same_v<T, Bstr>) {
                return parseNumber(v.Text, out);
            } else {
                // Null, error codes, objects, byte arrays and references end here.
                return DISP_E_TYPEMISMATCH;
            }
            return S_OK;
        },
        source.value());
}

template <typename Int>
HRESULT toInteger(const Variant& source, Variant& dest) {
    double number = 0;
    if (const HRESULT hr = toDouble(source, number); FAILED(hr))
        return hr;
    // NaN would pass both range comparisons below, as each is false for it, and the cast would
    // then be undefined.
    if (!std::isfinite(number))
        return DISP_E_OVERFLOW;
    // Rounding comes before the range check, so for a 16-bit target 32767.4 becomes 32767 and
    // fits, while 32767.5 becomes 32768 and overflows. Halves go to the even neighbour: 2.5 gives
    // 2 and 3.5 gives 4.
    const double rounded = vb::roundHalfEven(number);
    // The limits of the integer types used here are exact as doubles; those of a 64-bit type would
    // not be.
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        return DISP_E_OVERFLOW;
    dest = Variant(Int(rounded));
    return S_OK;
}

HRESULT toText(const Variant& source, Variant& dest) {
    QString text;
    const bool ok = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // Empty leaves the text as it started, so the result is the empty text.
                return true;
            } else if constexpr (std::is_same_v<T, Bstr>) {
                text = v.Text;
                return true;
            } else if constexpr (std::is_same_v<T, bool>) {
                text = vb::CStr(v);
                return true;
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t> ||
                                 std::is_same_v<T, std::uint8_t>) {
                text = QString::number(v);
                return true;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                text = vb::CStr(v);
                return true;
            } else if constexpr (std::is_same_v<T, Date>) {
                text = dateText(v.Value);
                return true;
            } else {
                return false;
            }
        },
        source.value());
    if (!ok)
        return DISP_E_TYPEMISMATCH;
    dest = Variant(text);
    return S_OK;
}

HRESULT toBool(const Variant& source, Variant& dest) {
    if (const auto* text = source.get<Bstr>()) {
        try {
            dest = Variant(vb::CBool(text->Text));
            return S_OK;
        } catch (const vb::Err& error) {
            return fromVbError(error);
        }
    }
    double number = 0;
    if (const HRESULT hr = toDouble(source, number); FAILED(hr))
        return hr;
    dest = Variant(number != 0);
    return S_OK;
}

HRESULT toFloating(const Variant& source, Variant& dest, VarType target) {
    double number = 0;
    // A text that is not a date in ISO form falls through and is read as a day number, so
    // "45413.5" gives noon on 1 May 2024.
    if (const auto* text = source.get<Bstr>(); text && target == VT_DATE) {
        if (parseDate(text->Text, number)) {
            dest = Variant(Date{number});
            return S_OK;
        }
    }
    if (const HRESULT hr = toDouble(source, number); FAILED(hr))
        return hr;
    switch (target) {
        case VT_R4:
            // Finite values beyond the range of a float, such as 1e39, are refused, since casting
            // them is undefined. Infinities and NaN pass through as they are.
            if (std::isfinite(number) && std::fabs(number) > double(FLT_MAX))
                return DISP_E_OVERFLOW;
            dest = Variant(float(number));
            return S_OK;
        case VT_DATE:
            // The negated test also refuses NaN, for which both comparisons are false.
            if (!(number >= vb::kOleDateMin && number <= vb::kOleDateMax))
                return DISP_E_OVERFLOW;
            dest = Variant(Date{number});
            return S_OK;
        default:
            dest = Variant(number);
            return S_OK;
    }
}

HRESULT changeScalar(Variant& dest, const Variant& source, VarType target) {
    switch (target) {
        case VT_I2:
            return toInteger<std::int16_t>(source, dest);
        case VT_I4:
            return toInteger<std::int32_t>(source, dest);
        case VT_UI1:
            return toInteger<std::uint8_t>(source, dest);
        case VT_R4:
        case VT_R8:
        case VT_DATE:
            return toFloating(source, dest, target);
        case VT_BOOL:
            return toBool(source, dest);
        case VT_BSTR:
            return toText(source, dest);
        default:
            return DISP_E_BADVARTYPE;
    }
}

}  // namespace

HRESULT VariantChangeType(Variant& dest, const Variant& sourceIn, VarType target) {
    // Working on a copy lets `dest` and `sourceIn` be the same variant.
    const Variant source = sourceIn.dereferenced();
    // This test comes before the refusals below, so Null to VT_NULL or an array to the same array
    // type succeeds as a plain copy.
    if (target == VT_VARIANT || source.vt() == target) {
        dest = source;
        return S_OK;
    }
    if (target == VT_DISPATCH) {
        // Empty becomes a null object reference; other values that are not objects cannot become
        // one.
        if (!source.isEmpty())
            return DISP_E_TYPEMISMATCH;
        dest = Variant(DispatchPtr());
        return S_OK;
    }
    if (target == VarType(VT_ARRAY | VT_UI1) || target == VT_NULL || target == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    if (const auto* object = source.get<DispatchPtr>()) {
        Variant value;
        if (const HRESULT hr = objectValue(*object, value); FAILED(hr))
            return hr;
        // The value read goes straight to the scalar converters, so a Null there is a type
        // mismatch as well.
        return changeScalar(dest, value, target);
    }
    return changeScalar(dest, source, target);
}

}  // namespace pixmoor::com
