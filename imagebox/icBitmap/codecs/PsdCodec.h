#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

namespace pixmoor::imagebox::codecs {

// Photoshop files: the flattened image with the image resources (IPTC, resolution). Reads
// bitmap, grey, duotone, indexed, RGB and CMYK data of 1, 8 or 16 bits, raw or RLE; writes
// bitmap, grey, indexed or RGB data, RLE-coded.
namespace PsdCodec {

// Fails with EInvalidGraphic("Invalid PSD file") on damaged or unsupported data.
void Read(ByteSpan data, TBitmap& image, ReadResult& result);
// The image resources hold the resolution (when given) and `photoshopResources`.
QByteArray Write(const TBitmap& image, const WriteOptions& options);

}  // namespace PsdCodec

}  // namespace pixmoor::imagebox::codecs
