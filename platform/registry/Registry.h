#pragma once

#include <QString>

#include <cstdint>

// The per-user registry of this program: one hive file in the text form of .reg files,
// "$XDG_CONFIG_HOME/Korrin Imaging/registry.reg" (~/.config when XDG_CONFIG_HOME is unset),
// reached through calls shaped like the Win32 ones and returning Win32 codes.
//
//   HKEY key;
//   if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Vendor\\App", 0, REG_OPTION_NON_VOLATILE,
//                      KEY_ALL_ACCESS, &key, nullptr) == ERROR_SUCCESS) {
//       const QByteArray text = QByteArray("value") + '\0';
//       RegSetValueEx(key, "name", REG_SZ, text.constData(), text.size());
//       RegCloseKey(key);
//   }
//
// Keys and value names compare case-insensitively. Every change is written to the file before
// the call returns (temp file, fsync, rename, under an flock so that two processes never lose
// each other's changes), unless a WriteBatch is open: then the changes are kept in memory and
// written once by WriteBatch::commit. A damaged file is moved aside (never overwritten), an empty
// hive is used instead, and takeDamageReport() says so once. An existing file that cannot be read
// makes every call fail with ERROR_ACCESS_DENIED, so that it is never replaced.
namespace pixmoor::registry {

using HKEY = std::uint32_t;
using LONG = long;
using DWORD = std::uint32_t;

inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_DISK_FULL = 112;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_BADDB = 1009;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens `subKey` below `key` ("" opens `key` itself), creating every missing level.
// `disposition` (may be null) receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LONG RegCreateKeyEx(HKEY key, const QString& subKey, DWORD reserved, DWORD options,
                    DWORD samDesired, HKEY* result, DWORD* disposition);

// Opens an existing key; ERROR_FILE_NOT_FOUND when a level is missing.
LONG RegOpenKeyEx(HKEY key, const QString& subKey, DWORD options, DWORD samDesired, HKEY* result);

// Type and data of a value. `data` may be null to ask for type and size only; `cbData` holds the
// buffer size on entry and the data size on return (ERROR_MORE_DATA when the buffer is too small).
LONG RegQueryValueEx(HKEY key, const QString& valueName, DWORD* reserved, DWORD* type,
                     unsigned char* data, DWORD* cbData);

// Sets a value. REG_SZ data must be UTF-8 with at most one NUL, its last byte: text holding NUL,
// or not UTF-8, gives ERROR_INVALID_PARAMETER, as does a name holding control characters.
LONG RegSetValueEx(HKEY key, const QString& valueName, DWORD reserved, DWORD type, const char* data,
                   DWORD cbData);

LONG RegCloseKey(HKEY key);

// Writes the hive file now if it has unwritten changes.
LONG RegFlushKey(HKEY key);

// While one exists, changes stay in memory; commit() writes them all in one file replacement.
// The destructor writes what is still unwritten (its result is then lost: call commit()).
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Writes every change made since the batch began; a Win32 code (ERROR_DISK_FULL,
    // ERROR_ACCESS_DENIED...). On failure the file is left as it was and the changes stay pending.
    LONG commit();
};

// The path of the per-user hive file.
QString hiveFilePath();

// When a damaged hive file was found (and moved aside) since the last call: a sentence for the
// user naming both files and the fault; otherwise empty.
QString takeDamageReport();

}  // namespace pixmoor::registry
