#pragma once

#include <cstdint>

// The lens template's own settings (section "SETTINGS"), beside the common keys.
namespace pixmoor::saver::lens::LensSettings {

inline constexpr const char* kLensSize = "LensSize";
inline constexpr const char* kLensMagnify = "LensMagnify";
inline constexpr const char* kLensAutoMove = "LensAutoMove";
inline constexpr std::int32_t kDefaultSize = 200;
inline constexpr float kDefaultMagnify = 30.f;
inline constexpr std::int32_t kDefaultAutoMove = 1;
// The settings dialog's ranges.
inline constexpr std::int32_t kSizeMin = 20;
inline constexpr std::int32_t kSizeMax = 300;
inline constexpr std::int32_t kMagnifyMin = 5;
inline constexpr std::int32_t kMagnifyMax = 100;

// `LensMagnify` as stored (a text that is no number gives the default).
float fncStoredMagnify();

// The values the show window runs with, for a first picture of `width` x `height`. Values
// above the dialog's ranges are kept as they are, except a size beyond both 300 and the
// picture's larger side, which takes the larger of the two; values below the ranges (a lens
// too small to show, a magnification that is zero or turns the picture over) take the
// dialog's minimum.
struct ShowValues {
    std::int32_t LensSize = kDefaultSize;
    float Magnify = kDefaultMagnify;
    std::uint8_t AutoMove = kDefaultAutoMove;
};
ShowValues fncReadShowValues(std::int32_t width, std::int32_t height);

}  // namespace pixmoor::saver::lens::LensSettings
