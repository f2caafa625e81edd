#pragma once

#include "platform/registry/Registry.h"

#include <QString>

// The per-user program-settings area that small programs keep their settings in:
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, one text value
// per key, in the same hive file as the rest of the registry.
namespace pixmoor::registry {

// The stored text of `key`, or `defaultValue` when the application, section or key is missing,
// holds no text value or cannot be read.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue);

// Stores `value` as the text of `key`, creating the application and section as needed.
// Returns a Win32 code: ERROR_SUCCESS, or why nothing was stored.
LONG SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

}  // namespace pixmoor::registry
