#include "platform/app/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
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

bool fncIsReadOnly(const QString& path) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & S_IWUSR) == 0 || ::access(name.constData(), W_OK) != 0;
}

bool replaceFile(const QString& target, const std::function<bool(const QString&)>& write) {
    const QFileInfo info(target);
    if (fncIsReadOnly(target))
        return false;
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
        // Keep the replaced file's mode; a new file gets the mode the umask gives new files
        // (the temporary file was created private).
        if (info.exists()) {
            QFile::setPermissions(tempPath, QFile(target).permissions());
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(QFile::encodeName(tempPath).constData(), 0666 & ~mask);
        }
        ok = std::rename(QFile::encodeName(tempPath).constData(),
                         QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    }
    if (!ok)
        QFile::remove(tempPath);
    return ok;
}

}  // namespace pixmoor::app
