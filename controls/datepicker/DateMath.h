#pragma once

#include "platform/vb/OleDate.h"

#include <QDate>

namespace pixmoor::datemath {

// Date arithmetic of the date picker on the runtime's Date values. Results that would leave
// the Date range (years 100 to 9999) keep the value they started from.

inline bool inRange(const QDate& d) {
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

inline double today() {
    return vb::toOleDate(QDate::currentDate());
}

// Whether two dates lie on the same calendar day.
inline bool sameDay(double a, double b) {
    return vb::oleDatePart(a) == vb::oleDatePart(b);
}

// Months added keep the day number, clamped to the last day of the month reached, and the time.
inline double addMonths(double d, int n) {
    const QDateTime t = vb::fromOleDate(d);
    const QDate moved = t.date().addMonths(n);
    return inRange(moved) ? vb::toOleDate(moved, t.time()) : d;
}

inline double addDays(double d, int n) {
    const QDateTime t = vb::fromOleDate(d);
    const QDate moved = t.date().addDays(n);
    return inRange(moved) ? vb::toOleDate(moved, t.time()) : d;
}

}  // namespace pixmoor::datemath
