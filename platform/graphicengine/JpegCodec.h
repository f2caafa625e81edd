#pragma once

#include <QByteArray>
#include <QImage>

namespace pixmoor::graphicengine::JpegCodec {

// JPEG through libjpeg-turbo's TurboJPEG interface. Both throw GraphicEngineError.

// Decodes a JPEG file held in memory (grey, colour or CMYK); grey pictures stay 8-bit grey.
QImage decode(const QByteArray& jpeg);

// Encodes at `quality` 1..100: 4:2:0 chroma below quality 90, full chroma from 90 on, grey
// pictures as one component; the resolution goes into the JFIF header.
QByteArray encode(const QImage& image, int quality);

}  // namespace pixmoor::graphicengine::JpegCodec
