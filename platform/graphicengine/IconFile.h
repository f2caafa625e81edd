#pragma once

#include <QByteArray>
#include <QImage>

namespace pixmoor::graphicengine::IconFile {

// Encodes `image` as a Windows icon file holding one image of `bitsPerPixel` (24, 8, 4, 2 or 1)
// bits: a BMP-format entry with its colour table and its transparency (AND) mask, made from
// the picture's alpha channel. Palette depths are quantized to 2^bits colours. Throws
// GraphicEngineError for another depth or an empty picture.
QByteArray encode(const QImage& image, int bitsPerPixel);

}  // namespace pixmoor::graphicengine::IconFile
