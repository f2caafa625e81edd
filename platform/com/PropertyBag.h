#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/MemberList.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <vector>

namespace pixmoor::com {

// The property-bag form of an object's state: named values in member order.
using PropertyBag = QList<QPair<QString, Variant>>;

// Saves every property of `members` that has a get and a put, no index and a simple type
// (numbers, texts, Booleans, dates, colours, enumerations), read through `object`, under its
// name. Names in `leftOut` (compared case-insensitively) are not saved; a property whose get
// fails is skipped.
PropertyBag savePropertyBag(IDispatch& object, const std::vector<MemberInfo>& members,
                            const QSet<QString>& leftOut = {});
// Sets every such property found in `bag` (names compared case-insensitively) through
// `object`; names in `leftOut` are ignored and a property that fails to load is skipped.
// Returns the number of properties set.
int loadPropertyBag(IDispatch& object, const std::vector<MemberInfo>& members,
                    const PropertyBag& bag, const QSet<QString>& leftOut = {});

}  // namespace pixmoor::com
