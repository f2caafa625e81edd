/*
 * Serves Win32-style registry calls from one per-user hive file. The calls that open, read or set
 * something lock the process-wide state, let currentHive pick the hive for the present path, and
 * resolve the handle to a key path and access mask. They then refresh the hive before looking at
 * or changing a key. currentHive has to run before resolve, because switching hives drops the
 * handles. WriteBatch counts open batches in the same state, and the hive defers its writes while
 * that count is above zero.
 */
#include "platform/registry/Registry.h"

#include "platform/app/AppInfo.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegFile.h"

#include <QDir>
#include <QStringDecoder>

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace pixmoor::registry {
namespace {

// What a handle stands for: a path from HKEY_CURRENT_USER, one name per level, rather than a
// pointer into the key tree. The path is looked up again on each use, so a handle stays valid even
// if its key no longer exists; a query then gives ERROR_FILE_NOT_FOUND.
struct OpenKey {
    QStringList path;
    DWORD access = 0;
};

// The process's view of the per-user hive and its open handles. The hive follows
// XDG_CONFIG_HOME: when that names another file, a new hive is used and old handles die.
struct Registry {
    std::recursive_mutex mutex;
    std::unique_ptr<Hive> hive;
    std::unordered_map<HKEY, OpenKey> handles;
    HKEY nextHandle = 1;
    int batchDepth = 0;

    // The path is worked out anew on each call, so a changed XDG_CONFIG_HOME takes effect at the
    // next one. nextHandle is not reset with the handles, so a number from the old hive gives
    // ERROR_INVALID_HANDLE instead of meaning a key of the new one.
    Hive& currentHive() {
        const QString path = hiveFilePath();
        if (!hive || hive->filePath() != path) {
            hive = std::make_unique<Hive>(path);
            // A hive created in the middle of a batch has to start out deferred, or its changes
            // would be written one by one.
            hive->setDeferred(batchDepth > 0);
            handles.clear();
        }
        return *hive;
    }

    // The key path a handle stands for; false for an unknown handle.
    bool resolve(HKEY key, OpenKey& out) {
        // The predefined root is not in `handles`: it has an empty path and full access, and needs
        // no opening.
        if (key == HKEY_CURRENT_USER) {
            out = {{}, KEY_ALL_ACCESS};
            return true;
        }
        const auto it = handles.find(key);
        if (it == handles.end())
            return false;
        out = it->second;
        return true;
    }

    HKEY open(QStringList path, DWORD access) {
        const HKEY handle = nextHandle++;
        handles.emplace(handle, OpenKey{std::move(path), access});
        return handle;
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Appends the levels of `subKey` to `path`; false when a level is empty, too long or holds
// control characters, or the path gets too deep.
bool appendLevels(QStringList& path, const QString& subKey) {
    // Splitting an empty string gives one empty level, which the loop would refuse, so "" is
    // accepted here and leaves the path at the parent key.
    if (subKey.isEmpty())
        return true;
    // "Software\\App" adds two levels. A leading, trailing or doubled backslash yields an empty
    // level and is refused. `path` may already be partly extended on failure, so callers pass a
    // copy.
    for (const QString& level : subKey.split(QLatin1Char('\\'))) {
        if (level.isEmpty() || level.size() > kMaxKeyNameLength || hasControlCharacter(level))
            return false;
        path.append(level);
    }
    return path.size() < kMaxKeyDepth;
}

// Accepts at most one NUL, as the last byte; empty data and text without a NUL pass too.
bool validText(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0 && nul != bytes.size() - 1)
        return false;
    QStringDecoder fromUtf8(QStringConverter::Utf8);
    // The decoder works lazily: only the conversion to QString runs it, so hasError means nothing
    // before this line, although `text` itself is not used.
    const QString text = fromUtf8(bytes);
    return !fromUtf8.hasError();
}

}  // namespace

QString hiveFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored just like an unset one, so the hive does not depend on
    // the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + '/' + QString::fromUtf8(app::kCompany) + QStringLiteral("/registry.reg");
}

LONG RegCreateKeyEx(HKEY key, const QString& subKey, DWORD /*reserved*/, DWORD /*options*/,
                    DWORD samDesired, HKEY* result, DWORD* disposition) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Hive& hive = r.currentHive();
    OpenKey parent;
    if (!r.resolve(key, parent))
        return ERROR_INVALID_HANDLE;
    QStringList path = parent.path;
    if (!appendLevels(path, subKey))
        return ERROR_INVALID_PARAMETER;
    if (const LONG state = hive.refresh(); state != ERROR_SUCCESS)
        return state;
    bool created = false;
    if (!hive.findKey(path)) {
        // The right to create subkeys matters only when something is missing. A parent opened with
        // KEY_READ (0x20019, without bit 0x0004) can still open an existing key here, but gets
        // ERROR_ACCESS_DENIED for a new one.
        if ((parent.access & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        if (const LONG rc = hive.createKey(path, &created); rc != ERROR_SUCCESS)
            return rc;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = r.open(std::move(path), samDesired);
    return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, const QString& subKey, DWORD /*options*/, DWORD samDesired,
                  HKEY* result) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Hive& hive = r.currentHive();
    OpenKey parent;
    if (!r.resolve(key, parent))
        return ERROR_INVALID_HANDLE;
    QStringList path = parent.path;
    if (!appendLevels(path, subKey))
        return ERROR_INVALID_PARAMETER;
    if (const LONG state = hive.refresh(); state != ERROR_SUCCESS)
        return state;
    if (!hive.findKey(path))
        return ERROR_FILE_NOT_FOUND;
    *result = r.open(std::move(path), samDesired);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const QString& valueName, DWORD* /*reserved*/, DWORD* type,
                     unsigned char* data, DWORD* cbData) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    Hive& hive = r.currentHive();
    OpenKey open;
    if (!r.resolve(key, open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (data && !cbData)
        return ERROR_INVALID_PARAMETER;
    if (const LONG state = hive.refresh(); state != ERROR_SUCCESS)
        return state;
    const RegKey* node = hive.findKey(open.path);
    const RegValue* value = node ? node->findValue(valueName) : nullptr;
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // The type is stored before the size check, so the caller has it even with ERROR_MORE_DATA.
    if (type)
        *type = value->type;
    const DWORD size = DWORD(value->data.size());
    if (data) {
        // Nothing is copied into a buffer that is too small. "value" with its NUL takes 6 bytes: a
        // 4-byte buffer stays untouched and *cbData becomes 6, the size to retry with.
        if (*cbData < size) {
            *cbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value->data.constData(), size);
    }
    if (cbData)
        *cbData = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const QString& valueName, DWORD /*reserved*/, DWORD type,
                   const char* data, DWORD cbData) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    Hive& hive = r.currentHive();
    OpenKey open;
    if (!r.resolve(key, open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    // Null data is fine for an empty value only; with a size, QByteArray would quietly turn it
    // into an empty one.
    if ((!data && cbData > 0) || valueName.size() > kMaxValueNameLength ||
        hasControlCharacter(valueName))
        return ERROR_INVALID_PARAMETER;
    RegValue value{valueName, type, QByteArray(data, qsizetype(cbData))};
    if (type == REG_SZ && !validText(value.data))
        return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && cbData != 4)
        return ERROR_INVALID_PARAMETER;
    if (const LONG state = hive.refresh(); state != ERROR_SUCCESS)
        return state;
    return hive.setValue(open.path, std::move(value));
}

// Does not go through currentHive, so closing a handle cannot switch hives.
LONG RegCloseKey(HKEY key) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    return r.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    Hive& hive = r.currentHive();
    OpenKey open;
    if (!r.resolve(key, open))
        return ERROR_INVALID_HANDLE;
    return hive.flush();
}

WriteBatch::WriteBatch() {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    ++r.batchDepth;
    r.currentHive().setDeferred(true);
}

WriteBatch::~WriteBatch() {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    --r.batchDepth;
    // With nested batches only the outermost one ends the deferral and writes. `hive` is used
    // directly so that the destructor never opens another file.
    if (r.hive && r.batchDepth == 0) {
        r.hive->setDeferred(false);
        r.hive->flush();
    }
}

// Does not end the batch: later changes are deferred again until the next commit or the
// destructor.
LONG WriteBatch::commit() {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    return r.currentHive().flush();
}

QString takeDamageReport() {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    return r.hive ? r.hive->takeDamageReport() : QString();
}

}  // namespace pixmoor::registry
