/*
 * Reads back and plants the VB-style settings of a program under test. Names are taken straight
 * from the hive's text, while storing goes through registry::SaveSetting with the environment
 * switched for that one call.
 */
#include "tests/plugins/support/StoredSettings.h"

#include "platform/registry/ProgramSettings.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QRegularExpression>

namespace pixmoor::test {

QStringList fncStoredSettingNames(const QString& application) {
    QFile hive(registry::hiveFilePath());
    if (!hive.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The closing bracket is part of the match, so a subkey's header such as [...\SETTINGS\Sub]
    // ends the section instead of continuing it.
    const QString section = QStringLiteral("\\VB and VBA Program Settings\\") + application +
                            QStringLiteral("\\SETTINGS]");
    // Takes the name up to its closing quote: "Left"="120" gives Left.
    static const QRegularExpression valueLine(QStringLiteral("^\"([^\"]+)\"="));
    QStringList names;
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(hive.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inSection = line.trimmed().endsWith(section, Qt::CaseInsensitive);
        else if (const QRegularExpressionMatch m = valueLine.match(line); inSection && m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

void subStoreSetting(const QString& configHome, const QString& application, const QString& key,
                     const QString& value) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    registry::SaveSetting(application, QStringLiteral("SETTINGS"), key, value);
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace pixmoor::test
