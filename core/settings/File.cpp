/*
 * Answers questions about one file by asking the file system anew at each call. Every getter goes
 * through existing(), which throws when the path no longer names a file (a folder counts as
 * missing too), and nothing but the absolute path is kept.
 */
#include "core/settings/File.h"

#include "platform/vb/Err.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace pixmoor::Scripting {
namespace {

QFileInfo existing(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile())
        throw vb::Err(vb::vbErrFileNotFound, vb::errorDescription(vb::vbErrFileNotFound),
                      QStringLiteral("Scripting.File"));
    return info;
}

}  // namespace

// Made absolute once, so a later change of the working directory does not turn the object to
// another file.
File::File(QString path) : path_(QFileInfo(path).absoluteFilePath()) {}

QString File::Name() const {
    return existing(path_).fileName();
}

QString File::Path() const {
    return existing(path_).absoluteFilePath();
}

std::int64_t File::Size() const {
    return existing(path_).size();
}

QString File::Type() const {
    const QFileInfo info = existing(path_);
    return QMimeDatabase().mimeTypeForFile(info).comment();
}

QDateTime File::DateCreated() const {
    const QFileInfo info = existing(path_);
    // Not every file system records the birth time; the last status change stands in for it.
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

QDateTime File::DateLastModified() const {
    return existing(path_).lastModified();
}

QDateTime File::DateLastAccessed() const {
    return existing(path_).lastRead();
}

}  // namespace pixmoor::Scripting
