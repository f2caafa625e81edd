#include "platform/app/ProgramInstances.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace pixmoor::app {
namespace {

// The file name of the program that process `pid` runs; empty when it cannot be seen (another
// user's process, a process that has ended).
QString programFileNameOf(const QString& pid) {
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/") + pid + "/exe");
    if (target.isEmpty())
        return QString();
    QString name = QFileInfo(target).fileName();
    // A program file replaced while it runs is shown with this mark.
    if (name.endsWith(QLatin1String(" (deleted)")))
        name.chop(10);
    return name;
}

}  // namespace

QString fncProgramFileName() {
    QString name = programFileNameOf(QStringLiteral("self"));
    if (name.isEmpty())
        name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name;
}

bool fncAnotherInstanceRunning() {
    const QString own = fncProgramFileName();
    const QString self = QString::number(::getpid());
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric || pid == self)
            continue;
        if (programFileNameOf(pid) == own)
            return true;
    }
    return false;
}

}  // namespace pixmoor::app
