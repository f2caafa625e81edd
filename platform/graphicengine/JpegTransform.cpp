/*
 * Turns and mirrors JPEG images by handing their compressed data to TurboJPEG, and tells
 * beforehand which edge pixels an operation cannot move. Operation numbers are range-checked and
 * then mapped to library codes through one shared table. The edge query reads only the frame
 * header, by way of JpegSegments, while the transform asks for a perfect result first and falls
 * back to the caller's choice for partial edges. The file versions wrap the in-memory ones with
 * FileBytes.
 */
#include "platform/graphicengine/JpegTransform.h"

#include "platform/graphicengine/FileBytes.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/graphicengine/JpegSegments.h"

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <memory>

namespace pixmoor::graphicengine::JpegTransform {

namespace {

// Indexed by operation number minus 1, so the order is part of the interface: operation 4 is
// TJXOP_HFLIP. checkOperation takes its upper bound from the size.
constexpr std::array<int, 7> kOperations = {TJXOP_ROT90,     TJXOP_ROT180, TJXOP_ROT270,
                                            TJXOP_HFLIP,     TJXOP_VFLIP,  TJXOP_TRANSPOSE,
                                            TJXOP_TRANSVERSE};

struct TjDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// One tjTransform call; returns false (and the library's message) when it refused.
bool tryTransform(tjhandle handle, const QByteArray& jpeg, int op, int options, QByteArray& out,
                  QString& error) {
    tjtransform xform{};
    xform.op = op;
    xform.options = options;
    // With a null buffer the library allocates the result itself, so it is copied into `out` and
    // then released with tjFree.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int rc = tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), 1, &buffer, &size, &xform,
                               TJFLAG_LIMITSCANS);
    if (rc == 0 && buffer)
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    else
        error = QString::fromUtf8(tjGetErrorStr2(handle));
    tjFree(buffer);
    return rc == 0 && !out.isEmpty();
}

// The size of the picture and of its blocks as the lossless transforms move them, from the
// frame header: 8 x 8 for one component, else the largest sampling factors times 8.
struct JpegFrameGeometry {
    int width = 0;
    int height = 0;
    int blockWidth = 8;
    int blockHeight = 8;
};

// C0 to CF are start-of-frame markers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// coding conditions).
bool isFrameMarker(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
           marker != 0xCC;
}

JpegFrameGeometry frameGeometry(const QByteArray& jpeg) {
    const JpegSegments header = JpegSegments::parse(jpeg);
    for (const JpegSegment& segment : header.segments) {
        if (!isFrameMarker(segment.marker))
            continue;
        // The payload holds the precision, two bytes of height, two of width, the component count
        // and three bytes per component, so three components need 15 bytes.
        const auto* p = reinterpret_cast<const quint8*>(segment.payload.constData());
        const qsizetype size = segment.payload.size();
        if (size < 6)
            break;
        JpegFrameGeometry frame;
        frame.height = (p[1] << 8) | p[2];
        frame.width = (p[3] << 8) | p[4];
        const int components = p[5];
        if (components < 1 || size < 6 + 3 * qsizetype(components))
            break;
        if (components > 1) {
            int h = 1, v = 1;
            for (int c = 0; c < components; ++c) {
                // The sampling byte has the horizontal factor in its high half and the vertical
                // one in its low half: 0x21 as the largest gives blocks of 16 x 8.
                h = std::max(h, int(p[6 + 3 * c + 1] >> 4));
                v = std::max(v, int(p[6 + 3 * c + 1] & 0x0F));
            }
            frame.blockWidth = 8 * std::clamp(h, 1, 4);
            frame.blockHeight = 8 * std::clamp(v, 1, 4);
        }
        if (frame.width > 0 && frame.height > 0)
            return frame;
        break;
    }
    throw GraphicEngineError(QStringLiteral("The JPEG file has no readable frame header."));
}

void checkOperation(int operation) {
    if (operation < 1 || operation > int(kOperations.size()))
        throw GraphicEngineError(QStringLiteral("Unknown JPEG transform %1.").arg(operation));
}

}  // namespace

PartialEdge partialEdge(const QByteArray& jpeg, int operation) {
    checkOperation(operation);
    const JpegFrameGeometry frame = frameGeometry(jpeg);
    // Which source edge each transform would have to move to the left or top.
    const int op = kOperations[operation - 1];
    const bool rightEdgeMoves = op == TJXOP_ROT180 || op == TJXOP_ROT270 || op == TJXOP_HFLIP ||
                                op == TJXOP_TRANSVERSE;
    const bool bottomEdgeMoves = op == TJXOP_ROT90 || op == TJXOP_ROT180 || op == TJXOP_VFLIP ||
                                 op == TJXOP_TRANSVERSE;
    PartialEdge edge;
    // A width of 1003 with 16-pixel blocks leaves 1003 % 16 = 11 columns. An edge that stays at
    // the right or bottom is reported as 0 even when it is partial.
    if (rightEdgeMoves)
        edge.columns = frame.width % frame.blockWidth;
    if (bottomEdgeMoves)
        edge.rows = frame.height % frame.blockHeight;
    return edge;
}

PartialEdge partialEdgeOfFile(const QString& file, int operation) {
    return partialEdge(FileBytes::read(file), operation);
}

QByteArray transform(const QByteArray& jpeg, int operation, EdgeBlocks edges) {
    checkOperation(operation);
    TjHandle handle(tjInitTransform());
    if (!handle)
        throw GraphicEngineError(QStringLiteral("The JPEG transformer cannot be started."));
    const int op = kOperations[operation - 1];
    QByteArray out;
    QString error;
    // TJXOPT_PERFECT makes the library refuse when a partial block would have to move. A refusal
    // for another reason also leads to the second attempt, whose message is then the one reported.
    if (tryTransform(handle.get(), jpeg, op, TJXOPT_PERFECT, out, error))
        return out;
    // Not a whole number of blocks: the partial edge is dropped, or left where it is.
    if (tryTransform(handle.get(), jpeg, op, edges == EdgeBlocks::Trim ? TJXOPT_TRIM : 0, out,
                     error))
        return out;
    throw GraphicEngineError(QStringLiteral("The JPEG image cannot be transformed: %1").arg(error));
}

void transformFile(const QString& source, const QString& target, int operation,
                   EdgeBlocks edges) {
    // The source is read and transformed completely before the target is replaced, so both may be
    // one file and a failed transform leaves the target alone.
    const QByteArray out = transform(FileBytes::read(source), operation, edges);
    FileBytes::replace(target, out);
}

}  // namespace pixmoor::graphicengine::JpegTransform
