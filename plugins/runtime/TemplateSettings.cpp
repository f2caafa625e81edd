/*
 * Stores a template program's settings as text and turns them back into numbers within a range.
 * Every access is filed under the program file's base name, so a renamed program reads a different
 * set.
 */
#include "plugins/runtime/TemplateSettings.h"

#include "platform/app/ProgramInstances.h"
#include "platform/registry/ProgramSettings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QFileInfo>

#include <limits>

namespace pixmoor::saver::TemplateSettings {

QString fncApplicationName() {
    // Cuts only the last extension: "My.Show.exe" gives "My.Show".
    return QFileInfo(app::fncProgramFileName()).completeBaseName();
}

QString fncGetSetting(const QString& key, const QString& defaultValue) {
    return registry::GetSetting(fncApplicationName(), kSection, key, defaultValue);
}

bool subSaveSetting(const QString& key, const QString& value) {
    return registry::SaveSetting(fncApplicationName(), kSection, key, value) ==
           registry::ERROR_SUCCESS;
}

std::int32_t fncGetNumber(const QString& key, std::int32_t defaultValue, std::int32_t minimum,
                          std::int32_t maximum) {
    const QString text = fncGetSetting(key, QString());
    double value = 0;
    try {
        // Going through a double lets a number beyond 32 bits be limited instead of failing:
        // 99999999999 in 1 to 60 gives 60.
        value = vb::CDbl(text);
    } catch (const vb::Err&) {
        return defaultValue;
    }
    // The negated test also catches NaN, which compares false with everything.
    if (!(value >= minimum))
        return minimum;
    if (!(value <= maximum))
        return maximum;
    return vb::CLng(value);
}

CommonSettings fncReadCommon(const TemplateProfile& profile) {
    constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::max();
    CommonSettings s;
    // The full signed range is needed because system colours such as 0x80000007 are negative here.
    s.BgColor =
        fncGetNumber(kBgColor, kDefaultBgColor, std::numeric_limits<std::int32_t>::min(), kAll);
    s.Transition =
        fncGetNumber(kTransition, profile.defaultTransition, kTransitionMin, kTransitionMax);
    s.UseDesktop = fncGetNumber(kUseDesktop, profile.defaultUseDesktop, 0, 1);
    s.PlayMusic = fncGetNumber(kPlayMusic, kDefaultPlayMusic, 0, 1);
    return s;
}

}  // namespace pixmoor::saver::TemplateSettings
