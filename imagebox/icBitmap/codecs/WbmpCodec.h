#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

namespace pixmoor::imagebox::codecs {

// Wireless bitmaps (type 0): one bit per pixel, 1 = white, rows padded to a byte.
namespace WbmpCodec {

// Gives a one-bit image with the palette black, white. Fails with
// EInvalidGraphic("Invalid WBMP file") on damaged data.
void Read(ByteSpan data, TBitmap& image);
// Writes a one-bit image; index 1 of a black-and-white palette is white. For other palettes
// a pixel is white when its palette colour is light (red + green + blue > 381).
QByteArray Write(const TBitmap& image);

}  // namespace WbmpCodec

}  // namespace pixmoor::imagebox::codecs
