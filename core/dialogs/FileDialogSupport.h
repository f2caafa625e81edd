#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QAbstractItemView;
class QComboBox;
class QFileDialog;
class QLineEdit;

// What the program's file dialogs share: the filter texts of the callers turned into the
// entries of a (non-native) QFileDialog, and the dialog's own controls by role.
namespace pixmoor::FileDialogSupport {

// One entry of a filter text: its description and its patterns joined by ";".
struct FilterEntry {
    QString description;
    QString patterns;
};

// The entries of a filter text whose parts (description, patterns, description...) are
// separated by `separator` ("|" or NUL); the list ends at the first empty description, so a
// trailing separator or NUL padding adds nothing.
std::vector<FilterEntry> fncParseFilter(const QString& filter, QChar separator);

// Sets up `dialog` as the program's file dialogs look: non-native (so forms can be embedded),
// the title, the entries of `entries` shown by their descriptions, and the entry of the
// 1-based `filterIndex` selected (0, or an index past the end, selects the first).
void subPrepare(QFileDialog& dialog, const QString& title,
                const std::vector<FilterEntry>& entries, int filterIndex);

// The 1-based index of the entry selected in the dialog's type list (1 when there is none).
int fncSelectedFilterIndex(QFileDialog& dialog);

// The dialog's file-name box, type list and list of files; nullptr when missing.
QLineEdit* fncFileNameBox(QFileDialog& dialog);
QComboBox* fncFileTypeBox(QFileDialog& dialog);
QAbstractItemView* fncFileListView(QFileDialog& dialog);

// The folder a dialog without a start folder opens in: the folder of the last file chosen in
// this run, else the user's home folder.
QString fncDefaultFolder();
// Remembers the folder of a chosen path for fncDefaultFolder.
void subRememberFolder(const QString& chosenPath);

}  // namespace pixmoor::FileDialogSupport
