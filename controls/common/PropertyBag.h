#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace pixmoor {

// The saved properties of one control in its host window: named values, matched without regard
// to letter case, kept in the order in which they were written. A value equal to its default is
// not written, and a missing name reads back as the default.
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    void WriteProperty(const QString& name, const QVariant& value,
                       const QVariant& defaultValue = {});

    bool contains(const QString& name) const;
    // Names in the order written.
    QStringList names() const;
    void clear() { values_.clear(); }

private:
    int indexOf(const QString& name) const;
    QList<QPair<QString, QVariant>> values_;
};

}  // namespace pixmoor
