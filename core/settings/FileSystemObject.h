#pragma once

#include "core/settings/File.h"

#include <QString>

#include <memory>

namespace pixmoor::Scripting {

// The file-system object the whole program uses (modFSO::gobjFSO): folder and file tests,
// folder creation, file deletion, file objects and extensions. Paths use "/"; names are taken
// literally (no wildcards). Failures raise vb::Err with the runtime's numbers: 53 file not found,
// 58 file already exists, 70 permission denied, 76 path not found.
class FileSystemObject {
public:
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;

    // Creates one folder whose parent exists: 58 when something of that name exists, 76 when
    // the parent is missing, 70 when the folder cannot be made.
    void CreateFolder(const QString& path) const;

    // Deletes a file: 53 when there is none, 70 when it cannot be deleted, and, without `force`,
    // 70 for a read-only file.
    void DeleteFile(const QString& path, bool force = false) const;

    // The file object of an existing file; 53 when there is none.
    std::shared_ptr<File> GetFile(const QString& path) const;

    // The text after the last "." of the last path element, without the dot; "" when none.
    QString GetExtensionName(const QString& path) const;
};

}  // namespace pixmoor::Scripting
