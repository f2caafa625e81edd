#pragma once

// Colours as the effect tasks store them: OLE colours, 0x00BBGGRR for a plain colour (red in
// the low byte), or 0x800000nn for system colour nn (negative in decimal).

#include "platform/effects/Pictures.h"

#include <cstdint>

namespace pixmoor::effects {

// The pixel of an OLE colour. A system colour gives its colour in the standard Windows scheme
// (14, highlighted text, is white); an unknown system colour index gives black.
Pixel pixelOfOleColor(std::int32_t colour);

}  // namespace pixmoor::effects
