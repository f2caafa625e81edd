#pragma once

// Number parsing shared by the Exif attribute setter and the Exif block builder.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cmath>
#include <cstdint>
#include <optional>

namespace pixmoor::imagebox::ExifText {

// A decimal integer (optional sign), as the whole text.
inline std::optional<std::int64_t> Integer(QStringView text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(v) : std::nullopt;
}

// A hexadecimal byte of one or two digits.
inline std::optional<std::uint8_t> HexByte(QStringView text) {
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    return ok && v <= 0xFF && !text.isEmpty() && text.size() <= 2
               ? std::optional<std::uint8_t>(std::uint8_t(v))
               : std::nullopt;
}

// A finite real number with "." or the user's decimal sign; no group separators.
inline std::optional<double> Real(QStringView text) {
    for (QLocale locale : {QLocale::c(), QLocale()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double v = locale.toDouble(text.trimmed(), &ok);
        if (ok && std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

}  // namespace pixmoor::imagebox::ExifText
