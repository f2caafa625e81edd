/*
 * Checks the conversion between day-number dates and Qt dates and times in both directions,
 * including the edges of the accepted range.
 */
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <gtest/gtest.h>

namespace vb = pixmoor::vb;

TEST(VbOleDate, DaysSinceTheEpochWithTimeAsFraction) {
    struct Case {
        double value;
        QDate date;
        QTime time;
    };
    // Before the epoch the whole part counts days backwards but the fraction still counts forwards
    // from midnight: -1.25 is 29 December at 06:00, not 28 December at 18:00.
    const Case cases[] = {
        {0.0, QDate(1899, 12, 30), QTime(0, 0)},
        {1.0, QDate(1899, 12, 31), QTime(0, 0)},
        {2.5, QDate(1900, 1, 1), QTime(12, 0)},
        {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
        {-2.75, QDate(1899, 12, 28), QTime(18, 0)},
        {38183.753576388889, QDate(2004, 7, 15), QTime(18, 5, 9)},
        {vb::kOleDateMin, QDate(100, 1, 1), QTime(0, 0)},
        {2958465.0, QDate(9999, 12, 31), QTime(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vb::oleDatePart(c.value), c.date);
        EXPECT_EQ(vb::oleTimePart(c.value), c.time);
        // The tolerance of 1e-9 day is under a tenth of a millisecond.
        EXPECT_NEAR(vb::toOleDate(c.date, c.time), c.value, 1e-9);
        EXPECT_EQ(vb::fromOleDate(c.value), QDateTime(c.date, c.time));
    }
    // A fraction a hair below one day rounds to the next midnight, also before the epoch.
    EXPECT_EQ(vb::fromOleDate(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(vb::fromOleDate(-1.9999999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(VbOleDate, OutsideTheRangeIsAnOverflow) {
    // NaN is false in every ordered comparison, so testing only for too small or too large would
    // let it through.
    for (double bad :
         {vb::kOleDateMin - 1.0, 2958466.0, std::numeric_limits<double>::quiet_NaN()}) {
        try {
            vb::fromOleDate(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.number(), vb::vbErrOverflow);
        }
    }
    EXPECT_THROW(vb::toOleDate(QDate(10000, 1, 1)), vb::Err);
}
