#pragma once

#include <QStringList>

namespace pixmoor::test {

// The names of the values stored in section "SETTINGS" of `application`'s program settings,
// in the order they were first stored (the hive file keeps that order).
QStringList fncStoredSettingNames(const QString& application);

// Stores `value` for `key` in section "SETTINGS" of `application`, in the hive below
// `configHome` (the XDG_CONFIG_HOME a program under test is started with).
void subStoreSetting(const QString& configHome, const QString& application, const QString& key,
                     const QString& value);

}  // namespace pixmoor::test
