/*
 * Converts a component image to and from the binary stream form, one value at a time. Write
 * appends the names and hands the property values to putValue, which picks a type byte from the
 * variant's type and the value's size. Read runs the same path backwards through a Reader, whose
 * cursor moves forward past checked bytes and which throws as soon as something does not fit.
 * Multi-byte numbers are little-endian and texts are UTF-8 in both directions. Zero-length names
 * act as end marks, so a property or set element must have a non-empty name to survive a round
 * trip.
 */
#include "imagebox/ZimbrelImpl1/TComponentStream.h"

#include "imagebox/icBitmap/icErrors.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace pixmoor::imagebox {

namespace {

// Value types of the stream.
enum : std::uint8_t {
    // These numbers go into the stored bytes, so changing one makes existing streams unreadable.
    // vaWString and vaUTF8String are accepted when reading but are not written here. vaNull also
    // serves as the end mark of a list.
    vaNull = 0,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaSet = 11,
    vaLString = 12,
    vaWString = 18,
    vaUTF8String = 20,
};

// Being noreturn lets value() end its default case with this call and no return statement.
[[noreturn]] void invalid() {
    throw EImageBoxError(QStringLiteral("Invalid stream format"));
}

// The length has to fit the single byte in front of the text, hence the cut at 255 encoded bytes.
void putShortText(QByteArray& out, const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255)
        bytes.truncate(255);
    out.append(char(bytes.size()));
    out.append(bytes);
}

void putInt32(QByteArray& out, std::int32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putValue(QByteArray& out, const TStreamValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                // The ranges are those of signed types: 100 becomes 02 64, but 200 does not fit a
                // signed byte and becomes 03 C8 00.
                if (v >= -128 && v <= 127) {
                    out.append(char(vaInt8)).append(char(std::int8_t(v)));
                } else if (v >= -32768 && v <= 32767) {
                    char bytes[2];
                    qToLittleEndian(std::int16_t(v), bytes);
                    out.append(char(vaInt16)).append(bytes, 2);
                } else {
                    out.append(char(vaInt32));
                    putInt32(out, v);
                }
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(char(v ? vaTrue : vaFalse));
            } else if constexpr (std::is_same_v<T, QString>) {
                // The choice of form depends on encoded bytes, not characters: 200 letters of two
                // bytes each make 400 bytes and take the long form with its 32-bit length.
                const QByteArray bytes = v.toUtf8();
                if (bytes.size() <= 255) {
                    out.append(char(vaString)).append(char(bytes.size())).append(bytes);
                } else {
                    out.append(char(vaLString));
                    putInt32(out, std::int32_t(bytes.size()));
                    out.append(bytes);
                }
            } else if constexpr (std::is_same_v<T, TStreamIdent>) {
                out.append(char(vaIdent));
                putShortText(out, v.Name);
            } else if constexpr (std::is_same_v<T, TStreamSet>) {
                out.append(char(vaSet));
                for (const QString& element : v.Elements)
                    putShortText(out, element);
                // An empty name ends the set, so an empty set is just the type byte and this zero.
                out.append(char(0));
            } else {
                // This branch takes whatever the tests above leave, which is TStreamFloat; a type
                // added to TStreamValue needs its own branch before it.
                out.append(char(vaExtended)).append(TComponentStream::ToExtended(v.Value));
            }
        },
        value);
}

// Reads the stream with every length checked against the data.
class Reader {
public:
    // Keeps a reference, so the byte array must outlive the reader.
    explicit Reader(const QByteArray& data) : data_(data) {}

    std::uint8_t byte() {
        need(1);
        return std::uint8_t(data_[pos_++]);
    }
    QByteArray bytes(qsizetype count) {
        need(count);
        const QByteArray result = data_.mid(pos_, count);
        pos_ += count;
        return result;
    }
    template <typename T>
    T number() {
        const QByteArray raw = bytes(sizeof(T));
        return qFromLittleEndian<T>(raw.constData());
    }
    QString shortText() { return QString::fromUtf8(bytes(byte())); }
    bool atEnd() const { return pos_ >= data_.size(); }

    TStreamValue value() {
        switch (byte()) {
            case vaInt8:
                return std::int32_t(std::int8_t(byte()));
            case vaInt16:
                return std::int32_t(number<std::int16_t>());
            case vaInt32:
                return number<std::int32_t>();
            case vaExtended: {
                const QByteArray raw = bytes(10);
                return TStreamFloat{TComponentStream::FromExtended(raw.constData())};
            }
            case vaString:
                return shortText();
            case vaLString:
            case vaUTF8String:
                return QString::fromUtf8(bytes(length()));
            // The length counts 16-bit units, so a length of 3 takes 6 bytes and gives 3 QChars.
            case vaWString: {
                const QByteArray raw = bytes(qsizetype(length()) * 2);
                QString text(raw.size() / 2, Qt::Uninitialized);
                for (qsizetype i = 0; i < text.size(); ++i)
                    text[i] = QChar(qFromLittleEndian<quint16>(raw.constData() + 2 * i));
                return text;
            }
            case vaIdent:
                return TStreamIdent{shortText()};
            case vaFalse:
                return false;
            case vaTrue:
                return true;
            case vaSet: {
                TStreamSet set;
                for (QString element = shortText(); !element.isEmpty(); element = shortText())
                    set.Elements << element;
                return set;
            }
            // A value of unknown type cannot be skipped, because its size is unknown too, so
            // reading stops here.
            default:
                invalid();
        }
    }

private:
    qsizetype length() {
        const std::int32_t n = number<std::int32_t>();
        if (n < 0)
            invalid();
        return n;
    }
    void need(qsizetype count) {
        // Comparing with the remaining bytes avoids a sum that could overflow. With 10 bytes and
        // pos_ at 8, a count of 3 exceeds 2 and throws before the cursor moves, which keeps pos_
        // within the data.
        if (count < 0 || count > data_.size() - pos_)
            invalid();
    }

    const QByteArray& data_;
    qsizetype pos_ = 0;
};

}  // namespace

QByteArray TComponentStream::ToExtended(double value) {
    QByteArray out(10, '\0');
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (std::isnan(magnitude)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(magnitude)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (magnitude != 0) {
        int e = 0;
        // For 1.0 the fraction is 0.5 and e is 1, so the mantissa becomes 2^63 and the exponent
        // 16383. A fraction of at least 0.5 sets the top bit, which this format stores explicitly,
        // and scaling the 53 significant bits of a double to 64 loses nothing.
        const double fraction = std::frexp(magnitude, &e);  // in [0.5, 1)
        mantissa = std::uint64_t(std::ldexp(fraction, 64));
        exponent = std::uint16_t(e - 1 + 16383);
    }
    qToLittleEndian(mantissa, out.data());
    // The sign is a separate bit, so negative zero keeps it.
    qToLittleEndian(std::uint16_t(exponent | (negative ? 0x8000 : 0)), out.data() + 8);
    return out;
}

double TComponentStream::FromExtended(const char* bytes) {
    const std::uint64_t mantissa = qFromLittleEndian<quint64>(bytes);
    const std::uint16_t top = qFromLittleEndian<quint16>(bytes + 8);
    const int exponent = top & 0x7FFF;
    const double sign = (top & 0x8000) ? -1.0 : 1.0;
    // The shift drops the explicit top bit: 0x8000000000000000 leaves zero and means infinity,
    // while 0xC000000000000000 leaves a bit and means NaN.
    if (exponent == 0x7FFF)
        return (mantissa << 1) ? std::numeric_limits<double>::quiet_NaN()
                               : sign * std::numeric_limits<double>::infinity();
    if (mantissa == 0)
        return sign * 0.0;
    // The mantissa is read as an integer whose unit bit is bit 63, hence the extra 63: 2^63 with
    // exponent 16383 gives 1.0. Converting to double rounds to 53 bits, and a number beyond the
    // range of double becomes infinity or zero.
    return sign * std::ldexp(double(mantissa), exponent - 16383 - 63);
}

// A class "A" with no name and no properties gives nine bytes: the signature, 01 41, 00 for the
// name, and the two closing zeros.
QByteArray TComponentStream::Write(const TComponentImage& component) {
    QByteArray out("TPF0");
    putShortText(out, component.ClassName);
    putShortText(out, component.Name);
    for (const TStreamProperty& property : component.Properties) {
        putShortText(out, property.Name);
        putValue(out, property.Value);
    }
    out.append(char(vaNull));  // end of the properties
    out.append(char(vaNull));  // end of the (empty) list of children
    return out;
}

TComponentImage TComponentStream::Read(const QByteArray& data) {
    Reader reader(data);
    if (reader.bytes(4) != "TPF0")
        invalid();
    TComponentImage component;
    component.ClassName = reader.shortText();
    component.Name = reader.shortText();
    // The class name is required, while the component name may be empty.
    if (component.ClassName.isEmpty())
        invalid();
    // The empty name that stops the loop is the zero byte ending the properties, so the next byte
    // belongs to the list of children.
    for (QString name = reader.shortText(); !name.isEmpty(); name = reader.shortText())
        component.Properties.push_back({name, reader.value()});
    if (reader.byte() != vaNull)  // a control with children is not one of ours
        invalid();
    return component;
}

}  // namespace pixmoor::imagebox
