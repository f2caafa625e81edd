/*
 * Holds the tree of keys and values and converts it to and from .reg text. Each RegKey keeps its
 * subkeys and values in insertion order and finds them through indexes from folded name to
 * position. parseRegText checks size and encoding, then has Parser fill the given root line by
 * line; toRegText walks the tree depth first. Parsing stops at the first fault and leaves in the
 * root what was read up to there, so a caller must discard the tree on failure.
 */
#include "platform/registry/RegFile.h"

#include "platform/registry/Registry.h"

#include <QStringDecoder>

namespace pixmoor::registry {

RegKey::RegKey(QString name) : name_(std::move(name)) {}

// The index holds positions, not pointers, so it stays right while subkeys_ grows, but not if
// entries were removed or reordered.
const RegKey* RegKey::findSubkey(const QString& name) const {
    const auto it = subkeyIndex_.constFind(fold(name));
    return it == subkeyIndex_.cend() ? nullptr : subkeys_[*it].get();
}

RegKey* RegKey::findSubkey(const QString& name) {
    // Casting const away is sound here because this overload runs on a non-const key, whose
    // subkeys are non-const too.
    return const_cast<RegKey*>(std::as_const(*this).findSubkey(name));
}

// Finds or creates. A key found under another spelling of the same folded name keeps the spelling
// it was created with.
RegKey& RegKey::subkey(const QString& name, bool* created) {
    const QString folded = fold(name);
    const auto it = subkeyIndex_.constFind(folded);
    if (created)
        *created = it == subkeyIndex_.cend();
    if (it != subkeyIndex_.cend())
        return *subkeys_[*it];
    // The size before push_back is the position the new key will get.
    subkeyIndex_.insert(folded, subkeys_.size());
    // Keys live behind unique_ptr, so references to them survive growth of the vector;
    // createPath's callers and Parser's current_ depend on that.
    subkeys_.push_back(std::make_unique<RegKey>(name));
    return *subkeys_.back();
}

// An empty path gives this key itself.
const RegKey* RegKey::findPath(const QStringList& path) const {
    const RegKey* key = this;
    for (const QString& level : path) {
        key = key->findSubkey(level);
        if (!key)
            return nullptr;
    }
    return key;
}

RegKey& RegKey::createPath(const QStringList& path, bool* created) {
    RegKey* key = this;
    bool any = false;
    for (const QString& level : path) {
        bool made = false;
        key = &key->subkey(level, &made);
        // One new level is enough: creating A\B when only A exists reports true.
        any = any || made;
    }
    if (created)
        *created = any;
    return *key;
}

// The pointer goes into values_ and may dangle once setValue adds another value.
const RegValue* RegKey::findValue(const QString& name) const {
    const auto it = valueIndex_.constFind(fold(name));
    return it == valueIndex_.cend() ? nullptr : &values_[*it];
}

void RegKey::setValue(RegValue value) {
    const QString folded = fold(value.name);
    const auto it = valueIndex_.constFind(folded);
    if (it != valueIndex_.cend()) {
        // An existing value keeps its place and the spelling of its name; only type and data
        // change.
        RegValue& old = values_[*it];
        old.type = value.type;
        old.data = std::move(value.data);
        return;
    }
    valueIndex_.insert(folded, values_.size());
    values_.push_back(std::move(value));
}

// Names are written on one line of the text form, where a line break inside a name would split the
// line.
bool hasControlCharacter(const QString& name) {
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

namespace {

// toRegText writes this line first and Parser accepts nothing else in its place.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// REG_SZ data as .reg files hold it in hex(1) form: UTF-16LE, with the terminating NUL unit when
// the text has one. Returns false for an odd length, a NUL inside the text or broken UTF-16.
bool textFromUtf16(const QByteArray& bytes, QByteArray& data) {
    if (bytes.size() % 2 != 0)
        return false;
    QString text;
    text.reserve(bytes.size() / 2);
    // The low byte comes first: 41 00 is "A".
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    const bool terminated = text.endsWith(QChar(0));
    // Only one NUL is taken off, so a second one at the end is caught below as a NUL inside the
    // text.
    if (terminated)
        text.chop(1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isNull() || c.isLowSurrogate())
            return false;
        // The increment steps onto the low half of a valid pair, so the loop does not meet it
        // again as a lone one. A high half at the very end fails.
        if (c.isHighSurrogate() && (++i == text.size() || !text[i].isLowSurrogate()))
            return false;
    }
    data = text.toUtf8();
    // Whether the text was terminated is carried over, so that writing it out again gives the same
    // bytes.
    if (terminated)
        data.append('\0');
    return true;
}

// The reverse of textFromUtf16: "A" with its NUL becomes 41 00 00 00, and without it 41 00.
QByteArray textToUtf16(const QByteArray& data) {
    const bool terminated = data.endsWith('\0');
    QString text = QString::fromUtf8(terminated ? data.first(data.size() - 1) : data);
    if (terminated)
        text.append(QChar(0));
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A REG_SZ whose text can stand between quotes on one line.
bool isPlainText(const QByteArray& data) {
    if (!data.endsWith('\0'))
        return false;
    // The last byte, the terminator, is left out of the check. Bytes of 0x80 and above belong to
    // multi-byte UTF-8 characters and may stay.
    for (qsizetype i = 0; i + 1 < data.size(); ++i) {
        const uchar c = uchar(data[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// Reads the text one line at a time. index_ is shared by all methods: run advances it, hexData
// moves it over continuation lines, and fail reports it. current_ is the key that value lines
// belong to; it points into root_, which must outlive the parser.
class Parser {
public:
    Parser(RegKey& root, QString* error) : root_(root), error_(error) {}

    bool run(const QString& text) {
        lines_ = text.split(QLatin1Char('\n'));
        for (QString& line : lines_)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        bool headerSeen = false;
        for (index_ = 0; index_ < lines_.size(); ++index_) {
            const QString line = lines_[index_].trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            // Blank lines and comments may come before the header, but nothing else.
            if (!headerSeen) {
                if (line != QLatin1String(kHeader))
                    return fail(QStringLiteral("the first line is not \"%1\"").arg(kHeader));
                headerSeen = true;
                continue;
            }
            const bool ok = line.startsWith(QLatin1Char('[')) ? keyLine(line) : valueLine(line);
            if (!ok)
                return false;
        }
        return true;
    }

private:
    bool fail(const QString& reason) {
        // index_ counts from 0 and the message from 1. After a continued byte list it names the
        // last line joined.
        if (error_)
            *error_ = QStringLiteral("line %1: %2").arg(index_ + 1).arg(reason);
        return false;
    }

    bool keyLine(const QString& line) {
        // Fewer than three characters would be "[]" or less, with no name inside.
        if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
            return fail(QStringLiteral("a key line does not end with \"]\""));
        // Key names have no escapes, so each backslash separates two levels.
        const QStringList levels = line.mid(1, line.size() - 2).split(QLatin1Char('\\'));
        if (levels.front().compare(QLatin1String(kRootKeyName), Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("a key outside %1").arg(kRootKeyName));
        // The root's own name counts as a level here.
        if (levels.size() > kMaxKeyDepth)
            return fail(QStringLiteral("a key nested too deep"));
        const QStringList path = levels.mid(1);
        // An empty level comes from a doubled or trailing backslash.
        for (const QString& level : path)
            if (level.isEmpty() || level.size() > kMaxKeyNameLength || hasControlCharacter(level))
                return fail(
                    QStringLiteral("a key name that is empty, too long or holds control "
                                   "characters"));
        // A key that appears again later is continued, not replaced. A line naming just the root
        // gives an empty path and so selects root_.
        current_ = &root_.createPath(path);
        return true;
    }

    // Reads a quoted text starting at `pos` (on the opening quote); on return `pos` is past the
    // closing quote.
    bool quoted(const QString& line, qsizetype& pos, QString& out) {
        out.clear();
        for (++pos; pos < line.size(); ++pos) {
            const QChar c = line[pos];
            if (c == QLatin1Char('"')) {
                ++pos;
                return true;
            }
            if (c == QLatin1Char('\\')) {
                // A backslash as the last character can escape nothing, so the text is reported as
                // unclosed.
                if (pos + 1 >= line.size())
                    break;
                // Advancing pos here keeps an escaped quote from ending the text: a\"b between
                // quotes yields a"b.
                const QChar next = line[++pos];
                if (next != QLatin1Char('\\') && next != QLatin1Char('"'))
                    return fail(QStringLiteral("an unknown escape \"\\%1\"").arg(next));
                out.append(next);
                continue;
            }
            out.append(c);
        }
        return fail(QStringLiteral("a text without its closing quote"));
    }

    bool valueLine(const QString& line) {
        if (!current_)
            return fail(QStringLiteral("a value before the first key"));
        RegValue value;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            // "@" stands for the value without a name, so value.name stays empty.
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            if (!quoted(line, pos, value.name))
                return false;
            if (value.name.size() > kMaxValueNameLength)
                return fail(QStringLiteral("a value name that is too long"));
        } else {
            return fail(QStringLiteral("neither a key nor a value"));
        }
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return fail(QStringLiteral("a value name without \"=\""));
        // Spaces around "=" are not skipped: a blank after it makes the data an unknown kind, and
        // the line fails.
        const QString rest = line.mid(pos + 1);
        if (!valueData(rest, value))
            return false;
        // A name that occurs twice under a key ends up with the later data.
        current_->setValue(std::move(value));
        return true;
    }

    bool valueData(const QString& rest, RegValue& value) {
        if (rest.startsWith(QLatin1Char('"'))) {
            qsizetype pos = 0;
            QString text;
            if (!quoted(rest, pos, text))
                return false;
            if (pos != rest.size())
                return fail(QStringLiteral("text after the closing quote"));
            // The stored form ends at a NUL, so one inside the text would make the rest
            // unreachable for readers that stop there.
            if (text.contains(QChar(0)))
                return fail(QStringLiteral("a text holding NUL"));
            value.type = REG_SZ;
            value.data = text.toUtf8();
            value.data.append('\0');
            return true;
        }
        if (rest.startsWith(QLatin1String("dword:"))) {
            const QString digits = rest.mid(6);
            // Eight digits fill 32 bits exactly, so the shifts below lose nothing.
            if (digits.isEmpty() || digits.size() > 8)
                return fail(QStringLiteral("a dword that is not 1 to 8 hex digits"));
            std::uint32_t n = 0;
            for (QChar c : digits) {
                const int d = hexDigit(c);
                if (d < 0)
                    return fail(QStringLiteral("a dword that is not 1 to 8 hex digits"));
                n = (n << 4) | std::uint32_t(d);
            }
            value.type = REG_DWORD;
            value.data = QByteArray(4, '\0');
            // Stored low byte first: dword:00000102 becomes the bytes 02 01 00 00.
            for (int i = 0; i < 4; ++i)
                value.data[i] = char((n >> (8 * i)) & 0xFF);
            return true;
        }
        return hexData(rest, value);
    }

    bool hexData(const QString& rest, RegValue& value) {
        qsizetype pos = 0;
        if (rest.startsWith(QLatin1String("hex:"))) {
            value.type = REG_BINARY;
            pos = 4;
        } else if (rest.startsWith(QLatin1String("hex("))) {
            // The type is the hex number in the brackets: "hex(7):" gives type 7 and the list
            // starts after the colon. A missing "):" leaves `digits` empty and fails.
            const qsizetype close = rest.indexOf(QLatin1String("):"));
            const QString digits = close < 0 ? QString() : rest.mid(4, close - 4);
            if (digits.isEmpty() || digits.size() > 8)
                return fail(QStringLiteral("a bad value type in \"hex(...)\""));
            std::uint32_t type = 0;
            for (QChar c : digits) {
                const int d = hexDigit(c);
                if (d < 0)
                    return fail(QStringLiteral("a bad value type in \"hex(...)\""));
                type = (type << 4) | std::uint32_t(d);
            }
            value.type = type;
            pos = close + 2;
        } else {
            return fail(QStringLiteral("an unknown kind of value data"));
        }
        // A list of bytes, continued on the next lines while a line ends with "\".
        QString list = rest.mid(pos).trimmed();
        // The backslash is dropped and the next line joined without its indentation, which may end
        // in a backslash in turn. Moving index_ keeps run from reading the joined lines again as
        // values.
        while (list.endsWith(QLatin1Char('\\'))) {
            list.chop(1);
            if (index_ + 1 >= lines_.size())
                return fail(QStringLiteral("a continued byte list at the end of the file"));
            list += lines_[++index_].trimmed();
        }
        QByteArray bytes;
        // Splitting an empty list would give one empty item and fail, though "hex:" with nothing
        // after it is valid empty data.
        if (!list.isEmpty()) {
            const QStringList items = list.split(QLatin1Char(','));
            bytes.reserve(items.size());
            for (const QString& item : items) {
                const QString t = item.trimmed();
                // A single digit is accepted as the low half, so "f" is 15. Empty items, such as
                // after a trailing comma, and items over two characters get -1 and fail.
                const int hi = t.size() == 2 ? hexDigit(t[0]) : 0;
                const int lo = t.isEmpty() || t.size() > 2 ? -1 : hexDigit(t.back());
                if (hi < 0 || lo < 0)
                    return fail(QStringLiteral("a byte list that is not hex pairs"));
                bytes.append(char(hi * 16 + lo));
            }
        }
        // Only REG_SZ is converted, to the UTF-8 form used in memory; other types keep their bytes
        // as listed.
        if (value.type != REG_SZ) {
            value.data = bytes;
            return true;
        }
        if (!textFromUtf16(bytes, value.data))
            return fail(QStringLiteral("a text in hex(1) form that is not UTF-16 or holds NUL"));
        return true;
    }

    RegKey& root_;
    QString* error_;
    QStringList lines_;
    qsizetype index_ = 0;
    RegKey* current_ = nullptr;
};

// Escapes just the two characters that Parser::quoted unescapes, so a name or text reads back
// unchanged.
QByteArray quote(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out.toUtf8();
}

// lineStart is the offset in `out` where the current line begins and serves to measure its width.
void appendHex(QByteArray& out, qsizetype lineStart, const QByteArray& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A line of 76 columns can still take two digits and a comma, making 79, and the backslash
        // then brings it to 80. The break comes after a comma, so the joined list parses as one.
        if (out.size() - lineStart > 76) {
            out.append("\\\n  ");
            // The new line starts at its two spaces of indentation, which count towards its width.
            lineStart = out.size() - 2;
        }
        out.append(kDigits[uchar(bytes[i]) >> 4]);
        out.append(kDigits[uchar(bytes[i]) & 0xF]);
        if (i + 1 < bytes.size())
            out.append(',');
    }
}

void appendValue(QByteArray& out, const RegValue& value) {
    // Taken before the name is written, so a long name uses up part of the first line's width.
    const qsizetype lineStart = out.size();
    out.append(value.name.isEmpty() ? QByteArray("@") : quote(value.name));
    out.append('=');
    // The readable forms are used only when they lose nothing. Text with control characters or no
    // terminator goes out as hex(1) in UTF-16, and a REG_DWORD that is not 4 bytes long as plain
    // hex with its type number.
    if (value.type == REG_SZ && isPlainText(value.data)) {
        out.append(quote(QString::fromUtf8(value.data.first(value.data.size() - 1))));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        std::uint32_t n = 0;
        // Goes from the highest byte down: 02 01 00 00 gives 00000102, padded to eight digits.
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | uchar(value.data[i]);
        out.append("dword:");
        out.append(QByteArray::number(n, 16).rightJustified(8, '0'));
    } else if (value.type == REG_BINARY) {
        out.append("hex:");
        appendHex(out, lineStart, value.data);
    } else {
        out.append("hex(" + QByteArray::number(value.type, 16) + "):");
        appendHex(out, lineStart, value.type == REG_SZ ? textToUtf16(value.data) : value.data);
    }
    out.append('\n');
}

void appendKey(QByteArray& out, const RegKey& key, const QByteArray& path) {
    // Written even for a key without values, since an empty key would otherwise be lost on the
    // next read.
    out.append('[' + path + "]\n");
    for (const RegValue& value : key.values())
        appendValue(out, value);
    out.append('\n');
    // Subkeys follow their parent, each with its full path, so reading back recreates them in the
    // same order.
    for (const auto& sub : key.subkeys())
        appendKey(out, *sub, path + '\\' + sub->name().toUtf8());
}

}  // namespace

bool parseRegText(const QByteArray& bytes, RegKey& root, QString* error) {
    if (bytes.size() > kMaxHiveFileSize) {
        if (error)
            *error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxHiveFileSize);
        return false;
    }
    QStringDecoder fromUtf8(QStringConverter::Utf8);
    // The decoder works lazily: assigning to a QString is what runs it, and hasError means
    // something only after that.
    const QString text = fromUtf8(bytes);
    if (fromUtf8.hasError()) {
        if (error)
            *error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }
    return Parser(root, error).run(text);
}

QByteArray toRegText(const RegKey& root) {
    QByteArray out = QByteArray(kHeader) + "\n\n";
    // The root needs a line of its own only to carry values; Parser starts from an existing root
    // anyway.
    if (!root.values().empty()) {
        out.append(QByteArray("[") + kRootKeyName + "]\n");
        for (const RegValue& value : root.values())
            appendValue(out, value);
        out.append('\n');
    }
    for (const auto& sub : root.subkeys())
        appendKey(out, *sub, QByteArray(kRootKeyName) + '\\' + sub->name().toUtf8());
    return out;
}

}  // namespace pixmoor::registry
