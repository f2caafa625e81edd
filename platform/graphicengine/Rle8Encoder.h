#pragma once

#include <QByteArray>
#include <QImage>

// The 8-bit run-length compression of bitmaps (BI_RLE8), as the "Microsoft RLE" video codec
// stores its frames: rows from the bottom up, each a sequence of runs (count, index) and
// absolute blocks (0, count, indexes..., padded to an even length), ended by an end-of-line
// escape (0, 0); the last row ends with the end-of-bitmap escape (0, 1) instead.
namespace pixmoor::graphicengine::Rle8Encoder {

// The whole picture as one key frame. `indexed` is a Format_Indexed8 image; its colour table
// travels separately (the codec's palette).
QByteArray encode(const QImage& indexed);

}  // namespace pixmoor::graphicengine::Rle8Encoder
