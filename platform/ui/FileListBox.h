#pragma once

#include <QString>
#include <QStringList>

namespace pixmoor::ui {

// The file list box control as the tools keep it, hidden: the files (not folders) of one
// folder whose names match the pattern, in alphabetical order. The pattern holds wildcard
// entries separated by ";" ("*.tif*;*.png"), matched without regard to case as on the
// original platform. Until a folder is set the list is empty; a folder that cannot be read
// lists nothing.
class FileListBox {
public:
    const QString& Path() const { return path_; }
    void setPath(const QString& folder);
    const QString& Pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    // Reads the folder again.
    void Refresh();

    int ListCount() const { return int(files_.size()); }
    // The name of file `index` (0-based); "" outside the list.
    QString List(int index) const { return files_.value(index); }

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList files_;
};

}  // namespace pixmoor::ui
