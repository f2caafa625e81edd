/*
 * Checks date text in both directions, from a date value to text by pattern and from typed text
 * back to a date value. Both tests first fix the default locale to US English, because month names
 * and the order of day and month depend on it.
 */
#include "controls/common/DateText.h"

#include "platform/vb/OleDate.h"

#include <gtest/gtest.h>
#include <QLocale>

using namespace pixmoor;

namespace {

// The default locale is process-wide. The destructor sets the system locale, not whichever default
// was in force before.
struct UsLocale {
    UsLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsLocale() { QLocale::setDefault(QLocale::system()); }
};

}  // namespace

TEST(DateText, FormatsEveryPatternPart) {
    UsLocale us;
    // Month 3 and minute 7 differ, so a pattern that takes m for the wrong one shows up. The y
    // case gives the day of the year: 31 + 29 + 5 = 65 in a leap year.
    const double when = vb::toOleDate(QDate(2024, 3, 5), QTime(14, 7, 9));
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"d mmm yyyy", "5 Mar 2024"},
        {"dd/mm/yy", "05/03/24"},
        {"dddd, mmmm d", "Tuesday, March 5"},
        {"ddd", "Tue"},
        {"m/d/yyyy", "3/5/2024"},
        {"h:nn:ss", "14:07:09"},
        {"hh:mm AM/PM", "02:07 PM"},  // m after h is the minute
        {"h:mm:ss am/pm", "2:07:09 pm"},
        {"mm:ss", "07:09"},  // m before s is the minute
        {"\"Day\" d", "Day 5"},
        {"y", "65"},
        {"mmmm yyyy", "March 2024"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datetext::Format(when, c.pattern), QString(c.text)) << c.pattern;
}

TEST(DateText, ReadsTypedDatesInTheLocalesConventions) {
    UsLocale us;
    const int thisYear = QDate::currentDate().year();
    // Missing parts are filled in: no year means this year, no day means the first, and a time
    // alone falls on 30 December 1899, day zero of these date values.
    const struct {
        const char* text;
        QDate date;
        QTime time;
    } good[] = {
        {"5 Mar 2024", QDate(2024, 3, 5), QTime(0, 0)},
        {"March 5, 2024", QDate(2024, 3, 5), QTime(0, 0)},
        {"Tuesday, March 5, 2024", QDate(2024, 3, 5), QTime(0, 0)},
        {"3/5/2024", QDate(2024, 3, 5), QTime(0, 0)},    // month first here
        {"13/5/2024", QDate(2024, 5, 13), QTime(0, 0)},  // no month 13: day first
        {"2024-03-05", QDate(2024, 3, 5), QTime(0, 0)},
        {"3/5/24", QDate(2024, 3, 5), QTime(0, 0)},
        {"3.5.45", QDate(1945, 3, 5), QTime(0, 0)},
        {"5 Mar 2024 14:07", QDate(2024, 3, 5), QTime(14, 7)},
        {"3/5/2024 2:07:09 PM", QDate(2024, 3, 5), QTime(14, 7, 9)},
        {"5 march", QDate(thisYear, 3, 5), QTime(0, 0)},
        {"Mar 2024", QDate(2024, 3, 1), QTime(0, 0)},
        {"12:30 AM", QDate(1899, 12, 30), QTime(0, 30)},
    };
    for (const auto& c : good) {
        // No case expects -1, so a parse that succeeds without writing its result is caught.
        double d = -1;
        ASSERT_TRUE(datetext::parse(c.text, &d)) << c.text;
        EXPECT_EQ(vb::fromOleDate(d), QDateTime(c.date, c.time)) << c.text;
    }
    // Text must be valid as a whole: a good date followed by "x" fails, as does a day that
    // February lacks.
    for (const char* bad : {"", "   ", "abc", "31 Feb 2024", "5", "1/2/3/4", "12:75",
                            "5 Mar 2024 x", "Mar Apr 2024", "13:00 PM", "5 Mar 99999"})
        EXPECT_FALSE(datetext::IsDate(bad)) << bad;
}
