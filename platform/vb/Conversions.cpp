#include "platform/vb/Conversions.h"

#include "platform/vb/Err.h"

#include <QByteArray>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pixmoor::vb {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return QStringView(text).mid(begin, end - begin);
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Checks the number syntax and returns it in the C form ("." and "e") that the C-locale
// parser reads; an empty result means the text is no number.
QByteArray normalizeNumber(QStringView s) {
    QByteArray out;
    out.reserve(s.size());
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        out.append(static_cast<char>(s[i++].unicode()));
    int mantissaDigits = 0;
    bool separator = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            out.append(static_cast<char>(c.unicode()));
            ++mantissaDigits;
        } else if ((c == u'.' || c == u',') && !separator) {
            out.append('.');
            separator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return {};
    if (i < s.size()) {
        const QChar e = s[i].toLower();
        if (e != u'e' && e != u'd')
            return {};
        out.append('e');
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            out.append(static_cast<char>(s[i++].unicode()));
        int exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits)
            out.append(static_cast<char>(s[i].unicode()));
        if (exponentDigits == 0 || i != s.size())
            return {};
    }
    return out;
}

// The power of ten of the first significant digit of a normalised number (1 for "12.5",
// -2 for "0.005", 399 for "1e400"); 0 when every digit is zero.
long long decimalExponent(const QByteArray& number) {
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    long long exponent = 0;
    if (e >= 0) {
        const QByteArray digits = number.mid(e + 1);
        // Saturate: only the sign of a huge exponent matters here.
        exponent = digits.size() > 12
                       ? (digits.startsWith('-') ? -1000000000000LL : 1000000000000LL)
                       : digits.toLongLong();
    }
    const qsizetype point = mantissa.contains('.') ? mantissa.indexOf('.') : mantissa.size();
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] < '1' || mantissa[i] > '9')
            continue;
        return exponent + (i < point ? point - i - 1 : point - i);
    }
    return 0;
}

double parseNumber(const QString& text) {
    const QByteArray number = normalizeNumber(trimBlanks(text));
    if (number.isEmpty())
        throw Err(vbErrTypeMismatch);
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok) {
        // The syntax is valid, so the parser refused the magnitude: too large is an overflow,
        // too small underflows to zero.
        if (decimalExponent(number) > 0)
            throw Err(vbErrOverflow);
        return 0.0;
    }
    return value;
}

template <typename T>
T toInteger(double value) {
    if (!std::isfinite(value))
        throw Err(vbErrOverflow);
    const double rounded = roundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        throw Err(vbErrOverflow);
    return static_cast<T>(rounded);
}

QString formatFloating(double value, int digits) {
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    // %G writes the C locale's "." only when LC_NUMERIC is "C"; normalise whatever it wrote.
    QString text = QString::fromLatin1(buffer);
    text.replace(u',', u'.');
    return text;
}

}  // namespace

double roundHalfEven(double value) {
    // nearbyint rounds in the current mode; the default mode is to nearest, ties to even.
    if (std::fegetround() == FE_TONEAREST)
        return std::nearbyint(value);
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

bool CBool(const QString& text) {
    const QStringView s = trimBlanks(text);
    if (s.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return parseNumber(text) != 0.0;
}

std::uint8_t CByte(const QString& text) {
    return CByte(parseNumber(text));
}
std::int16_t CInt(const QString& text) {
    return CInt(parseNumber(text));
}
std::int32_t CLng(const QString& text) {
    return CLng(parseNumber(text));
}
float CSng(const QString& text) {
    return CSng(parseNumber(text));
}
double CDbl(const QString& text) {
    return parseNumber(text);
}

bool CBool(double value) {
    return value != 0.0;
}
std::uint8_t CByte(double value) {
    return toInteger<std::uint8_t>(value);
}
std::int16_t CInt(double value) {
    return toInteger<std::int16_t>(value);
}
std::int32_t CLng(double value) {
    return toInteger<std::int32_t>(value);
}

float CSng(double value) {
    if (std::isnan(value) ||
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw Err(vbErrOverflow);
    return static_cast<float>(value);
}

QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
QString CStr(std::int32_t value) {
    return QString::number(value);
}
QString CStr(float value) {
    return formatFloating(static_cast<double>(value), 7);
}
QString CStr(double value) {
    return formatFloating(value, 15);
}

}  // namespace pixmoor::vb
