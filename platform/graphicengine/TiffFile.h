#pragma once

#include <QImage>
#include <QString>

namespace pixmoor::graphicengine::TiffFile {

// TIFF through libtiff: pages are the directories of the main chain, counted from 1.
// Every failure throws GraphicEngineError with libtiff's message.

int pageCount(const QString& file);

// Page `page` as a picture (any photometric, bit depth and compression libtiff reads), with
// its resolution; bilevel pages come as one-bit pictures. Pictures beyond the engine's limits
// (ImageLimits.h) are refused.
QImage readPage(const QString& file, int page);

// The resolution of page `page` in dots per metre; 0 x 0 when the page gives none (a picture
// cannot say so: readPage leaves such a page at the picture's default resolution).
QSize pageResolution(const QString& file, int page);

// Writes one 8-bit RGB (or RGBA, or grey) page with LZW compression, replacing `file` safely.
void write(const QString& file, const QImage& image);

}  // namespace pixmoor::graphicengine::TiffFile
