#pragma once

#include <array>
#include <cstdint>

// The fireworks keys of the template's settings, with their ranges and defaults.
namespace pixmoor::fireworks::FireworksSettings {

inline constexpr const char* kRocketSpeed = "RocketSpeed";
inline constexpr const char* kLaunchRate = "LaunchRate";
inline constexpr const char* kTailLength = "TailLength";

// A number setting: its key, the settings dialog's range, and the two defaults (the show
// window's and the dialog's differ for the launch rate).
struct NumberKey {
    const char* key;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t showDefault;
    std::int32_t dialogDefault;
};
inline constexpr NumberKey kRocketSpeedKey{kRocketSpeed, 1, 50, 20, 20};
inline constexpr NumberKey kLaunchRateKey{kLaunchRate, 1, 5000, 200, 100};
inline constexpr NumberKey kTailLengthKey{kTailLength, 1, 255, 30, 30};

// The pattern switches by pattern index, with their defaults.
struct SwitchKey {
    const char* key;
    std::uint8_t defaultValue;
};
inline constexpr std::array<SwitchKey, 5> kSwitchKeys{
    {{"ShowRegular", 1}, {"ShowSmiley", 0}, {"ShowStar", 0}, {"ShowSpiral", 0}, {"ShowRandom", 1}}};

// What the show window reads. Every value lies in the dialog's range, so no stored value can
// stop the show (a launch rate or tail length of 0) or break it.
struct ShowSettings {
    std::int16_t RocketSpeed = 20;
    std::int32_t LaunchRate = 200;
    std::uint8_t TailLength = 30;
    // Non-zero is on. With all five off the first ("Mono Color") is on, as the dialog
    // would have stored it.
    std::array<std::uint8_t, 5> Switches{1, 0, 0, 0, 1};
};
ShowSettings fncReadShowSettings();

// A stored number within the key's range: out-of-range values go to the nearer end, a missing
// or unreadable one gives `defaultValue`.
std::int32_t fncReadNumber(const NumberKey& key, std::int32_t defaultValue);

}  // namespace pixmoor::fireworks::FireworksSettings
