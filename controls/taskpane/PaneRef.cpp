/*
 * Sorts whole numbers and QVariants into the kinds String, Integer and Other, keeping each value's
 * text for messages.
 */
#include "controls/taskpane/PaneRef.h"

#include <limits>

namespace pixmoor {

PaneRef::PaneRef(int n) : text_(QString::number(n)) {
    // 32767 is kept as an Integer, while 32768 becomes Other with the text "32768" and number_
    // left at 0.
    if (n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max()) {
        kind_ = Kind::Integer;
        number_ = qint16(n);
    } else {
        kind_ = Kind::Other;
    }
}

PaneRef PaneRef::fromVariant(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QString:
            return PaneRef(v.toString());
        case QMetaType::Short:
            return PaneRef(Kind::Integer, QString::number(v.toInt()), qint16(v.toInt()));
        case QMetaType::Bool:
            return PaneRef(v.toBool());
        default:
            return PaneRef(Kind::Other, v.toString());
    }
}

}  // namespace pixmoor
