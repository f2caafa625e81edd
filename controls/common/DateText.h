#pragma once

#include <QString>

namespace pixmoor::datetext {

// Dates as text, with month and day names from the user's locale. Dates are the runtime's
// Date values (days since 30 December 1899, the fraction being the time of day).

// Formats a date with a pattern: d, dd, ddd, dddd (day number, two digits, abbreviated and full
// day name); m, mm, mmm, mmmm (month); yy, yyyy (year); h, hh (hour); n, nn (minute); s, ss
// (second); AM/PM (12-hour clock with the marker). An m right after an h, or right before an s,
// is the minute. Text in double quotes and any other character is copied.
QString Format(double date, const QString& pattern);

// Reads a date typed in the locale's conventions: numbers in the order of the locale's short
// date form (or year first when it has four digits), a month by name (full or abbreviated, in
// the locale or in English), optional day names, and an optional time "h:mm[:ss] [AM|PM]".
// Two-digit years 0-29 are 2000-2029, 30-99 are 1930-1999; a missing year is this year.
// Returns false when the text is no date.
bool parse(const QString& text, double* date);

// True when parse() would read a date.
bool IsDate(const QString& text);

// The user's date separator ("/" in "7/15/2004") and time separator (":" in "6:05:09"), taken
// from the locale's short forms; "/" and ":" when those hold none.
QString DateSeparator();
QString TimeSeparator();

// The date in the user's short date form, the year always with four digits ("7/15/2004").
QString ShortDate(double date);

}  // namespace pixmoor::datetext
