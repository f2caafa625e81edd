/*
 * Keeps one lazily made scratch folder per process and clears away those of processes that have
 * ended. The mutex guards the folder's single owner, gDir: path() and createUniqueFile() create
 * the folder on demand, contains() only looks at it, and removeAll() drops it. The stale sweep
 * works from folder names alone, so it takes no lock and never touches gDir.
 */
#include "platform/app/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmoor::app {
namespace {

std::mutex gMutex;
std::unique_ptr<QTemporaryDir> gDir;

// The caller must hold gMutex; it is not recursive, so members that already hold it call this and
// not path().
QTemporaryDir& dir() {
    if (!gDir) {
        // The process id in the name tells a later start whether the folder's process still runs.
        auto created = std::make_unique<QTemporaryDir>(
            QStringLiteral("%1/pixmoor-%2-XXXXXX").arg(QDir::tempPath()).arg(::getpid()));
        if (!created->isValid())
            throw std::runtime_error("Cannot create the temporary folder: " +
                                     created->errorString().toStdString());
        QFile::setPermissions(created->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Stored only once the folder is valid, so after a failed creation gDir stays empty and
        // the next call tries again.
        gDir = std::move(created);
    }
    return *gDir;
}

}  // namespace

QString TempFolder::path() {
    std::lock_guard lock(gMutex);
    return dir().path();
}

QString TempFolder::createUniqueFile(const QString& suffix) {
    std::lock_guard lock(gMutex);
    QTemporaryFile file(dir().path() + "/XXXXXX" + suffix);
    // Without this the file would vanish when the local object goes out of scope, before the
    // caller could use the path.
    file.setAutoRemove(false);
    if (!file.open())
        throw std::runtime_error("Cannot create a temporary file: " +
                                 file.errorString().toStdString());
    return file.fileName();
}

bool TempFolder::contains(const QString& filePath) {
    std::lock_guard lock(gMutex);
    if (!gDir)
        return false;
    const QString root = QFileInfo(gDir->path()).canonicalFilePath();
    const QString file = QFileInfo(filePath).absoluteFilePath();
    // The parent is resolved, not the file, so a file that does not exist yet can still match. A
    // missing parent resolves to an empty text and gives false. The added "/" keeps a sibling such
    // as "/tmp/ab" from counting as inside "/tmp/a".
    const QString parent = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && (parent == root || parent.startsWith(root + "/"));
}

void TempFolder::removeAll() {
    std::lock_guard lock(gMutex);
    gDir.reset();
}

namespace {

// True when a process of that id exists (also one of another user, which kill may not signal).
bool fncProcessRuns(qint64 pid) {
    if (pid <= 0 || pid > qint64(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 delivers nothing and only tests the id; an error other than ESRCH, such as EPERM,
    // still means the process exists.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

int TempFolder::removeStaleFolders(const QString& parent) {
    static const QRegularExpression kName(QStringLiteral("^pixmoor-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QString folder = parent.isEmpty() ? QDir::tempPath() : parent;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    int removed = 0;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = kName.match(name);
        if (!match.hasMatch())
            continue;
        // Ten digits always fit qint64 but not always pid_t: 9999999999 counts as not running
        // instead of being narrowed to some other id.
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == ::getpid() || fncProcessRuns(pid))
            continue;
        // Never a link (whose target may lie anywhere) and never another user's folder.
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        if (QDir(folder + u'/' + name).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace pixmoor::app
