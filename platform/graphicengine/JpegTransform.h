#pragma once

#include <QByteArray>
#include <QString>

namespace pixmoor::graphicengine::JpegTransform {

// Lossless JPEG transforms on the compressed data (no decode, no quality loss); the extra
// markers (EXIF, IPTC, comments, ICC) are kept. Operation 1 rotate 90, 2 rotate 180,
// 3 rotate 270, 4 flip horizontally, 5 flip vertically, 6 transpose, 7 transverse.
// When the image size is not a whole number of blocks, the partial edge blocks, which cannot
// be moved losslessly, are dropped (at most 15 pixels on the affected edges).
// Throws GraphicEngineError for an unknown operation or damaged data.
QByteArray transform(const QByteArray& jpeg, int operation);

// Reads `source`, transforms it and writes `target` safely (both may be the same file).
void transformFile(const QString& source, const QString& target, int operation);

}  // namespace pixmoor::graphicengine::JpegTransform
