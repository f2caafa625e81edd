#include "platform/app/ProgramFolder.h"

#include "platform/app/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pixmoor::app {
namespace {

QString& overrideFolder() {
    static QString folder;
    return folder;
}

// The root of one kind of shipped file: its installed folder when the program lies in the bin/
// folder of a prefix that holds it, else the program's own folder.
QString shippedRoot(Shipped kind) {
    const QString program = QDir::cleanPath(programFolder());
    const bool data = kind == Shipped::Data;
    const QString installed =
        QDir::cleanPath(program + QLatin1Char('/') + QLatin1String(data ? kDataFromProgram : kTemplatesFromProgram));
    const QString back =
        QDir::cleanPath(installed + QLatin1Char('/') + QLatin1String(data ? kProgramFromData : kProgramFromTemplates));
    return back == program && QFileInfo(installed).isDir() ? installed : program;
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

QString shippedPath(Shipped kind, const QString& relative) {
    return QDir::cleanPath(shippedRoot(kind) + QLatin1Char('/') + relative);
}

}  // namespace pixmoor::app
