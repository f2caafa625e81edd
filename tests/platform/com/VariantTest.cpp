/*
 * Checks conversions between variant types against a table of sources, target types and expected
 * results. Each row goes through VariantChangeType, and the result value is compared only where
 * success is expected. ValueObject stands in for an object that must first be asked for its value.
 * A second test covers array bounds and the difference between a null and an empty text.
 */
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

using namespace pixmoor::com;

namespace {

// An object whose value property is a fixed text, as a font object's name is.
class ValueObject : public IDispatch {
public:
    HRESULT GetIDsOfNames(const QStringList&, std::vector<DispId>& ids) override {
        ids = {DISPID_VALUE};
        return S_OK;
    }
    HRESULT Invoke(DispId id, std::uint16_t, DispParams&, Variant* result, ExcepInfo*,
                   std::uint32_t*) override {
        // Only the value property is known. It is a text, so turning the object into an integer
        // takes two steps: fetch "42", then convert it to 42.
        if (id != DISPID_VALUE)
            return DISP_E_MEMBERNOTFOUND;
        *result = Variant(QStringLiteral("42"));
        return S_OK;
    }
};

struct Case {
    const char* Label;
    Variant Source;
    VarType Target;
    HRESULT Expected;
    // Left empty in the rows that expect a failure, where it is not compared.
    Variant Result;
};

TEST(VariantTest, CoercesByTheAutomationRules) {
    // The by-reference row points here, and the conversion reads the 77 through that pointer.
    std::int32_t referenced = 77;
    // The overflow rows lie just past or well past a limit: 256 against 255, 40000 against 32767,
    // and 1e39 against about 3.4e38. True is -1 as a number, and halves go to the even neighbour,
    // so 2.5 gives 2 while 3.5 gives 4. Dates count days from 30 December 1899, which makes 1 May
    // 2024 day 45413.
    const Case cases[] = {
        {"text to integer", Variant("12"), VT_I4, S_OK, Variant(std::int32_t(12))},
        {"text with comma", Variant(" 2,5 "), VT_R8, S_OK, Variant(2.5)},
        {"half to even down", Variant(2.5), VT_I4, S_OK, Variant(std::int32_t(2))},
        {"half to even up", Variant(3.5), VT_I2, S_OK, Variant(std::int16_t(4))},
        {"I2 overflow", Variant(std::int32_t(40000)), VT_I2, DISP_E_OVERFLOW, Variant()},
        {"byte overflow", Variant(std::int32_t(256)), VT_UI1, DISP_E_OVERFLOW, Variant()},
        {"R4 overflow", Variant(1e39), VT_R4, DISP_E_OVERFLOW, Variant()},
        {"not a number", Variant("abc"), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"null to number", Variant(Null{}), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"array to number", Variant(ByteArray{"ab", 1}), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"text to array", Variant("ab"), VarType(VT_ARRAY | VT_UI1), DISP_E_TYPEMISMATCH,
         Variant()},
        {"empty to number", Variant(), VT_I4, S_OK, Variant(std::int32_t(0))},
        {"empty to text", Variant(), VT_BSTR, S_OK, Variant(QString())},
        {"true to number", Variant(true), VT_I4, S_OK, Variant(std::int32_t(-1))},
        {"word to Boolean", Variant("true"), VT_BOOL, S_OK, Variant(true)},
        {"number to Boolean", Variant(std::int32_t(5)), VT_BOOL, S_OK, Variant(true)},
        {"zero to Boolean", Variant(0.0), VT_BOOL, S_OK, Variant(false)},
        {"bad Boolean text", Variant("maybe"), VT_BOOL, DISP_E_TYPEMISMATCH, Variant()},
        {"integer to text", Variant(std::int32_t(-12)), VT_BSTR, S_OK, Variant("-12")},
        {"double to text", Variant(1.5), VT_BSTR, S_OK, Variant("1.5")},
        {"date text", Variant("2024-05-01"), VT_DATE, S_OK, Variant(Date{45413})},
        {"by reference", Variant(Int32Ref{&referenced}), VT_R8, S_OK, Variant(77.0)},
        {"object value", Variant(DispatchPtr(std::make_shared<ValueObject>())), VT_I4, S_OK,
         Variant(std::int32_t(42))},
        {"number to object", Variant(std::int32_t(1)), VT_DISPATCH, DISP_E_TYPEMISMATCH, Variant()},
        {"anything as variant", Variant(ByteArray{"xy", 1}), VT_VARIANT, S_OK,
         Variant(ByteArray{"xy", 1})},
    };
    for (const Case& c : cases) {
        Variant result;
        EXPECT_EQ(VariantChangeType(result, c.Source, c.Target), c.Expected) << c.Label;
        if (c.Expected == S_OK) {
            EXPECT_EQ(result, c.Result) << c.Label;
        }
    }
}

TEST(VariantTest, ByteArraysKeepTheirBounds) {
    const Variant v(ByteArray{QByteArray(5, 'x'), 1});
    EXPECT_EQ(v.vt(), VT_ARRAY | VT_UI1);
    // Five bytes with a lower bound of 1 end at 1 + 5 - 1 = 5.
    EXPECT_EQ(v.get<ByteArray>()->upperBound(), 5);
    EXPECT_EQ(Variant::nullString().vt(), VT_BSTR);
    // Both are texts without characters, yet they must not compare equal.
    EXPECT_NE(Variant::nullString(), Variant(QString()));
}

}  // namespace
