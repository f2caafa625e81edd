/*
 * Keeps name and value pairs in a list searched from the front. Reading and writing both find a
 * name through indexOf(), and writing removes the old pair before it appends the new one, so a
 * name occurs once at most and a rewritten one moves to the end.
 */
#include "controls/common/PropertyBag.h"

namespace pixmoor {

int PropertyBag::indexOf(const QString& name) const {
    for (int i = 0; i < values_.size(); ++i)
        if (values_[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const int i = indexOf(name);
    return i < 0 ? defaultValue : values_[i].second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
    const int i = indexOf(name);
    if (i >= 0)
        values_.removeAt(i);
    // The old pair is already gone, so writing the default also clears an earlier value. Without a
    // valid default the value is always stored.
    if (defaultValue.isValid() && value == defaultValue)
        return;
    values_.append({name, value});
}

bool PropertyBag::contains(const QString& name) const {
    return indexOf(name) >= 0;
}

QStringList PropertyBag::names() const {
    QStringList out;
    for (const auto& v : values_)
        out << v.first;
    return out;
}

}  // namespace pixmoor
