/*
 * Turns Date values into text by a pattern and reads typed dates back into Date values. Format()
 * walks the pattern once from left to right and remembers the last date part written, because the
 * meaning of an m depends on its neighbours. parse() first cuts out the time, then splits the rest
 * into numbers and words, and finally decides from the count of numbers and a named month which
 * number is the day, month or year. It writes its result only when it succeeds. Names, number
 * order and separators follow the default QLocale at the time of each call.
 */
#include "controls/common/DateText.h"

#include "platform/vb/OleDate.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace pixmoor::datetext {

namespace {

// Pads with a zero to two digits; a longer number is not cut.
QString two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// c must be lower case, as only the characters of s are lowered before the comparison.
int runLength(const QString& s, int i, QChar c) {
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

// The next date-part letter after position i (skipping literals), lower case, or 0.
QChar nextPart(const QString& s, int i) {
    for (; i < s.size(); ++i) {
        const QChar c = s[i].toLower();
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's')
            return c;
    }
    return QChar();
}

}  // namespace

QString Format(double date, const QString& pattern) {
    const QLocale locale;
    const QDateTime dt = vb::fromOleDate(date);
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Settled before the walk because the marker usually follows the hour: in "h:nn AM/PM" the
    // hour is written before the marker is reached.
    const bool twelveHour = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                            pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString out;
    QChar lastPart;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes. When the closing quote is missing, the whole
        // rest of the pattern counts as quoted.
        if (c == '"') {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // Tested ahead of the single letters, or the M of the marker would be taken for a month.
        // The case of its first letter decides the case of the output, so "am/pm" gives "am" or
        // "pm". Hour 0 is AM and hour 12 is PM.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString marker = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += pattern[i].isLower() ? marker.toLower() : marker;
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const QString marker = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += pattern[i].isLower() ? marker.toLower() : marker;
            i += 3;
            continue;
        }
        const int n = runLength(pattern, i, lc);
        switch (lc.unicode()) {
            case 'd':
                if (n == 1)
                    out += QString::number(d.day());
                else if (n == 2)
                    out += two(d.day());
                else if (n == 3)
                    out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
                else
                    out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
                break;
            case 'm': {
                // In "h:mm" the m follows an h, and in "mm:ss" it precedes an s, so both are
                // minutes; in "d mmm yyyy" neither holds. Three or more letters give the month
                // name even next to an hour.
                const bool minute = lastPart == 'h' || nextPart(pattern, i + n) == 's';
                if (minute && n <= 2)
                    out += n == 1 ? QString::number(t.minute()) : two(t.minute());
                else if (n == 1)
                    out += QString::number(d.month());
                else if (n == 2)
                    out += two(d.month());
                else if (n == 3)
                    out += locale.monthName(d.month(), QLocale::ShortFormat);
                else
                    out += locale.monthName(d.month(), QLocale::LongFormat);
                break;
            }
            // For 15 July 2004, yyyy gives 2004, yy gives 04 and a single y gives the day of the
            // year, 197.
            case 'y':
                if (n >= 4)
                    out += QString::number(d.year());
                else if (n >= 2)
                    out += two(d.year() % 100);
                else
                    out += QString::number(d.dayOfYear());
                break;
            case 'h': {
                int h = t.hour();
                // On the 12-hour clock 0 becomes 12, 12 stays 12 and 13 becomes 1.
                if (twelveHour) {
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                out += n == 1 ? QString::number(h) : two(h);
                break;
            }
            case 'n':
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
                break;
            case 's':
                out += n == 1 ? QString::number(t.second()) : two(t.second());
                break;
            // Copies one character as it stands. The continue skips the lastPart update, so the
            // colon in "h:mm" does not hide the h from the m behind it.
            default:
                out += c;
                ++i;
                continue;
        }
        lastPart = lc;
        i += n;
    }
    return out;
}

namespace {

// 1-12 when `word` names a month (full or abbreviated, in the locale or in English), else 0.
int monthOf(const QString& word) {
    // The locale is searched before English, so its meaning wins if a word names different months
    // in the two. Dots are taken off the names because the words parse() passes hold letters only.
    const QLocale locales[] = {QLocale(), QLocale(QLocale::English)};
    for (const QLocale& l : locales)
        for (int m = 1; m <= 12; ++m)
            for (auto format : {QLocale::LongFormat, QLocale::ShortFormat})
                if (word.compare(l.monthName(m, format).remove(QLatin1Char('.')),
                                 Qt::CaseInsensitive) == 0)
                    return m;
    return 0;
}

// Lets parse() skip a day name; the name is not compared with the date that results.
bool isDayName(const QString& word) {
    const QLocale locales[] = {QLocale(), QLocale(QLocale::English)};
    for (const QLocale& l : locales)
        for (int d = 1; d <= 7; ++d)
            for (auto format : {QLocale::LongFormat, QLocale::ShortFormat})
                if (word.compare(l.dayName(d, format).remove(QLatin1Char('.')),
                                 Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

// The count of digits as typed decides, not the value: "04" becomes 2004, while "0004" stays year
// 4, which parse() then refuses.
int fullYear(int year, int digits) {
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The order of day, month and year in the locale's short date form, e.g. "mdy".
QString localeOrder() {
    // Each letter is kept at its first appearance, so "dd.MM.yyyy" gives "dmy". A form that lacks
    // one of the three falls back to "mdy".
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    QString order;
    for (QChar c : f) {
        const QChar k = c == 'M' ? QChar('m') : c.toLower();
        if ((k == 'd' || k == 'm' || k == 'y') && !order.contains(k))
            order += k;
    }
    return order.size() == 3 ? order : QStringLiteral("mdy");
}

// A number as typed. The digits are kept beside the value because toInt() loses leading zeros, and
// fullYear() needs them.
struct Number {
    int value;
    int digits;
};

}  // namespace

bool parse(const QString& text, double* date) {
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;

    // The time, when there is one.
    QTime time(0, 0);
    // Seconds and marker are optional, and the marker may be a bare "a" or "p". A blank or the end
    // of the text must follow.
    static const QRegularExpression timeRe(
        QStringLiteral("(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp])?[Mm]?(?=\\s|$)"));
    const QRegularExpressionMatch tm = timeRe.match(s);
    bool hasTime = false;
    if (tm.hasMatch()) {
        int h = tm.captured(1).toInt();
        const int mi = tm.captured(2).toInt();
        const int se = tm.captured(3).isEmpty() ? 0 : tm.captured(3).toInt();
        const QString ap = tm.captured(4).toLower();
        if (!ap.isEmpty()) {
            // With a marker the hour must be 1 to 12. The remainder turns 12 AM into 0, 12 PM into
            // 12 and 5 PM into 17.
            if (h < 1 || h > 12)
                return false;
            h = (h % 12) + (ap == QLatin1String("p") ? 12 : 0);
        }
        time = QTime(h, mi, se);
        if (!time.isValid())
            return false;
        hasTime = true;
        // The time may stand before or after the date. It has to go before the split below, which
        // would take its digits for date numbers and refuse its colon.
        s.remove(tm.capturedStart(), tm.capturedLength());
    }

    // A token is a run of digits or a run of letters, so "15Jul" splits into 15 and Jul without a
    // separator.
    static const QRegularExpression tokenRe(QStringLiteral("\\d+|[^\\W\\d_]+"));
    QList<Number> numbers;
    int namedMonth = 0;
    int lastEnd = 0;
    for (auto it = tokenRe.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only blanks and the usual separators may stand between the parts.
        const QString gap = s.mid(lastEnd, m.capturedStart() - lastEnd).trimmed();
        // One separator with blanks around it passes, as in "7 / 15"; two in a row, as in "7//15",
        // make the text no date.
        if (!gap.isEmpty() && gap != QLatin1String("/") && gap != QLatin1String("-") &&
            gap != QLatin1String(".") && gap != QLatin1String(","))
            return false;
        lastEnd = m.capturedEnd();
        const QString tok = m.captured();
        if (tok[0].isDigit()) {
            // No part of a date has more than four digits; the limit also keeps toInt() from
            // overflowing.
            if (tok.size() > 4)
                return false;
            numbers.append({tok.toInt(), int(tok.size())});
        } else if (const int month = monthOf(tok)) {
            if (namedMonth)
                return false;
            namedMonth = month;
        } else if (!isDayName(tok)) {
            return false;
        }
    }
    const QString tail = s.mid(lastEnd).trimmed();
    if (!tail.isEmpty() && tail != QLatin1String("."))
        return false;

    // The year starts as the current one for texts that name none. Month and day start at 0, which
    // no valid date has.
    int y = QDate::currentDate().year();
    int mo = 0;
    int d = 0;
    if (namedMonth) {
        mo = namedMonth;
        // A lone number beside a month name is the day if it can be one: "15 Jul" is in this year.
        // Otherwise it is the year, and the day becomes the first: "Jul 2004" is 1 July 2004 and
        // "Jul 45" is 1 July 1945.
        if (numbers.size() == 1) {
            const Number n = numbers[0];
            if (n.digits <= 2 && n.value <= 31)
                d = n.value;
            else
                y = fullYear(n.value, n.digits), d = 1;
        } else if (numbers.size() == 2) {
            Number day = numbers[0], year = numbers[1];
            // Day first is assumed, and the two change places when the first cannot be a day, as
            // in "2004 Jul 15".
            if (day.digits > 2 || day.value > 31)
                std::swap(day, year);
            d = day.value;
            y = fullYear(year.value, year.digits);
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        int v[3] = {numbers[0].value, numbers[1].value, numbers[2].value};
        // A first number that cannot be a day or month is the year, whatever the locale's order:
        // "2004-7-15".
        if (numbers[0].digits > 2 || numbers[0].value > 31) {
            y = fullYear(v[0], numbers[0].digits);
            mo = v[1];
            d = v[2];
        } else {
            // Under "mdy", "7/15/04" gives month 7, day 15 and year 4 with two digits, which
            // fullYear() makes 2004.
            const QString order = localeOrder();
            int yDigits = 2;
            for (int k = 0; k < 3; ++k) {
                if (order[k] == 'd')
                    d = v[k];
                else if (order[k] == 'm')
                    mo = v[k];
                else
                    y = v[k], yDigits = numbers[k].digits;
            }
            y = fullYear(y, yDigits);
        }
        // A month above 12 shows that day and month were typed the other way round: "15/7/2004"
        // under "mdy" still reads as 15 July. When both are 12 or less, the locale's order stands.
        if (mo > 12 && d <= 12)
            std::swap(mo, d);
    } else if (numbers.size() == 2) {
        const QString order = QString(localeOrder()).remove(QLatin1Char('y'));
        const Number a = numbers[0], b = numbers[1];
        // "7/2004" is a month and a year and gives 1 July 2004; "7/15" is a day and month of this
        // year in the locale's order.
        if (b.digits > 2 || b.value > 31) {
            mo = a.value;  // month and year
            d = 1;
            y = fullYear(b.value, b.digits);
        } else {
            mo = order.startsWith(QLatin1Char('m')) ? a.value : b.value;
            d = order.startsWith(QLatin1Char('m')) ? b.value : a.value;
            if (mo > 12 && d <= 12)
                std::swap(mo, d);
        }
    } else if (numbers.isEmpty() && hasTime) {
        *date = vb::toOleDate(QDate(1899, 12, 30), time);
        // A time alone lies on day zero of the Date scale, 30 December 1899, so "6:00" gives 0.25.
        return true;
    } else {
        return false;
    }
    // QDate rejects days that do not exist, such as 30 February, and a month or day of 0. Date
    // values start at year 100.
    const QDate day(y, mo, d);
    if (!day.isValid() || y < 100 || y > 9999)
        return false;
    *date = vb::toOleDate(day, time);
    return true;
}

bool IsDate(const QString& text) {
    double ignored;
    return parse(text, &ignored);
}

namespace {

// The first character of a format that is neither a pattern letter, a blank nor a quote.
QString separatorOf(const QString& format, const char* fallback) {
    for (const QChar c : format)
        if (!c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c);
    return QString::fromLatin1(fallback);
}

}  // namespace

QString DateSeparator() {
    return separatorOf(QLocale().dateFormat(QLocale::ShortFormat), "/");
}

QString TimeSeparator() {
    return separatorOf(QLocale().timeFormat(QLocale::ShortFormat), ":");
}

QString ShortDate(double date) {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test comes first because replacing "yy" inside "yyyy" would double it to eight letters.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(vb::oleDatePart(date), format);
}

}  // namespace pixmoor::datetext
