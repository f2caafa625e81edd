/*
 * Checks the conversion between typed settings members and their stored text in both directions.
 * memberText() writes a member through a pointer to it, and setMemberFromText() parses a text into
 * it or throws vb::Err. The last test joins the two and checks that a written text stays the same
 * once read back.
 */
#include "core/settings/MemberText.h"
#include "platform/vb/Err.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::settings;

TEST(MemberText, WritesEachTypeAsTheStoreKeepsIt) {
    bool b = true;
    std::uint8_t u8 = 255;
    std::int16_t i16 = -32768;
    // The cast keeps the bit pattern, so the text is the signed value: 0x8000000E is 2147483662,
    // less 4294967296 gives -2147483634.
    std::int32_t colour = std::int32_t(0x8000000E);
    float f32 = -1.0f;
    double f64 = 100.0;
    float small = 0.1f;
    QString text = "a \"b\"";
    EXPECT_EQ(memberText(&b), "True");
    EXPECT_EQ(memberText(&u8), "255");
    EXPECT_EQ(memberText(&i16), "-32768");
    EXPECT_EQ(memberText(&colour), "-2147483634");
    EXPECT_EQ(memberText(&f32), "-1");
    EXPECT_EQ(memberText(&f64), "100");
    EXPECT_EQ(memberText(&small), "0.1");
    EXPECT_EQ(memberText(&text), "a \"b\"");
}

TEST(MemberText, ReadsWithEachMembersRangeAndReportsBadTexts) {
    bool b = false;
    std::uint8_t u8 = 7;
    std::int16_t i16 = 7;
    std::int32_t i32 = 7;
    float f32 = 0;
    double f64 = 0;
    struct Case {
        MemberRef member;
        const char* text;
        int error;  // 0: converts
    };
    // Error 6 is a number outside the member's range and 13 a text that is no number. The rows run
    // in order on the same variables, so the checks after the loop see the last row that
    // converted: i16 ends at 8 from "7.5", and the failing rows after it change nothing.
    const Case cases[] = {
        {&b, "1", 0},      {&b, "tRuE", 0},   {&b, "abc", 13},          {&u8, "256", 6},
        {&u8, "-1", 6},    {&u8, " 255 ", 0}, {&i16, "40000", 6},       {&i16, "7.5", 0},
        {&i16, "abc", 13}, {&i16, "", 13},    {&i32, "-2147483634", 0}, {&i32, "2147483648", 6},
        {&f32, "1,5", 0},  {&f64, "2.25", 0}, {&f32, "1e39", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = memberText(c.member);
        try {
            setMemberFromText(c.member, c.text);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_EQ(c.error, 0);
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_EQ(memberText(c.member), before) << "a failed read leaves the member";
        }
    }
    EXPECT_TRUE(b);
    EXPECT_EQ(u8, 255);
    EXPECT_EQ(i16, 8);
    EXPECT_EQ(i32, -2147483634);
    EXPECT_EQ(f32, 1.5f);
    EXPECT_EQ(f64, 2.25);
    // Paired with the "7.5" row to show rounding half to even: 7.5 goes up to 8, but 6.5 goes down
    // to 6.
    setMemberFromText(&i16, "6.5");
    EXPECT_EQ(i16, 6);
}

// The texts are compared, not the values, so the first writing may drop digits, but a second one
// must not change the text again. 16777217 is already 16777216 as a float.
TEST(MemberText, FloatTextsSettleAfterOneRoundTrip) {
    for (const float start : {0.1f, 1.0f / 3.0f, 123456.789f, 1e20f, -7.25e-9f, 16777217.0f}) {
        float value = start;
        const QString first = memberText(&value);
        setMemberFromText(&value, first);
        EXPECT_EQ(memberText(&value), first) << first.toStdString();
    }
    for (const double start : {0.1, 2.0 / 3.0, 1e300, -123456789.123456789}) {
        double value = start;
        const QString first = memberText(&value);
        setMemberFromText(&value, first);
        EXPECT_EQ(memberText(&value), first) << first.toStdString();
    }
}
