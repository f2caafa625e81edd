#pragma once

#include "plugins/runtime/TemplateProfile.h"

#include <QString>

#include <cstdint>

// The settings of one template program: text values in the per-user program-settings area,
// application = the program file's name without its extension, section "SETTINGS".
namespace pixmoor::saver::TemplateSettings {

inline constexpr const char* kSection = "SETTINGS";

// The common keys and their dialog ranges.
inline constexpr const char* kTransition = "Transition";
inline constexpr const char* kBgColor = "BgColor";
inline constexpr const char* kPlayMusic = "PlayMusic";
inline constexpr const char* kUseDesktop = "UseDesktop";
inline constexpr std::int32_t kTransitionMin = 1;
inline constexpr std::int32_t kTransitionMax = 60;
inline constexpr std::int32_t kDefaultBgColor = std::int32_t(0x80000007u);  // menu text
inline constexpr std::int32_t kDefaultPlayMusic = 1;

// The application name of this program's settings.
QString fncApplicationName();

// The stored text of `key`, or `defaultValue`.
QString fncGetSetting(const QString& key, const QString& defaultValue);
// Stores `value` as the text of `key`; false when it could not be stored.
bool subSaveSetting(const QString& key, const QString& value);

// `key` as a whole number within minimum..maximum: a value out of the range is brought to its
// nearer end; a missing key or a text that is no number gives `defaultValue`.
std::int32_t fncGetNumber(const QString& key, std::int32_t defaultValue, std::int32_t minimum,
                          std::int32_t maximum);

// The common settings as the show window reads them.
struct CommonSettings {
    std::int32_t BgColor = kDefaultBgColor;
    std::int32_t Transition = 5;
    std::int32_t UseDesktop = 1;
    std::int32_t PlayMusic = kDefaultPlayMusic;
};
CommonSettings fncReadCommon(const TemplateProfile& profile);

}  // namespace pixmoor::saver::TemplateSettings
