/*
 * Exercises the calls that read and write one text value under the product key, where a failure is
 * thrown as vb::Err instead of being presented as a report. Reading falls back on the caller's
 * default when the value is missing, and writing creates the file on first use. The tests fix how
 * section and key names are matched, which number and text each failure carries, and that an
 * unusable path stays untouched.
 */
#include "core/settings/modRegistry.h"
#include "platform/vb/Err.h"
#include "tests/core/settings/SettingsTestSupport.h"

using namespace pixmoor;
using namespace pixmoor::modRegistry;
using pixmoor::test::readAll;

namespace {

class ModRegistry : public test::SettingsStoreTest {};

}  // namespace

TEST_F(ModRegistry, WritesAndReadsTextValuesOfTheProductKey) {
    EXPECT_EQ(fncGetSetting("Print", "PrintScale", "100"), "100");
    EXPECT_FALSE(QFileInfo::exists(hive_)) << "reading creates nothing";

    // The section name is trimmed, so "  Print " lands in Print. The key name is not, as the
    // lookup of " PrintScale" further down shows.
    subSaveSetting("  Print ", "PrintScale", "55.5");
    subSaveSetting("Edit", "Text.Text", "line one\nl\u00ednea \"two\"");
    subSaveSetting("Edit", "Watermark.lastFile", "");
    EXPECT_EQ(fncGetSetting("Print", "PrintScale", "100"), "55.5");
    // Section and key are found without regard to case.
    EXPECT_EQ(fncGetSetting("print", "printscale", "100"), "55.5");
    EXPECT_EQ(fncGetSetting("Edit", "Text.Text", ""), "line one\nl\u00ednea \"two\"");
    EXPECT_EQ(fncGetSetting("Edit", "Watermark.lastFile", "default"), "")
        << "an empty value is not a missing one";
    EXPECT_EQ(fncGetSetting("Edit", "Missing", "default"), "default");
    EXPECT_EQ(fncGetSetting("Print", " PrintScale", "untrimmed"), "untrimmed")
        << "the key is used as it is";
    EXPECT_TRUE(
        readAll(hive_).contains("[HKEY_CURRENT_USER\\Software\\Korrin "
                                "Imaging\\Pixmoor\\Print]\n\"PrintScale\"=\"55.5\"\n"));
}

TEST_F(ModRegistry, RaisesTheStoreErrorsWithTheirNumbersAndTexts) {
    plantHive(
        "[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Print]\n"
        "\"PrintCopies\"=dword:00000002\n"
        "\"Odd\"=hex(ffffffff):00\n");
    struct Case {
        const char* what;
        std::function<void()> call;
        std::int32_t number;
        const char* text;
    };
    // Callers have to tell some failures apart by number, because a dword and a value of an odd
    // type share one text but carry 0x800407D4 and 0x800407CF. The decimal -2147220503 is
    // 0x800403E9, and the blank key's number is one higher.
    const Case cases[] = {
        {"blank section on read", [] { fncGetSetting("  ", "k", ""); }, -2147220503,
         "Section may not be empty"},
        {"blank section on write", [] { subSaveSetting("", "k", "v"); }, -2147220503,
         "Section may not be empty"},
        {"blank key on read", [] { fncGetSetting("Print", "   ", ""); }, -2147220502,
         "Key may not be empty"},
        {"blank key on write", [] { subSaveSetting("Print", "", "v"); }, -2147220502,
         "Key may not be empty"},
        {"dword value", [] { fncGetSetting("Print", "PrintCopies", "1"); },
         std::int32_t(0x800407D4), "Registry data not a string"},
        {"value of an odd type", [] { fncGetSetting("Print", "Odd", ""); },
         std::int32_t(0x800407CF), "Registry data not a string"},
        {"text holding NUL", [] { subSaveSetting("Print", "k", QString("a") + QChar(0) + "b"); },
         std::int32_t(0x80040827), "Could not set key value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached when the call raised nothing; without it such a case would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), c.text);
        }
    }
}

TEST_F(ModRegistry, AStoreThatCannotBeReadFailsBothWays) {
    QDir().mkpath(hive_);  // a folder where the file should be
    try {
        fncGetSetting("Print", "PrintScale", "100");
        ADD_FAILURE() << "no error";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), std::int32_t(0x800407D5));
        EXPECT_EQ(e.description(), "Could not open registry section");
    }
    try {
        subSaveSetting("Print", "PrintScale", "100");
        ADD_FAILURE() << "no error";
    } catch (const vb::Err& e) {
        // Reading and writing fail with the same number, so only the text tells which of the two
        // it was.
        EXPECT_EQ(e.number(), std::int32_t(0x800407D5));
        EXPECT_EQ(e.description(), "Could not open/create registry section");
    }
    EXPECT_TRUE(QFileInfo(hive_).isDir());
}
