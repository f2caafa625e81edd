#include "platform/app/ProgramFolder.h"

#include <QCoreApplication>

namespace pixmoor::app {
namespace {

QString& overrideFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString programFolder() {
    const QString& folder = overrideFolder();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString setProgramFolder(const QString& folder) {
    QString previous = overrideFolder();
    overrideFolder() = folder;
    return previous;
}

}  // namespace pixmoor::app
