#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace pixmoor::Scripting {

// A file of the file-system object (FileSystemObject::GetFile). Its properties are read from
// the file system each time; once the file is gone they raise vb::Err 53 (file not found).
class File {
public:
    explicit File(QString path);

    QString Name() const;  // file name with extension
    QString Path() const;  // the full path
    std::int64_t Size() const;
    QString Type() const;  // the description of the file's type, such as "JPEG image"
    QDateTime DateCreated() const;
    QDateTime DateLastModified() const;
    QDateTime DateLastAccessed() const;

private:
    QString path_;
};

}  // namespace pixmoor::Scripting
