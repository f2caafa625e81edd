/*
 * Checks conversions between text and numbers, and the error object they raise. The integer and
 * Boolean tables go through one helper that folds a result or a raised error number into a single
 * double, so a cell can expect either. Other checks call the conversions directly, and the text
 * forms are fed back through the parsers to show which values survive the trip unchanged.
 */
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace vb = pixmoor::vb;

namespace {

// Runs a conversion and gives back its result, or the error number it raised as a negative.
template <typename F>
double outcome(F convert) {
    try {
        return static_cast<double>(convert());
    } catch (const vb::Err& e) {
        // Overflow is error 6, so it becomes -1000 - 6 = -1006, and a type mismatch is 13 and
        // becomes -1013. A row whose real result equals one of these could not be told from an
        // error.
        return -1000.0 - e.number();
    }
}
constexpr double kOverflow = -1006.0;
constexpr double kMismatch = -1013.0;

}  // namespace

TEST(VbConversions, IntegerTargetsRoundHalfEvenBeforeTheRangeCheck) {
    struct Case {
        const char* text;
        double asByte, asInt, asLong;
    };
    // Ties go to the even neighbour before the range is checked: "254.5" becomes 254 and fits a
    // byte, while "255.5" becomes 256 and overflows. Likewise "-32768.5" still fits CInt but
    // "32767.5" does not. Either a comma or a point marks decimals, and D works as an exponent
    // letter. A well-formed number that is too large is an overflow, whereas malformed or blank
    // text is a mismatch.
    const Case cases[] = {
        {"7.5", 8, 8, 8},
        {"6.5", 6, 6, 6},
        {"-2.5", kOverflow, -2, -2},
        {" 12 ", 12, 12, 12},
        {"\t+3", 3, 3, 3},
        {"-0.4", 0, 0, 0},
        {"255.5", kOverflow, 256, 256},
        {"254.5", 254, 254, 254},
        {"256", kOverflow, 256, 256},
        {"-1", kOverflow, -1, -1},
        {"32767.5", kOverflow, kOverflow, 32768},
        {"-32768.5", kOverflow, -32768, -32768},
        {"2147483647", kOverflow, kOverflow, 2147483647},
        {"2147483647.5", kOverflow, kOverflow, kOverflow},
        {"-2147483648.5", kOverflow, kOverflow, -2147483648.0},
        {"1,5", 2, 2, 2},
        {"1e2", 100, 100, 100},
        {"2.5D1", 25, 25, 25},
        {".5", 0, 0, 0},
        {"1e400", kOverflow, kOverflow, kOverflow},
        {"", kMismatch, kMismatch, kMismatch},
        {"   ", kMismatch, kMismatch, kMismatch},
        {"abc", kMismatch, kMismatch, kMismatch},
        {"12abc", kMismatch, kMismatch, kMismatch},
        {"1 2", kMismatch, kMismatch, kMismatch},
        {"1.2.3", kMismatch, kMismatch, kMismatch},
        {"1e", kMismatch, kMismatch, kMismatch},
        {"inf", kMismatch, kMismatch, kMismatch},
        {"nan", kMismatch, kMismatch, kMismatch},
        {"-", kMismatch, kMismatch, kMismatch},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome([&] { return vb::CByte(text); }), c.asByte);
        EXPECT_EQ(outcome([&] { return vb::CInt(text); }), c.asInt);
        EXPECT_EQ(outcome([&] { return vb::CLng(text); }), c.asLong);
    }
}

TEST(VbConversions, BooleansFloatsAndNumbers) {
    struct Case {
        const char* text;
        double asBool;
    };
    // The value is compared with zero without rounding first, so "0.4" is true although CInt would
    // make it 0.
    const Case bools[] = {{"True", 1},        {"fALSE", 0},   {" true ", 1}, {"1", 1},
                          {"-1", 1},          {"0", 0},       {"0.0", 0},    {"0.4", 1},
                          {"yes", kMismatch}, {"", kMismatch}};
    for (const Case& c : bools) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome([&] { return vb::CBool(QString::fromLatin1(c.text)); }), c.asBool);
    }

    EXPECT_DOUBLE_EQ(vb::CDbl(" 2,54 "), 2.54);
    EXPECT_DOUBLE_EQ(vb::CDbl("-1.5E-3"), -0.0015);
    // Too small a magnitude quietly becomes zero, but too large a one raises an error.
    EXPECT_EQ(vb::CDbl("1e-400"), 0.0);
    EXPECT_FLOAT_EQ(vb::CSng("0.1"), 0.1f);
    EXPECT_EQ(outcome([] { return vb::CSng("1e39"); }), kOverflow);
    EXPECT_EQ(outcome([] { return vb::CDbl("1e309"); }), kOverflow);
    // NaN passed as a number overflows, while the text "nan" above is a mismatch.
    EXPECT_EQ(outcome([] { return vb::CInt(std::numeric_limits<double>::quiet_NaN()); }),
              kOverflow);
    EXPECT_EQ(vb::CInt(-2.5), -2);
    EXPECT_EQ(vb::CLng(0.5), 0);
    EXPECT_EQ(vb::CLng(1.5), 2);
}

TEST(VbConversions, TextFormsReadBack) {
    EXPECT_EQ(vb::CStr(true), "True");
    EXPECT_EQ(vb::CStr(false), "False");
    EXPECT_EQ(vb::CStr(std::int32_t{-2147483640}), "-2147483640");
    EXPECT_EQ(vb::CStr(std::int16_t{-5}), "-5");
    EXPECT_EQ(vb::CStr(2.54), "2.54");
    EXPECT_EQ(vb::CStr(1e20), "1E+20");
    EXPECT_EQ(vb::CStr(1.5e-10), "1.5E-10");
    EXPECT_EQ(vb::CStr(1.0 / 3.0), "0.333333333333333");
    // A float needs its own short form: widened to double, 0.1f would print as 0.100000001490116.
    EXPECT_EQ(vb::CStr(0.1f), "0.1");
    EXPECT_EQ(vb::CStr(-0.0), "0");
    EXPECT_EQ(vb::CStr(123456789012345.0), "123456789012345");
    // Exact equality holds because these values need no more than 15 significant digits. 1.0 /
    // 3.0, cut to 15 digits above, would not come back equal.
    for (double v : {2.54, -1e-7, 1e20, 12345.678, 0.1})
        EXPECT_EQ(vb::CDbl(vb::CStr(v)), v);
    for (float v : {2.54f, -1e-7f, 1e20f, 0.1f})
        EXPECT_EQ(vb::CSng(vb::CStr(v)), v);
    EXPECT_EQ(vb::CBool(vb::CStr(true)), true);
}

TEST(VbErr, CarriesNumberDescriptionAndSource) {
    const vb::Err standard(vb::vbErrTypeMismatch);
    EXPECT_EQ(standard.number(), 13);
    EXPECT_EQ(standard.description(), "Type mismatch");
    EXPECT_STREQ(standard.what(), "13 - Type mismatch");
    const vb::Err own(-2147220503, "Section may not be empty", "modRegistry");
    EXPECT_EQ(own.number(), -2147220503);
    EXPECT_EQ(own.source(), "modRegistry");
    EXPECT_EQ(vb::errorDescription(9999), "Application-defined or object-defined error");
}
