#pragma once

#include <cstdint>

// The ripple template's own settings (section "SETTINGS"), beside the common keys.
namespace pixmoor::saver::ripple::RippleSettings {

inline constexpr const char* kRippleSpeed = "rippleSpeed";
inline constexpr const char* kRippleCount = "rippleCount";
inline constexpr std::int32_t kDefaultSpeed = 1;
inline constexpr std::int32_t kDefaultCount = 1000;
// The settings dialog's ranges.
inline constexpr std::int32_t kSpeedMin = 1;
inline constexpr std::int32_t kSpeedMax = 200;
inline constexpr std::int32_t kCountMin = 200;
inline constexpr std::int32_t kCountMax = 2000;

// The intervals the show window runs with, in ms: the stored values, where they are 16-bit
// numbers no lower than the dialog's minimum (a lower one, which would stop the timers or
// start ripples faster than frames can draw them, takes the minimum).
struct ShowValues {
    std::int32_t rippleSpeed = kDefaultSpeed;
    std::int32_t rippleCount = kDefaultCount;
};
ShowValues fncReadShowValues();

}  // namespace pixmoor::saver::ripple::RippleSettings
