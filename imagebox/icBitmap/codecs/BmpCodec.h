#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

namespace pixmoor::imagebox::codecs {

// Windows bitmap files: 1, 4, 8 and 24 bits (also 16 and 32 bits, RLE4, RLE8 and bit-field
// files when reading, which become 24 bits), palettes and pixels per metre.
namespace BmpCodec {

// Fails with EInvalidGraphic("Bitmap image is not valid") on damaged data.
void Read(ByteSpan data, TBitmap& image, ReadResult& result);
// The whole file: 14-byte file header, 40-byte information header, colour table, bottom-up
// rows padded to 4 bytes. Depth as held; the pixels-per-metre values of the bitmap.
QByteArray Write(const TBitmap& image);

}  // namespace BmpCodec

}  // namespace pixmoor::imagebox::codecs
