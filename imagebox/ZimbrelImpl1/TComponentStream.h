#pragma once

// The binary component-stream form in which a host stores a control's properties: the
// signature "TPF0", the class name and the component name (each a length byte and the
// characters), one entry per stored property (name, value-type byte, value), a zero byte
// ending the properties and a zero byte ending the (empty) list of children.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>
#include <vector>

namespace pixmoor::imagebox {

// An identifier value such as "htKeyword", "ANSI_CHARSET" or "clWindowText".
struct TStreamIdent {
    QString Name;
    bool operator==(const TStreamIdent&) const = default;
};
// A set, as the names of its elements.
struct TStreamSet {
    QStringList Elements;
    bool operator==(const TStreamSet&) const = default;
};
// A floating-point value (stored as a 10-byte extended number).
struct TStreamFloat {
    double Value = 0;
    bool operator==(const TStreamFloat&) const = default;
};

using TStreamValue =
    std::variant<std::int32_t, bool, QString, TStreamIdent, TStreamSet, TStreamFloat>;

struct TStreamProperty {
    // Dotted for sub-properties ("TextFont.Name").
    QString Name;
    TStreamValue Value;
    bool operator==(const TStreamProperty&) const = default;
};

struct TComponentImage {
    QString ClassName;
    QString Name;
    std::vector<TStreamProperty> Properties;
};

class TComponentStream {
public:
    // Integers take the smallest of the 8-, 16- and 32-bit forms; texts are written in the
    // ANSI code page, as short strings up to 255 bytes and long strings beyond.
    static QByteArray Write(const TComponentImage& component);
    // Throws EImageBoxError ("Invalid stream format") for data that is not such a stream or
    // ends early; every length is checked against the data.
    static TComponentImage Read(const QByteArray& data);

    // The 10-byte extended form of a double and back.
    static QByteArray ToExtended(double value);
    static double FromExtended(const char* bytes);
};

}  // namespace pixmoor::imagebox
