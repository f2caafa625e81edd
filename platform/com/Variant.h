#pragma once

#include "platform/com/HResult.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

namespace pixmoor::com {

class IDispatch;
using DispatchPtr = std::shared_ptr<IDispatch>;

// Variant types of the values that cross the automation boundary.
enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// A VARIANT_BOOL: true is -1, false is 0.
constexpr std::int16_t VARIANT_TRUE = -1;
constexpr std::int16_t VARIANT_FALSE = 0;

class Variant;

// A one-dimensional array of unsigned bytes with its lower bound (VT_ARRAY | VT_UI1). Encoded
// images travel in these with lower bound 1.
struct ByteArray {
    QByteArray Data;
    std::int32_t LowerBound = 1;
    std::int32_t upperBound() const { return LowerBound + std::int32_t(Data.size()) - 1; }
    bool operator==(const ByteArray&) const = default;
};

// A DATE: days since 30 December 1899, the fraction the time of day.
struct Date {
    double Value = 0;
    bool operator==(const Date&) const = default;
};

// An SCODE held in a variant (VT_ERROR); DISP_E_PARAMNOTFOUND marks an omitted argument.
struct ErrorCode {
    HRESULT Value = 0;
    bool operator==(const ErrorCode&) const = default;
};

// An OLE_COLOR: 0x00BBGGRR, or a system colour when the top bit is set.
struct OleColor {
    std::uint32_t Value = 0;
    bool operator==(const OleColor&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

// A reference to a caller's storage (VT_BYREF): an out-parameter of a dispatch call.
struct Int32Ref {
    std::int32_t* Target = nullptr;
    bool operator==(const Int32Ref&) const = default;
};
struct VariantRef {
    Variant* Target = nullptr;
    bool operator==(const VariantRef&) const = default;
};

// A text in a variant. A null BSTR and an empty one are both the empty text to callers; the
// distinction is kept because a failed string getter gives the null one.
struct Bstr {
    QString Text;
    bool IsNull = false;
    bool operator==(const Bstr& other) const {
        return Text == other.Text && IsNull == other.IsNull;
    }
};

// A VARIANT: one value with its type. Copies share interface references and deep-copy the rest.
class Variant {
public:
    using Value =
        std::variant<std::monostate, Null, std::int16_t, std::int32_t, float, double, Date, Bstr,
                     DispatchPtr, ErrorCode, bool, std::uint8_t, ByteArray, Int32Ref, VariantRef>;

    Variant() = default;
    Variant(std::int16_t v) : value_(v) {}
    Variant(std::int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Date v) : value_(v) {}
    Variant(const QString& v) : value_(Bstr{v, false}) {}
    Variant(const char* v) : value_(Bstr{QString::fromUtf8(v), false}) {}
    Variant(Bstr v) : value_(std::move(v)) {}
    Variant(DispatchPtr v) : value_(std::move(v)) {}
    Variant(ErrorCode v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(std::uint8_t v) : value_(v) {}
    Variant(ByteArray v) : value_(std::move(v)) {}
    Variant(Null v) : value_(v) {}
    Variant(Int32Ref v) : value_(v) {}
    Variant(VariantRef v) : value_(v) {}

    // A null BSTR (VT_BSTR without text).
    static Variant nullString() { return Variant(Bstr{QString(), true}); }
    // An omitted optional argument.
    static Variant missing() { return Variant(ErrorCode{DISP_E_PARAMNOTFOUND}); }

    VarType vt() const;
    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isByRef() const { return (vt() & VT_BYREF) != 0; }
    void clear() { value_ = std::monostate{}; }

    const Value& value() const { return value_; }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }
    template <typename T>
    T* get() {
        return std::get_if<T>(&value_);
    }

    // The referenced value of a VT_BYREF variant, or the variant itself.
    Variant dereferenced() const;

    bool operator==(const Variant& other) const { return value_ == other.value_; }

private:
    Value value_;
};

// Coerces `source` to `target` by the standard rules of automation: numbers round half to even
// into integer types and are range-checked (DISP_E_OVERFLOW); texts are read as numbers ("."
// or ",") or Booleans ("True"/"False"); Booleans are -1 and 0; Empty is 0, "" or False; Null,
// errors and arrays do not coerce to scalars (DISP_E_TYPEMISMATCH); an object coerces through
// its value property. VT_VARIANT takes any value unchanged. By-reference sources are read
// through their reference.
HRESULT VariantChangeType(Variant& dest, const Variant& source, VarType target);

}  // namespace pixmoor::com
