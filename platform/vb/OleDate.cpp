/*
 * Converts between Qt dates and the day count of the VB runtime. The three readers share split(),
 * which checks the range and separates days from milliseconds; toOleDate does the reverse and
 * checks its result.
 */
#include "platform/vb/OleDate.h"

#include "platform/vb/Err.h"

#include <cmath>
#include <cstdint>

namespace pixmoor::vb {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

const QDate& epoch() {
    static const QDate day(1899, 12, 30);
    return day;
}

void checkRange(double value) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(value >= kOleDateMin && value < kOleDateMax + 1e-8))
        throw Err(vbErrOverflow);
}

// Splits a value into whole days from the epoch and milliseconds since midnight.
void split(double value, std::int64_t& days, std::int64_t& ms) {
    checkRange(value);
    const double whole = std::trunc(value);
    days = static_cast<std::int64_t>(whole);
    // For -1.25 the whole part is -1 and the distance from it 0.25, which gives 21600000 ms, or
    // 06:00.
    ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        // The fraction rounded up to the next midnight; the fraction always counts forward.
        ms = 0;
        days += 1;
    }
}

}  // namespace

double toOleDate(const QDate& date, const QTime& time) {
    // daysTo gives 0 for an invalid date, so an invalid date at midnight becomes 0, the empty
    // date.
    const double days = static_cast<double>(epoch().daysTo(date));
    const double fraction =
        (time.isValid() ? time.msecsSinceStartOfDay() : 0) / static_cast<double>(kMsPerDay);
    // Before the epoch the time is subtracted: day -1 at 06:00 is -1 - 0.25 = -1.25, not -0.75.
    const double value = days < 0 ? days - fraction : days + fraction;
    checkRange(value);
    return value;
}

double toOleDate(const QDateTime& dateTime) {
    return toOleDate(dateTime.date(), dateTime.time());
}

QDate oleDatePart(double value) {
    std::int64_t days = 0, ms = 0;
    split(value, days, ms);
    return epoch().addDays(days);
}

QTime oleTimePart(double value) {
    std::int64_t days = 0, ms = 0;
    split(value, days, ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime fromOleDate(double value) {
    std::int64_t days = 0, ms = 0;
    split(value, days, ms);
    return QDateTime(epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

}  // namespace pixmoor::vb
