/*
 * Reads the stored speed, launch rate, tail length and pattern switches through the template
 * settings and returns them as one struct of values ready for the show.
 */
#include "plugins/screensavers/Fireworks/FireworksSettings.h"

#include "plugins/runtime/TemplateSettings.h"

#include <algorithm>

namespace pixmoor::fireworks::FireworksSettings {

std::int32_t fncReadNumber(const NumberKey& key, std::int32_t defaultValue) {
    return saver::TemplateSettings::fncGetNumber(QString::fromLatin1(key.key), defaultValue,
                                                 key.minimum, key.maximum);
}

ShowSettings fncReadShowSettings() {
    ShowSettings s;
    // The narrowing casts lose nothing: the keys' ranges end at 50 here and at 255 for the tail
    // length.
    s.RocketSpeed = std::int16_t(fncReadNumber(kRocketSpeedKey, kRocketSpeedKey.showDefault));
    s.LaunchRate = fncReadNumber(kLaunchRateKey, kLaunchRateKey.showDefault);
    s.TailLength = std::uint8_t(fncReadNumber(kTailLengthKey, kTailLengthKey.showDefault));
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i)
        s.Switches[i] = std::uint8_t(saver::TemplateSettings::fncGetNumber(
            QString::fromLatin1(kSwitchKeys[i].key), kSwitchKeys[i].defaultValue, 0, 255));
    // With no pattern on, fncChoosePattern could never name one and rockets would climb without
    // bursting.
    if (std::all_of(s.Switches.begin(), s.Switches.end(), [](std::uint8_t v) { return v == 0; }))
        s.Switches[0] = 1;
    return s;
}

}  // namespace pixmoor::fireworks::FireworksSettings
