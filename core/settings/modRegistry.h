#pragma once

#include <QString>

#include <cstdint>

// The settings store: one registry key per settings section below
// HKEY_CURRENT_USER\Software\Korrin Imaging\Pixmoor, one text value per setting.
namespace pixmoor::modRegistry {

// Error numbers raised by the two routines are built on this base (0x80040000).
inline constexpr std::int32_t RegistryErrorBase = static_cast<std::int32_t>(0x80040000u);
inline constexpr std::int32_t kErrSectionEmpty = RegistryErrorBase + 1001;  // 0x800403E9
inline constexpr std::int32_t kErrKeyEmpty = RegistryErrorBase + 1002;      // 0x800403EA
// A system code c of the registry calls raises kErrSystemBase + c (0x800407D0 + c); for a value
// that is not a string, the value's type takes the place of c.
inline constexpr std::int32_t kErrSystemBase = RegistryErrorBase + 2000;

inline constexpr const char* kTextSectionEmpty = "Section may not be empty";
inline constexpr const char* kTextKeyEmpty = "Key may not be empty";
inline constexpr const char* kTextCannotCreateSection = "Could not open/create registry section";
inline constexpr const char* kTextCannotSetValue = "Could not set key value";
inline constexpr const char* kTextCannotOpenSection = "Could not open registry section";
inline constexpr const char* kTextNotAString = "Registry data not a string";

// Writes `value` as the text value `key` of `section` (blanks around the section are ignored,
// the key is used as it is). Raises vb::Err with the numbers and texts above.
void subSaveSetting(const QString& section, const QString& key, const QString& value);

// The text value `key` of `section`, or `defaultValue` when the section or the value is missing
// or cannot be read. Raises vb::Err for a blank section or key, a section that cannot be opened,
// and a value that is not a string.
QString fncGetSetting(const QString& section, const QString& key, const QString& defaultValue);

}  // namespace pixmoor::modRegistry
