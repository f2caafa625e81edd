#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

namespace pixmoor::imagebox::codecs {

// ZSoft PCX files, run-length coded: 1 bit, 1 bit x 2-4 planes and 2 or 4 bits (16 colours),
// 8 bits with the 256-colour table at the end, and 8 bits x 3 or 4 planes (24 bits).
namespace PcxCodec {

// Fails with EInvalidGraphic("Invalid PCX file") on damaged data.
void Read(ByteSpan data, TBitmap& image, ReadResult& result);
// 1 bit: one plane; 4 bits: four one-bit planes; 8 bits: one plane and the 256-colour table;
// 24 bits: three planes. The resolution in dots per inch goes into the header.
QByteArray Write(const TBitmap& image, std::int32_t xDpi, std::int32_t yDpi);

}  // namespace PcxCodec

}  // namespace pixmoor::imagebox::codecs
