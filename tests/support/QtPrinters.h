/*
 * GoogleTest finds these global overloads by argument-dependent lookup when it prints Qt strings.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Items go unquoted: "a" and "b" print as [a, b], an empty list as [].
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(", ").toStdString() << ']';
}
