#include "platform/effects/OleColor.h"

#include <array>

namespace pixmoor::effects {
namespace {

// The standard scheme's colours of system colours 0 .. 30, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 31> kSystemColours = {
    0xc8c8c8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0x99b4d1,  // 2 active caption
    0xbfcddb,  // 3 inactive caption
    0xf0f0f0,  // 4 menu
    0xffffff,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xb4b4b4,  // 10 active border
    0xf4f7fc,  // 11 inactive border
    0xababab,  // 12 application workspace
    0x0078d7,  // 13 highlight
    0xffffff,  // 14 highlighted text
    0xf0f0f0,  // 15 button face
    0xa0a0a0,  // 16 button shadow
    0x6d6d6d,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xffffff,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xe3e3e3,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xffffe1,  // 24 tooltip background
    0x000000,  // 25 (unused)
    0x0066cc,  // 26 hot-tracked item
    0xb9d1ea,  // 27 active caption gradient
    0xd7e4f2,  // 28 inactive caption gradient
    0x3399ff,  // 29 menu highlight
    0xf0f0f0,  // 30 menu bar
};

}  // namespace

Pixel pixelOfOleColor(std::int32_t colour) {
    const auto value = std::uint32_t(colour);
    if (value & 0x80000000u) {
        const std::uint32_t index = value & 0xffffu;
        return 0xff000000u | (index < kSystemColours.size() ? kSystemColours[index] : 0u);
    }
    return rgbPixel(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

}  // namespace pixmoor::effects
