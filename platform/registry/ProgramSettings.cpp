/*
 * Stores each setting as one text value through the registry calls, under a key path built from
 * the application and section. Both functions refuse empty names, open the key, make their value
 * calls and leave closing to KeyCloser. Text is kept as UTF-8 with a terminating NUL, which
 * SaveSetting adds and GetSetting removes.
 */
#include "platform/registry/ProgramSettings.h"

namespace pixmoor::registry {
namespace {

QString settingsPath(const QString& application, const QString& section) {
    return QStringLiteral("Software\\VB and VBA Program Settings\\") + application + u'\\' +
           section;
}

// Closes the key on every way out.
struct KeyCloser {
    HKEY key = 0;
    ~KeyCloser() {
        // The handle is still 0 when opening failed.
        if (key)
            RegCloseKey(key);
    }
};

}  // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        return defaultValue;
    KeyCloser opened;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, settingsPath(application, section), 0, KEY_READ,
                     &opened.key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD type = 0;
    DWORD size = 0;
    // The first call has no buffer and only asks for type and size; the second fetches the bytes.
    if (RegQueryValueEx(opened.key, key, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return defaultValue;
    QByteArray data(qsizetype(size), '\0');
    if (size > 0 &&
        RegQueryValueEx(opened.key, key, nullptr, &type,
                        reinterpret_cast<unsigned char*>(data.data()), &size) != ERROR_SUCCESS)
        return defaultValue;
    data.truncate(qsizetype(size));
    // Text ends at the first NUL; data without one is taken whole.
    const qsizetype nul = data.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? data : data.first(nul));
}

LONG SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        return ERROR_INVALID_PARAMETER;
    KeyCloser opened;
    LONG rc = RegCreateKeyEx(HKEY_CURRENT_USER, settingsPath(application, section), 0,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &opened.key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    QByteArray data = value.toUtf8();
    // The NUL counts towards the stored size: "abc" takes 4 bytes.
    data.append('\0');
    return RegSetValueEx(opened.key, key, 0, REG_SZ, data.constData(), DWORD(data.size()));
}

}  // namespace pixmoor::registry
