#pragma once

#include "imagebox/icPDF/EPDFError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Pieces of PDF syntax shared by the document writer, the source reader and the page inserter.
namespace pixmoor::imagebox::pdfsyntax {

// The line end of everything this program writes.
inline constexpr char kEol = '\r';

// A whole number in decimal.
inline QByteArray num(std::int64_t n) {
    return QByteArray::number(static_cast<qlonglong>(n));
}

// Appends one line of text and its line end.
inline void line(QByteArray& out, const QByteArray& text) {
    out += text;
    out += kEol;
}

// Refuses a document with one of the inserter's messages.
[[noreturn]] inline void fail(const char* message) {
    throw EPDFError(QString::fromLatin1(message));
}

}  // namespace pixmoor::imagebox::pdfsyntax
