#pragma once

#include <QImage>
#include <QString>

namespace pixmoor::graphicengine::GifFile {

// Writes `image` as a single-image GIF through giflib, replacing `file` safely: the picture is
// reduced to 256 colours (255 and one transparent entry when it has transparent pixels).
// Throws GraphicEngineError on failure.
void write(const QString& file, const QImage& image);

// How a picture is stamped: the smallest colour table that holds its colours and "GIF87a"
// unless it has transparency (the default), or always a 256-entry table and "GIF89a".
enum class Layout { Compact, Full89a };
void write(const QString& file, const QImage& image, Layout layout);

}  // namespace pixmoor::graphicengine::GifFile
