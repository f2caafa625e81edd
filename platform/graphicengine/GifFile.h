#pragma once

#include <QImage>
#include <QString>

namespace pixmoor::graphicengine::GifFile {

// Writes `image` as a single-image GIF through giflib, replacing `file` safely: the picture is
// reduced to 256 colours (255 and one transparent entry when it has transparent pixels).
// Throws GraphicEngineError on failure.
void write(const QString& file, const QImage& image);

}  // namespace pixmoor::graphicengine::GifFile
