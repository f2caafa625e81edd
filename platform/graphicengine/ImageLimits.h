#pragma once

#include "platform/imageformat/DeclaredSize.h"

#include <QtGlobal>

namespace pixmoor::graphicengine {

// The largest picture any decoder of the engine accepts: a bound on memory for damaged or
// hostile files (256 megapixels, 1 GB as 32-bit pixels; 65535 pixels a side).
constexpr qint64 kMaxPixels = qint64(1) << 28;
constexpr int kMaxSide = 65535;

inline bool fitsLimits(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// The same limits for the size guard that runs before a decoder reads any pixel.
inline constexpr imageformat::SizeLimits kSizeLimits{kMaxSide, kMaxPixels};

}  // namespace pixmoor::graphicengine
