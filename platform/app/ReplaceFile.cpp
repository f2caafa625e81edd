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

// The mode mask of new files. umask() can only be read by setting it, which would race with
// another thread doing the same: it is read once, the first time a file is written.
mode_t fileCreationMask() {
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

// Renames `path` over the target, giving it the replaced file's mode, or for a new file the
// mode the umask gives new files (the file was created private).
bool renameOver(const QString& path, const QFileInfo& target) {
    if (target.exists())
        QFile::setPermissions(path, QFile(target.absoluteFilePath()).permissions());
    else
        ::chmod(QFile::encodeName(path).constData(), 0666 & ~fileCreationMask());
    return std::rename(QFile::encodeName(path).constData(),
                       QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
}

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
    // Only a file that takes the place of another is flushed before the rename: a crash must
    // never leave the user without the old file or the new one. A new file has nothing to lose.
    bool ok = false;
    try {
        ok = write(tempPath) && (!info.exists() || syncFile(tempPath));
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
    if (ok)
        ok = renameOver(tempPath, info);
    if (!ok)
        QFile::remove(tempPath);
    return ok;
}

bool fncPutInPlace(const QString& written, const QString& target) {
    if (fncIsReadOnly(target))
        return false;
    const QFileInfo info(target);
    if (info.exists() && !syncFile(written))
        return false;
    return renameOver(written, info);
}

}  // namespace pixmoor::app
