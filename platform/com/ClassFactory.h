#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/HResult.h"

#include <QString>

#include <functional>

namespace pixmoor::com {

// The classes this process serves, created by ProgID or by class identifier (in braces, any
// letter case). Registering a class twice replaces the first.
using ClassCreator = std::function<DispatchPtr()>;
void registerClass(const QString& progId, const QString& classId, ClassCreator create);
// A new object of the class; REGDB_E_CLASSNOTREG for a name nobody registered.
HRESULT createObject(const QString& progIdOrClassId, DispatchPtr& object);
// The class identifier registered for a ProgID, or "" .
QString classIdOf(const QString& progId);

}  // namespace pixmoor::com
