/*
 * Reads and writes single text values under the program's key for the current user. Both functions
 * check the names and build the path through sectionPath, hold the opened key in an OpenedKey and
 * raise vb::Err on failure. A missing section or value is no error when reading: the caller's
 * default comes back.
 */
#include "core/settings/modRegistry.h"

#include "platform/registry/Registry.h"
#include "platform/vb/Err.h"

namespace pixmoor::modRegistry {
namespace {

using namespace registry;

constexpr const char* kProductKey = "Software\\Korrin Imaging\\Pixmoor";

// Leading and trailing spaces removed, as the runtime's Trim does.
QString trimBlanks(const QString& text) {
    // Only the space character is cut, so tabs stay; text made of spaces alone ends with begin
    // equal to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Checks section and key and returns the key path of the section.
QString sectionPath(const QString& section, const QString& key, const char* routine) {
    const QString trimmed = trimBlanks(section);
    if (trimmed.isEmpty())
        throw vb::Err(kErrSectionEmpty, kTextSectionEmpty, routine);
    // The key is only tested here; callers go on with it as passed, spaces included, while the
    // section is used trimmed.
    if (trimBlanks(key).isEmpty())
        throw vb::Err(kErrKeyEmpty, kTextKeyEmpty, routine);
    return QString::fromLatin1(kProductKey) + u'\\' + trimmed;
}

// The error number of system code (or value type) `code`, wrapping like the 32-bit sum it is.
std::int32_t systemError(std::uint32_t code) {
    // Added as unsigned because overflow of a signed sum is undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(kErrSystemBase) + code);
}

// Closes the opened key on every way out; a failure of closing does not matter.
class OpenedKey {
public:
    ~OpenedKey() {
        // Zero means no key was opened, as when the open call failed and the caller throws.
        if (key_)
            RegCloseKey(key_);
    }
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = 0;
};

}  // namespace

void subSaveSetting(const QString& section, const QString& key, const QString& value) {
    constexpr const char* routine = "modRegistry.subSaveSetting";
    const QString path = sectionPath(section, key, routine);
    OpenedKey opened;
    DWORD disposition = 0;
    LONG rc = RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             opened.out(), &disposition);
    if (rc != ERROR_SUCCESS)
        throw vb::Err(systemError(std::uint32_t(rc)), kTextCannotCreateSection, routine);
    QByteArray data = value.toUtf8();
    // The terminating NUL is stored and counted: "abc" takes 4 bytes and empty text 1.
    data.append('\0');
    rc = RegSetValueEx(opened.get(), key, 0, REG_SZ, data.constData(), DWORD(data.size()));
    if (rc != ERROR_SUCCESS)
        throw vb::Err(systemError(std::uint32_t(rc)), kTextCannotSetValue, routine);
}

QString fncGetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    constexpr const char* routine = "modRegistry.fncGetSetting";
    const QString path = sectionPath(section, key, routine);
    OpenedKey opened;
    const LONG rc = RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, opened.out());
    if (rc == ERROR_FILE_NOT_FOUND)
        return defaultValue;
    if (rc != ERROR_SUCCESS)
        throw vb::Err(systemError(std::uint32_t(rc)), kTextCannotOpenSection, routine);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call yields just type and size; any failure, not only a missing value,
    // gives the default.
    if (RegQueryValueEx(opened.get(), key, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultValue;
    if (type != REG_SZ)
        throw vb::Err(systemError(type), kTextNotAString, routine);
    if (size == 0)
        return QString();
    // The first call's size sets the buffer, and the second call updates it to the bytes really
    // read, hence the truncate.
    QByteArray data(qsizetype(size), '\0');
    if (RegQueryValueEx(opened.get(), key, nullptr, &type,
                        reinterpret_cast<unsigned char*>(data.data()), &size) != ERROR_SUCCESS)
        return defaultValue;
    data.truncate(qsizetype(size));
    // Text ends at the first NUL, so the 4 bytes of "abc" give 3 characters back; data stored
    // without one is taken whole.
    const qsizetype nul = data.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? data : data.first(nul));
}

}  // namespace pixmoor::modRegistry
