#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace pixmoor::imagebox {

// The size an image of `width` x `height` takes when fitted into `maxWidth` x `maxHeight` with
// its aspect kept (the side that limits gets the bound, the other is rounded); nothing when a
// bound or a side is 0 or less, or when the image already fits.
inline std::optional<std::pair<std::int32_t, std::int32_t>> FitSize(std::int64_t width,
                                                                    std::int64_t height,
                                                                    std::int32_t maxWidth,
                                                                    std::int32_t maxHeight) {
    if (maxWidth <= 0 || maxHeight <= 0 || width <= 0 || height <= 0)
        return std::nullopt;
    const double rw = double(maxWidth) / double(width);
    const double rh = double(maxHeight) / double(height);
    if (rw >= 1 && rh >= 1)
        return std::nullopt;
    if (rw >= rh)
        return std::pair{std::int32_t((maxHeight * width + height / 2) / height), maxHeight};
    return std::pair{maxWidth, std::int32_t((maxWidth * height + width / 2) / width)};
}

// Small results of large images are always filtered, whatever the resample setting: true when
// a result `targetHeight` high of a `width` x `height` image is.
inline bool ForcesFilter(std::int64_t width, std::int64_t height, std::int64_t targetHeight) {
    return double(targetHeight) <= (double(width) * double(height) / 65536.0 + 1.0) * 2.0;
}

// The stretch of a resize without resampling scales 24-bit pictures smoothly (a triangle
// filter) and picks the pixels of every other depth.
inline bool StretchFilters(int bitsPerPixel) {
    return bitsPerPixel == 24;
}

// Whether fitting a `bitsPerPixel` image of `width` x `height` to a result `targetHeight` high
// filters its pixels rather than picking them.
inline bool FitFilters(bool resample, int bitsPerPixel, std::int64_t width, std::int64_t height,
                       std::int64_t targetHeight) {
    return resample || StretchFilters(bitsPerPixel) || ForcesFilter(width, height, targetHeight);
}

}  // namespace pixmoor::imagebox
