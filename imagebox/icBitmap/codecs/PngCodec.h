#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

namespace pixmoor::imagebox::codecs {

// PNG through libpng: palette (1, 2, 4, 8 bits), grey, RGB, alpha images composited on white,
// 16-bit samples cut to 8, the tRNS colour key and pHYs.
namespace PngCodec {

// Palette and grey data give 1, 4 or 8 bits with a palette, the others 24 bits. Fails with
// EInvalidGraphic carrying libpng's message on damaged data.
void Read(ByteSpan data, TBitmap& image, ReadResult& result);
// 1, 4 and 8 bits as palette images (black-and-white and the 256-grey ramp as grey images),
// 24 bits as RGB; tRNS for the transparent colour when `transparent`, pHYs from the bitmap.
QByteArray Write(const TBitmap& image, const WriteOptions& options);

}  // namespace PngCodec

}  // namespace pixmoor::imagebox::codecs
