/*
 * Lists the matching files of a folder, reading it anew whenever the path or the pattern is set.
 */
#include "platform/ui/FileListBox.h"

#include <QDir>

namespace pixmoor::ui {

void FileListBox::setPath(const QString& folder) {
    path_ = folder;
    Refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    pattern_ = pattern;
    Refresh();
}

void FileListBox::Refresh() {
    files_.clear();
    if (path_.isEmpty())
        return;
    QDir dir(path_);
    // Empty entries are skipped, so "*.tif;;*.png" gives two filters; an empty pattern gives none
    // and lists every file.
    dir.setNameFilters(pattern_.split(u';', Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files);  // name filters compare without regard to case
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    files_ = dir.entryList();
}

}  // namespace pixmoor::ui
