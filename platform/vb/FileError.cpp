#include "platform/vb/FileError.h"

#include <QDir>
#include <QFileInfo>

namespace pixmoor::vb {
namespace {

Err withPath(std::int32_t number, const QString& path) {
    return Err(number, errorDescription(number) + QStringLiteral(": ") + path);
}

}  // namespace

Err fileOpenError(const QString& path, bool forWriting) {
    if (path.trimmed().isEmpty())
        return Err(vbErrBadFileNameOrNumber);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return withPath(vbErrPathNotFound, path);
    if (info.isDir())
        return withPath(vbErrPathFileAccess, path);
    if (!info.exists() && !forWriting)
        return withPath(vbErrFileNotFound, path);
    // Files are written beside their target and renamed over it, so writing needs the folder.
    const bool refused = forWriting ? !QFileInfo(info.absolutePath()).isWritable() ||
                                          (info.exists() && !info.isWritable())
                                    : !info.isReadable();
    if (refused)
        return withPath(vbErrPermissionDenied, path);
    return withPath(vbErrPathFileAccess, path);
}

Err fileIoError(const QFileDevice& file) {
    // Qt reports a write refused for lack of space (ENOSPC) as a resource error.
    const bool full = file.error() == QFileDevice::ResourceError;
    return withPath(full ? vbErrDiskFull : vbErrDeviceIO, file.fileName());
}

}  // namespace pixmoor::vb
