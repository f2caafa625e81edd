#pragma once

#include "platform/imageformat/HeaderBytes.h"
#include "platform/imageformat/ImageContent.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace pixmoor::imageformat {

// The picture size a header declares, and the fewest bytes the whole data needs to hold
// pixels of that size in the header's coding. For coded data the bound assumes the format's
// strongest compression; for raw data it allows the data to end halfway through its rows, so
// a truncated file still reaches the decoder that reads what there is. 0 when the coding
// allows any size (JPEG 2000, WebP, MNG).
struct DeclaredSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    double leastBytes = 0;
};

// The size the header of `kind` declares; nothing when the header cannot be read (the
// decoder then refuses the data itself). Only the header structures are read.
std::optional<DeclaredSize> fncDeclaredSize(Kind kind, const HeaderBytes& bytes);

// The largest picture a decoder road takes.
struct SizeLimits {
    std::int64_t maxSide;
    std::int64_t maxPixels;
};

// The one size guard of every decoder road, run before any pixel is decoded: the refusal
// text when the declared size is beyond `limits` or more than the data can hold, else empty.
// The text names the format and the declared size.
QString fncSizeRefusal(Kind kind, const HeaderBytes& bytes, const SizeLimits& limits);

}  // namespace pixmoor::imageformat
