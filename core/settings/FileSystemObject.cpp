/*
 * Wraps Qt's file calls in two tests that answer false for an empty path, and in operations that
 * check their conditions first so that each failure is raised under its own error number through
 * raise().
 */
#include "core/settings/FileSystemObject.h"

#include "platform/vb/Err.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pixmoor::Scripting {
namespace {

constexpr std::int32_t kErrFileAlreadyExists = 58;

[[noreturn]] void raise(std::int32_t number) {
    // The text for 58 is supplied here; the other numbers take theirs from vb::errorDescription().
    const QString description = number == kErrFileAlreadyExists
                                    ? QStringLiteral("File already exists")
                                    : vb::errorDescription(number);
    throw vb::Err(number, description, QStringLiteral("Scripting.FileSystemObject"));
}

}  // namespace

bool FileSystemObject::FileExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FileSystemObject::FolderExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void FileSystemObject::CreateFolder(const QString& path) const {
    const QFileInfo info(path);
    if (path.isEmpty())
        raise(vb::vbErrPathNotFound);
    // isSymLink() catches a dangling link, for which exists() is false because it looks at the
    // missing target.
    if (info.exists() || info.isSymLink())
        raise(kErrFileAlreadyExists);
    if (!QFileInfo(info.absolutePath()).isDir())
        raise(vb::vbErrPathNotFound);
    if (!QDir().mkdir(info.absoluteFilePath()))
        raise(vb::vbErrPermissionDenied);
}

void FileSystemObject::DeleteFile(const QString& path, bool force) const {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        raise(vb::vbErrFileNotFound);
    if (!force && !info.isWritable())
        raise(vb::vbErrPermissionDenied);
    if (!QFile::remove(info.absoluteFilePath()))
        raise(vb::vbErrPermissionDenied);
}

std::shared_ptr<File> FileSystemObject::GetFile(const QString& path) const {
    if (!FileExists(path))
        raise(vb::vbErrFileNotFound);
    return std::make_shared<File>(path);
}

QString FileSystemObject::GetExtensionName(const QString& path) const {
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole text. For "a.b/photo" the
    // name is "photo", and the folder's dot is not taken for the start of an extension.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace pixmoor::Scripting
