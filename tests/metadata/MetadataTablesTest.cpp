// The metadata vocabulary: its tables, membership tests, the key test and the splitting of
// rational and decimal texts.
#include "metadata/modMetadata.h"
#include "platform/app/AppInfo.h"
#include "platform/ui/ListView.h"

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using namespace modMetadata;

// Whole lists are compared in order, so an entry that is added, dropped, moved or respelled fails
// here.
TEST(MetadataTables, FilledInIndexOrderWithTheTitle) {
    subInitMetadataTables();
    EXPECT_EQ(gstrSoftwareName, QString::fromUtf8(app::kTitle));
    const QStringList editable = {
        "Make",        "Model",           "DateTime",         "ImageDescription",
        "Artist",      "Copyright",       "DateTimeOriginal", "DateTimeDigitized",
        "UserComment", "PixelXDimension", "PixelYDimension"};
    EXPECT_EQ(QStringList(EditableExifAttributes.begin(), EditableExifAttributes.end()), editable);
    EXPECT_EQ(QStringList(ExifDateAttributes.begin(), ExifDateAttributes.end()),
              (QStringList{"DateTime", "DateTimeOriginal", "DateTimeDigitized"}));
    EXPECT_EQ(QStringList(IptcDateFields.begin(), IptcDateFields.end()),
              (QStringList{"Date Created", "Date Released", "Time Released", "Reference Date",
                           "Time Created"}));
}

// Only letter case and outer blanks are forgiven. Inner blanks count, so "Date Time" is not
// "DateTime" and "DateCreated" is not "Date Created". A leading tab is not stripped as a blank is,
// and an empty or all-blank text belongs to no table.
TEST(MetadataTables, MembershipIgnoresCaseAndSurroundingSpacesOnly) {
    subInitMetadataTables();
    // Each row carries the function it calls, so one loop covers the three membership tests and
    // near misses stay beside the names they resemble.
    const struct {
        bool (*test)(const QString&);
        const char* argument;
        bool member;
    } cases[] = {
        {fncIsExifDateAttribute, "  datetimeoriginal  ", true},
        {fncIsExifDateAttribute, "DATETIME", true},
        {fncIsExifDateAttribute, "Date Time", false},
        {fncIsExifDateAttribute, "DateTimeOriginalX", false},
        {fncIsExifDateAttribute, "DateTimeOriginal.", false},
        {fncIsExifDateAttribute, "\tDateTime", false},
        {fncIsIptcDateField, "time released", true},
        {fncIsIptcDateField, " Reference Date ", true},
        {fncIsIptcDateField, "Date", false},
        {fncIsIptcDateField, "DateCreated", false},
        {fncIsEditableAttribute, "UserComment", true},
        {fncIsEditableAttribute, "pixelydimension", true},
        {fncIsEditableAttribute, "Software", false},
        {fncIsEditableAttribute, "Orientation", false},
        {fncIsEditableAttribute, "", false},
        {fncIsExifDateAttribute, "   ", false},
        {fncIsIptcDateField, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test(QString::fromLatin1(c.argument)), c.member) << c.argument;
}

// An empty list holds no key, so the answer starts as true. The row added without a key must
// neither match nor stop the search before the "Make" row behind it. Unlike the membership tests,
// case and blanks both matter here.
TEST(MetadataTables, KeyTestComparesExactly) {
    ui::ListView list;
    EXPECT_TRUE(fncKeyNotInListView(list, QStringLiteral("Make")));
    list.listItems().Add(0, QString(), QStringLiteral("no key"));
    list.listItems().Add(0, QStringLiteral("Make"), QStringLiteral("Make"));
    EXPECT_FALSE(fncKeyNotInListView(list, QStringLiteral("Make")));
    EXPECT_TRUE(fncKeyNotInListView(list, QStringLiteral("make")));
    EXPECT_TRUE(fncKeyNotInListView(list, QStringLiteral(" Make")));
    EXPECT_TRUE(fncKeyNotInListView(list, QStringLiteral("Model")));
}

// The cut is at the last separator: "1/2/3" gives "1/2", which is no number and reads as 0, and
// then 3. Without a separator the whole text counts as the part behind it, so "125" gives 0 and
// 125. Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4, and 9999999999 does not fit 32
// bits and gives 0.
TEST(MetadataTables, SplittingAtTheLastSeparator) {
    const struct {
        const char* text;
        std::int32_t numerator;
        std::int32_t denominator;
    } rationals[] = {
        {"10/1250", 10, 1250}, {"-2/3", -2, 3},   {"125", 0, 125},        {"/5", 0, 5},
        {"1/0", 1, 0},         {"abc/def", 0, 0}, {"2.5/1", 2, 1},        {"3.5/1", 4, 1},
        {" 7 / 9 ", 7, 9},     {"1/2/3", 0, 3},   {"9999999999/1", 0, 1}, {"", 0, 0},
        {"4/", 4, 0},
    };
    for (const auto& r : rationals) {
        const QString text = QString::fromLatin1(r.text);
        EXPECT_EQ(fncNumerator(text, QStringLiteral("/")), r.numerator) << r.text;
        EXPECT_EQ(fncDenominator(text, QStringLiteral("/")), r.denominator) << r.text;
    }
    // These parts stay text, so the zeros of "005" survive; as a number it would be 5, and 0.005
    // could not be told from 0.5.
    const struct {
        const char* text;
        const char* before;
        const char* after;
    } decimals[] = {
        {"2.8", "2", "8"},     {"0.005", "0", "005"}, {"50", "", "50"},
        {"1.2.3", "1.2", "3"}, {".5", "", "5"},
    };
    for (const auto& d : decimals) {
        const QString text = QString::fromLatin1(d.text);
        EXPECT_EQ(fncTextBeforeLast(text, QStringLiteral(".")), QLatin1String(d.before)) << d.text;
        EXPECT_EQ(fncTextAfterLast(text, QStringLiteral(".")), QLatin1String(d.after)) << d.text;
    }
}

}  // namespace
}  // namespace pixmoor
