/*
 * Maps class names to creator functions in one process-wide table behind a mutex. Registration
 * files the same entry under both lower-cased names, so either finds the creator.
 */
#include "platform/com/ClassFactory.h"

#include "platform/com/ErrorInfo.h"

#include <QHash>
#include <QMutex>

namespace pixmoor::com {

namespace {

struct ClassEntry {
    QString ProgId;
    QString ClassId;
    ClassCreator Create;
};

struct Registry {
    QMutex Lock;
    QHash<QString, ClassEntry> ByName;  // lower-cased ProgID and class identifier
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void registerClass(const QString& progId, const QString& classId, ClassCreator create) {
    Registry& r = registry();
    QMutexLocker lock(&r.Lock);
    const ClassEntry entry{progId, classId, std::move(create)};
    r.ByName.insert(progId.toLower(), entry);
    r.ByName.insert(classId.toLower(), entry);
}

HRESULT createObject(const QString& progIdOrClassId, DispatchPtr& object) {
    // Cleared first, so a failed lookup never leaves the caller with an earlier object.
    object.reset();
    ClassCreator create;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.Lock);
        const auto it = r.ByName.constFind(progIdOrClassId.trimmed().toLower());
        if (it == r.ByName.constEnd())
            return REGDB_E_CLASSNOTREG;
        // The creator is copied out and runs after the lock is released; one that registers or
        // creates another class would otherwise block on this non-recursive mutex.
        create = it->Create;
    }
    return guardedCall({}, progIdOrClassId, [&] { object = create(); });
}

QString classIdOf(const QString& progId) {
    Registry& r = registry();
    QMutexLocker lock(&r.Lock);
    return r.ByName.value(progId.toLower()).ClassId;
}

}  // namespace pixmoor::com
