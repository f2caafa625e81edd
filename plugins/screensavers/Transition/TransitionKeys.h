#pragma once

#include <cstdint>

// The keys of the region transition template beside the common ones, with their dialog ranges
// and defaults (the show window and the dialog use the same).
namespace pixmoor::saver::TransitionKeys {

struct NumberKey {
    const char* key;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t defaultValue;
};

inline constexpr NumberKey kStyle{"TransitionStyle", 0, 14, 0};
inline constexpr NumberKey kSpeed{"TransitionSpeed", 1, 60, 60};
inline constexpr NumberKey kCount{"TransitionCount", 1, 60, 60};
// Seconds between two pictures: the common key with this template's default.
inline constexpr std::int32_t kDefaultTransition = 10;

// The stored value of `key`, brought into its range.
std::int32_t fncRead(const NumberKey& key);

}  // namespace pixmoor::saver::TransitionKeys
