#include "platform/graphicengine/JpegTransform.h"

#include "platform/graphicengine/FileBytes.h"
#include "platform/graphicengine/GraphicEngineError.h"

#include <turbojpeg.h>

#include <array>
#include <memory>

namespace pixmoor::graphicengine::JpegTransform {

namespace {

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

}  // namespace

QByteArray transform(const QByteArray& jpeg, int operation) {
    if (operation < 1 || operation > int(kOperations.size()))
        throw GraphicEngineError(QStringLiteral("Unknown JPEG transform %1.").arg(operation));
    TjHandle handle(tjInitTransform());
    if (!handle)
        throw GraphicEngineError(QStringLiteral("The JPEG transformer cannot be started."));
    const int op = kOperations[operation - 1];
    QByteArray out;
    QString error;
    if (tryTransform(handle.get(), jpeg, op, TJXOPT_PERFECT, out, error))
        return out;
    // Not a whole number of blocks: drop the partial edge blocks rather than leave them
    // untransformed at the wrong edge.
    if (tryTransform(handle.get(), jpeg, op, TJXOPT_TRIM, out, error))
        return out;
    throw GraphicEngineError(QStringLiteral("The JPEG image cannot be transformed: %1").arg(error));
}

void transformFile(const QString& source, const QString& target, int operation) {
    const QByteArray out = transform(FileBytes::read(source), operation);
    FileBytes::replace(target, out);
}

}  // namespace pixmoor::graphicengine::JpegTransform
