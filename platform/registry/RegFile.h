#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace pixmoor::registry {

// One named value of a key. REG_SZ data is the text in UTF-8 (the ANSI code page here)
// followed by its terminating NUL, as the ANSI registry calls hand it over.
struct RegValue {
    QString name;
    std::uint32_t type = 0;
    QByteArray data;
};

// A key with its values and subkeys, both kept in the order they were first created.
// Names compare case-insensitively and keep the case of their first creation.
class RegKey {
public:
    explicit RegKey(QString name = {});
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&&) = default;
    RegKey& operator=(RegKey&&) = default;

    const QString& name() const { return name_; }
    const std::vector<RegValue>& values() const { return values_; }
    const std::vector<std::unique_ptr<RegKey>>& subkeys() const { return subkeys_; }

    const RegKey* findSubkey(const QString& name) const;
    RegKey* findSubkey(const QString& name);
    // The subkey of that name, created at the end of the list when missing.
    RegKey& subkey(const QString& name, bool* created = nullptr);
    // Follows `path` (one name per level) below this key; nullptr when a level is missing.
    const RegKey* findPath(const QStringList& path) const;
    RegKey& createPath(const QStringList& path, bool* created = nullptr);

    const RegValue* findValue(const QString& name) const;
    // Replaces the value of that name in place (keeping its position) or appends it.
    void setValue(RegValue value);

private:
    static QString fold(const QString& name) { return name.toCaseFolded(); }

    QString name_;
    std::vector<RegValue> values_;
    std::vector<std::unique_ptr<RegKey>> subkeys_;
    QHash<QString, std::size_t> valueIndex_;
    QHash<QString, std::size_t> subkeyIndex_;
};

// Limits of what the hive accepts, from the system registry's own limits.
inline constexpr int kMaxKeyNameLength = 255;
inline constexpr int kMaxValueNameLength = 16383;
inline constexpr int kMaxKeyDepth = 512;
inline constexpr qsizetype kMaxHiveFileSize = 64 * 1024 * 1024;

inline constexpr const char* kRootKeyName = "HKEY_CURRENT_USER";

// True when a key or value name holds a control character (below 0x20, or DEL): the hive
// refuses such names.
bool hasControlCharacter(const QString& name);

// Reads the text form of a .reg file ("Windows Registry Editor Version 5.00", key lines
// "[HKEY_CURRENT_USER\...]", values "name"="text", dword:, hex: and hex(n):) into `root`, the
// HKEY_CURRENT_USER key. An empty file is an empty hive. Returns false for anything else that
// is not well-formed, with `error` saying which line and why; `root` is then unspecified.
bool parseRegText(const QByteArray& text, RegKey& root, QString* error);

// The text form of `root` (HKEY_CURRENT_USER): every key below it in tree order, its values in
// their order. parseRegText of the result gives the same tree.
QByteArray toRegText(const RegKey& root);

}  // namespace pixmoor::registry
