#pragma once

#include "imagebox/icBitmap/codecs/TiffCodec.h"

namespace pixmoor::imagebox::codecs::TiffCodec {

// Puts a page into a TIFF file held in memory without rewriting it: the page's directory and
// data are appended (in the file's byte order, the directory on a word boundary) and linked
// into the directory chain, so it becomes page `position` for 1 <= position <= the page
// count and the last page otherwise. Every other byte stays as it was.
// The file is checked first: "II" or "MM" with 42, else EInvalidGraphic "File is not TIFF
// format"; a directory chain that leaves the data or loops, a page without strip (or tile)
// offsets of type SHORT or LONG, strip byte counts that add up to the file size or more, or a
// link offset beyond the data give EInvalidGraphic "Source file is corrupt". On failure the
// data is unchanged.
void InsertPage(QByteArray& file, const Page& page, std::int32_t position);

}  // namespace pixmoor::imagebox::codecs::TiffCodec
