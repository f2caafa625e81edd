/*
 * Keeps a registry tree in memory in step with a text file that several processes may share. A
 * change goes into view_ first and then into the pending_ queue; flush takes the lock, reads the
 * file afresh, replays the queue onto it and replaces the file. refresh compares file stamps and
 * reloads only on a difference, replaying the queue so that unwritten changes stay visible.
 * findKey looks at view_ as it stands, so refresh has to run first for current contents. state_
 * holds the outcome of the last load, and createKey and setValue refuse to work while it is an
 * error.
 */
#include "platform/registry/Hive.h"

#include "platform/app/ReplaceFile.h"
#include "platform/registry/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace pixmoor::registry {
namespace {

// Holds an exclusive flock on the hive's lock file for its lifetime.
class FileLock {
public:
    // Waits while another process holds the lock. On failure fd_ stays -1 and ok() is false, so
    // callers must check it.
    explicit FileLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        // Closing the descriptor releases the lock. The lock file itself stays, since removing it
        // could let two processes lock different files under one name.
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A template because Hive::Stamp is private and cannot be named here; the member functions supply
// it.
template <typename Stamp>
Stamp stampOf(const struct stat& st) {
    Stamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

bool writeAllTo(const QString& path, const QByteArray& bytes, int& error) {
    // There is no O_CREAT, so the file must exist already.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that makes no progress counts as a full disk, which also keeps the loop from
        // running forever. errno is saved before close can change it.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return false;
        }
        done += n;
    }
    // Some write errors surface only at fsync or close, so both results count.
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

}  // namespace

Hive::Hive(QString filePath)
    : path_(std::move(filePath)), view_(QString::fromLatin1(kRootKeyName)) {}

// A missing file is Ok, with `tree` untouched and a stamp that says it does not exist. After
// Damaged, `tree` may hold the keys read before the fault, so callers start over with a fresh one.
Hive::ReadResult Hive::readFile(RegKey& tree, Stamp& stamp, QString& fault) const {
    stamp = {};
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Ok : ReadResult::Unreadable;
    struct stat st {};
    // Asking the open descriptor ties the stamp to the very file being read, even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    stamp = stampOf<Stamp>(st);
    if (st.st_size > kMaxHiveFileSize) {
        ::close(fd);
        fault = QStringLiteral("the file is larger than %1 bytes").arg(kMaxHiveFileSize);
        return ReadResult::Damaged;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Unreadable;
        }
        // The file became shorter after fstat; what was read is parsed.
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    return parseRegText(bytes, tree, &fault) ? ReadResult::Ok : ReadResult::Damaged;
}

// Renames the damaged file to "<file>.damaged-<time>" beside it. The caller holds the lock.
bool Hive::moveAside(const QString& fault) {
    const QString base = path_ + ".damaged-" +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // rename would overwrite an earlier damaged file of the same second, so a taken name gets
    // "-2", then "-3" and so on.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + '-' + QString::number(n);
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) !=
        0)
        return false;
    damageReport_ =
        QStringLiteral(
            "The settings file \"%1\" was damaged (%2). It was moved to \"%3\" "
            "and an empty one is used in its place.")
            .arg(QDir::toNativeSeparators(path_), fault, QDir::toNativeSeparators(aside));
    qWarning().noquote() << damageReport_;
    return true;
}

// Changes are applied in the order they were made, so the last value set under a name wins.
void Hive::replay(RegKey& tree) const {
    for (const Change& change : pending_) {
        RegKey& key = tree.createPath(change.path);
        if (change.value)
            key.setValue(*change.value);
    }
}

long Hive::refresh() {
    // The shortcut needs an earlier successful load. A file that is still missing leaves `now` at
    // its defaults, which equal the stamp kept for a missing file.
    if (loaded_ && state_ == ERROR_SUCCESS) {
        struct stat st {};
        Stamp now;
        if (::stat(QFile::encodeName(path_).constData(), &st) == 0)
            now = stampOf<Stamp>(st);
        else if (errno != ENOENT)
            return state_ = ERROR_ACCESS_DENIED;
        if (now == stamp_)
            return ERROR_SUCCESS;
    }
    RegKey tree(QString::fromLatin1(kRootKeyName));
    Stamp stamp;
    QString fault;
    ReadResult result = readFile(tree, stamp, fault);
    if (result == ReadResult::Damaged) {
        // Look again under the lock: a writer may just have replaced the file.
        FileLock lock(path_ + ".lock");
        // Drops the keys that the failed first attempt may have left.
        tree = RegKey(QString::fromLatin1(kRootKeyName));
        result = lock.ok() ? readFile(tree, stamp, fault) : ReadResult::Damaged;
        if (result == ReadResult::Damaged) {
            // Without the lock nothing is moved, as the file might be in the middle of another
            // process's work.
            if (!lock.ok() || !moveAside(fault))
                return state_ = ERROR_BADDB;
            tree = RegKey(QString::fromLatin1(kRootKeyName));
            stamp = {};
            result = ReadResult::Ok;
        }
    }
    if (result == ReadResult::Unreadable)
        return state_ = ERROR_ACCESS_DENIED;
    // The whole tree is replaced, so pointers obtained from findKey before this are no longer
    // valid.
    view_ = std::move(tree);
    replay(view_);
    stamp_ = stamp;
    loaded_ = true;
    return state_ = ERROR_SUCCESS;
}

long Hive::rebuildView() {
    // The file's stamp may be unchanged while view_ holds a change that was not written; clearing
    // loaded_ forces a real read.
    loaded_ = false;
    return refresh();
}

// Expects the change to be in view_ already.
long Hive::commitOne(Change change) {
    pending_.push_back(std::move(change));
    if (deferred_)
        return ERROR_SUCCESS;
    const long result = flush();
    if (result != ERROR_SUCCESS) {
        // flush empties the queue only on success, so the last entry is still this change. Earlier
        // entries stay queued.
        pending_.pop_back();
        rebuildView();
    }
    return result;
}

long Hive::createKey(const QStringList& path, bool* created) {
    if (state_ != ERROR_SUCCESS)
        return state_;
    bool made = false;
    view_.createPath(path, &made);
    if (created)
        *created = made;
    // A key that already existed causes no write.
    return made ? commitOne({path, std::nullopt}) : ERROR_SUCCESS;
}

long Hive::setValue(const QStringList& path, RegValue value) {
    if (state_ != ERROR_SUCCESS)
        return state_;
    view_.createPath(path).setValue(value);
    return commitOne({path, std::move(value)});
}

long Hive::flush() {
    if (pending_.empty())
        return ERROR_SUCCESS;
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return ERROR_ACCESS_DENIED;
    FileLock lock(path_ + ".lock");
    if (!lock.ok())
        return ERROR_ACCESS_DENIED;
    // Starts from the file and not from view_, which may lack keys other processes have written
    // since.
    RegKey tree(QString::fromLatin1(kRootKeyName));
    Stamp stamp;
    QString fault;
    const ReadResult result = readFile(tree, stamp, fault);
    if (result == ReadResult::Unreadable)
        return state_ = ERROR_ACCESS_DENIED;
    if (result == ReadResult::Damaged) {
        if (!moveAside(fault))
            return state_ = ERROR_BADDB;
        // Once the damaged file is moved away, only the pending changes go into the new one.
        tree = RegKey(QString::fromLatin1(kRootKeyName));
    }
    replay(tree);
    const QByteArray text = toRegText(tree);
    int error = 0;
    const bool written = app::replaceFile(
        path_, [&](const QString& tempPath) { return writeAllTo(tempPath, text, error); });
    // `error` is set by writeAllTo; a failure elsewhere in the replacement leaves it 0 and is
    // reported as access denied.
    if (!written)
        return error == ENOSPC || error == EDQUOT || error == EFBIG ? ERROR_DISK_FULL
                                                                    : ERROR_ACCESS_DENIED;
    struct stat st {};
    // The replacement is a new file with a new stamp. It is taken while the lock is still held, so
    // another Hive's write cannot be mistaken for this one.
    stamp_ = ::stat(QFile::encodeName(path_).constData(), &st) == 0 ? stampOf<Stamp>(st) : Stamp{};
    view_ = std::move(tree);
    pending_.clear();
    loaded_ = true;
    state_ = ERROR_SUCCESS;
    return ERROR_SUCCESS;
}

QString Hive::takeDamageReport() {
    return std::exchange(damageReport_, QString());
}

}  // namespace pixmoor::registry
