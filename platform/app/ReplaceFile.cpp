#include "platform/app/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pixmoor::app {
namespace {

bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool replaceFile(const QString& target, const std::function<bool(const QString&)>& write) {
    const QFileInfo info(target);
    QString tempPath;
    {
        QTemporaryFile temp(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
        temp.setAutoRemove(false);
        if (!temp.open())
            return false;
        tempPath = temp.fileName();
    }
    bool ok = false;
    try {
        ok = write(tempPath) && syncFile(tempPath);
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
    if (ok) {
        if (info.exists())
            QFile::setPermissions(tempPath, QFile(target).permissions());
        ok = std::rename(QFile::encodeName(tempPath).constData(),
                         QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    }
    if (!ok)
        QFile::remove(tempPath);
    return ok;
}

}  // namespace pixmoor::app
