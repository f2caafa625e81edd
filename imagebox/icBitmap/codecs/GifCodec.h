#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

namespace pixmoor::imagebox::codecs {

// GIF: reading of the first frame through giflib; writing of one-frame GIF89a files with LZW
// coding, or with plain codes (no compression) when LZW is not wanted.
namespace GifCodec {

// Gives 8 bits with the first frame's colour map, the frame rendered on the logical screen
// (filled with the transparent index, else the background index). `transparent` and
// `bgColor` come from the frame's graphic control extension. Fails with
// EInvalidGraphic on damaged data.
void Read(ByteSpan data, TBitmap& image, ReadResult& result);
// Writes a 1-, 4- or 8-bit image with its palette as the global colour map. When
// `transparent` is set and `bgColor` is an entry of the map, a graphic control extension
// marks that entry transparent.
QByteArray Write(const TBitmap& image, const WriteOptions& options);

}  // namespace GifCodec

}  // namespace pixmoor::imagebox::codecs
