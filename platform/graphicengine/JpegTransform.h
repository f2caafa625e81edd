#pragma once

#include <QByteArray>
#include <QString>

namespace pixmoor::graphicengine::JpegTransform {

// Lossless JPEG transforms on the compressed data (no decode, no quality loss); the extra
// markers (EXIF, IPTC, comments, ICC) are kept. Operation 1 rotate 90, 2 rotate 180,
// 3 rotate 270, 4 flip horizontally, 5 flip vertically, 6 transpose, 7 transverse.

// A transform moves whole blocks only (8 or 16 pixels a side, by the chroma sampling). When
// the picture's right or bottom edge is a partial block and the transform would have to move
// that edge to the left or top, the edge cannot follow losslessly: `columns` and `rows` are
// the pixels of the source picture's right and bottom edge concerned (0 and 0: the transform
// is perfect).
struct PartialEdge {
    int columns = 0;
    int rows = 0;
    bool any() const { return columns > 0 || rows > 0; }
};

// What happens to such a partial edge.
enum class EdgeBlocks {
    Trim,  // dropped: the picture loses those columns or rows
    Keep,  // kept in place untransformed, as the library leaves it: the size stays whole
};

// The partial edge of `operation` on this JPEG. Throws GraphicEngineError for an unknown
// operation or a file whose header cannot be read.
PartialEdge partialEdge(const QByteArray& jpeg, int operation);
PartialEdge partialEdgeOfFile(const QString& file, int operation);

// Throws GraphicEngineError for an unknown operation or damaged data.
QByteArray transform(const QByteArray& jpeg, int operation, EdgeBlocks edges = EdgeBlocks::Trim);

// Reads `source`, transforms it and writes `target` safely (both may be the same file).
void transformFile(const QString& source, const QString& target, int operation,
                   EdgeBlocks edges = EdgeBlocks::Trim);

}  // namespace pixmoor::graphicengine::JpegTransform
