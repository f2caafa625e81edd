#pragma once

#include "imagebox/icBitmap/TBitmap.h"

#include <QByteArray>

// Packed bitmaps: a bitmap information header (width at offset 4, height at 8, bit count at
// 14, compression at 16, pixels per metre at 24 and 28, colours used at 32, all
// little-endian), a colour table of blue, green, red, reserved entries for 1, 4 and 8 bits,
// then the rows bottom-up, each padded to a multiple of 4 bytes.
namespace pixmoor::imagebox::zmPackedBitmap {

// Reads an uncompressed bottom-up packed bitmap of 1, 4, 8 or 24 bits into `image` (palette,
// rows and resolution). Throws EInvalidFormat for other kinds (other bit counts, compressed
// or top-down rows) and EInvalidGraphic for data shorter than its header says; `image` is
// unchanged then.
void Read(const QByteArray& data, TBitmap& image);

}  // namespace pixmoor::imagebox::zmPackedBitmap
