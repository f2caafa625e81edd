#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace pixmoor::vb {

// The runtime's Date: days since 30 December 1899 as a double, the fraction being the time of
// day. For dates before that day the whole part counts back and the fraction still counts
// forward from midnight (-1.25 is 29 December 1899, 06:00). 0 is the empty date.
// The range is 1 January 100 to 31 December 9999; values outside it throw Err 6 (overflow).
// Times are kept to the millisecond.
constexpr double kOleDateMin = -657434.0;
constexpr double kOleDateMax = 2958465.99999999;

double toOleDate(const QDate& date, const QTime& time = QTime(0, 0));
double toOleDate(const QDateTime& dateTime);

QDate oleDatePart(double value);
QTime oleTimePart(double value);
// The date and time as local wall-clock values (no time-zone conversion is applied).
QDateTime fromOleDate(double value);

}  // namespace pixmoor::vb
