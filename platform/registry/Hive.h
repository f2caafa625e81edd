#pragma once

#include "platform/registry/RegFile.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <optional>
#include <vector>

namespace pixmoor::registry {

// One hive file and the view of it that the registry calls work on: what the file held when it
// was last read, plus this process's changes that are not written yet. The file is read again
// whenever another process has replaced it, and written by replacing it whole (temp file in the
// same folder, fsync, rename) while holding an flock on "<file>.lock"; the changes are applied
// to what the file holds at that moment, so two processes never undo each other's keys.
class Hive {
public:
    explicit Hive(QString filePath);

    const QString& filePath() const { return path_; }

    // Reads the file again when it changed since it was last read. Returns ERROR_SUCCESS, or the
    // code every call gets while the file cannot be used: ERROR_ACCESS_DENIED for a file that
    // exists but cannot be read, ERROR_BADDB for a damaged file that cannot be moved aside.
    long refresh();

    // The key at `path` below HKEY_CURRENT_USER in the current view, or nullptr.
    const RegKey* findKey(const QStringList& path) const { return view_.findPath(path); }

    long createKey(const QStringList& path, bool* created);
    long setValue(const QStringList& path, RegValue value);

    // While deferred, changes wait in memory for flush(); otherwise each one is written at once
    // (and undone in the view when that write fails).
    void setDeferred(bool deferred) { deferred_ = deferred; }
    bool hasPendingChanges() const { return !pending_.empty(); }
    long flush();

    // A sentence about the damaged file found since the last call, or empty.
    QString takeDamageReport();

private:
    struct Change {
        QStringList path;
        std::optional<RegValue> value;  // none: the key alone was created
    };
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0;
        long long changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    enum class ReadResult { Ok, Unreadable, Damaged };

    ReadResult readFile(RegKey& tree, Stamp& stamp, QString& fault) const;
    bool moveAside(const QString& fault);
    long rebuildView();
    long commitOne(Change change);
    void replay(RegKey& tree) const;

    QString path_;
    RegKey view_;
    std::vector<Change> pending_;
    Stamp stamp_;
    bool loaded_ = false;
    bool deferred_ = false;
    long state_ = 0;
    QString damageReport_;
};

}  // namespace pixmoor::registry
