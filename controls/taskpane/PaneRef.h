#pragma once

#include <QString>
#include <QVariant>

namespace pixmoor {

// A group, item or icon reference as the task pane's methods take it: a key (text), a 16-bit
// position, or a value of any other type, which the pane's lookups refuse with their type
// message. A whole-number literal is 16-bit when it fits, as with literals of the host
// language; a QVariant keeps its own type (int is 32-bit, bool is Boolean).
class PaneRef {
public:
    enum class Kind { String, Integer, Other };

    PaneRef(const QString& key) : kind_(Kind::String), text_(key) {}
    PaneRef(const char* key) : kind_(Kind::String), text_(QString::fromUtf8(key)) {}
    PaneRef(int n);
    PaneRef(bool b)
        : kind_(Kind::Other), text_(b ? QStringLiteral("True") : QStringLiteral("False")) {}
    static PaneRef fromVariant(const QVariant& v);

    Kind kind() const { return kind_; }
    bool isString() const { return kind_ == Kind::String; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    qint16 number() const { return number_; }
    // The reference as text, as messages show it.
    const QString& text() const { return text_; }

private:
    PaneRef(Kind kind, QString text, qint16 number = 0)
        : kind_(kind), text_(std::move(text)), number_(number) {}

    Kind kind_;
    QString text_;
    qint16 number_ = 0;
};

}  // namespace pixmoor
