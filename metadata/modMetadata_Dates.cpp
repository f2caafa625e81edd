// Dates as the metadata pane shows them and its dialogs hand them back.
#include "metadata/modMetadata.h"

#include "controls/common/DateText.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace pixmoor::modMetadata {

// Separators are fetched on every call from the same datetext functions that fncDateOfText uses,
// so the text can be read back. With "/" as separator, 5 March 2004 gives "3/5/2004", without
// leading zeros.
QString fncDateText(double date) {
    const QString d = datetext::DateSeparator();
    return datetext::Format(date, QStringLiteral("m") + d + QStringLiteral("d") + d +
                                      QStringLiteral("yyyy"));
}

QString fncTimeText(double date) {
    // The minutes are written "nn" because "m" is already the month in these format strings.
    const QString t = datetext::TimeSeparator();
    return datetext::Format(date, QStringLiteral("h") + t + QStringLiteral("nn") + t +
                                      QStringLiteral("ss AM/PM"));
}

QString fncDateTimeText(double date) {
    return fncDateText(date) + QLatin1Char(' ') + fncTimeText(date);
}

// First the form the pane shows ("m/d/yyyy h:mm:ss AM/PM" with the user's separators), then
// the usual date parsing.
double fncDateOfText(const QString& text) {
    // A separator such as "." would match any character if it went into the pattern unescaped.
    const QString d = QRegularExpression::escape(datetext::DateSeparator());
    const QString t = QRegularExpression::escape(datetext::TimeSeparator());
    const QRegularExpression listed(
        QStringLiteral("^(\\d{1,2})%1(\\d{1,2})%1(\\d{4}) (\\d{1,2})%2(\\d{2})%2(\\d{2}) ([AP])M$")
            .arg(d, t),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = listed.match(text.trimmed());
    if (m.hasMatch()) {
        const int hour = m.captured(4).toInt();
        const bool pm = m.captured(7).compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
        const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        // The remainder turns 12 AM into hour 0 and 12 PM into 12, while 3 PM becomes 15.
        const QTime time(hour % 12 + (pm ? 12 : 0), m.captured(5).toInt(), m.captured(6).toInt());
        // The hour is tested as typed, since the remainder above would make 0 or 13 look valid. A
        // text that fails here still gets the general parsing.
        if (hour >= 1 && hour <= 12 && date.isValid() && time.isValid())
            return vb::toOleDate(date, time);
    }
    double date = 0;
    if (datetext::parse(text, &date))
        return date;
    // Unreadable text leaves as a type mismatch, never as a default date, so callers must be ready
    // for the error.
    throw vb::Err(vb::vbErrTypeMismatch);
}

}  // namespace pixmoor::modMetadata
