/*
 * Turns the callers' filter texts into a configured QFileDialog and remembers the folder of the
 * last chosen file. fncParseFilter splits the text into entries, which subPrepare hands to the
 * dialog. The control getters find Qt's own child widgets by object name, so they depend on the
 * non-native dialog that subPrepare selects. The remembered folder is one value shared by the
 * callers and lasts as long as the process.
 */
#include "core/dialogs/FileDialogSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace pixmoor::FileDialogSupport {
namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

// "Description (pattern pattern)": Qt reads the patterns from the last parentheses and, with
// HideNameFilterDetails, shows only what stands before them, that is the caller's description.
QString qtNameFilter(const FilterEntry& entry) {
    // "*.tif; *.tiff" becomes "*.tif *.tiff"; an entry without patterns gets "*" and so shows all
    // files.
    QStringList patterns = entry.patterns.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
        p = p.trimmed();
    if (patterns.isEmpty())
        patterns << "*";
    return entry.description + " (" + patterns.join(' ') + ")";
}

}  // namespace

std::vector<FilterEntry> fncParseFilter(const QString& filter, QChar separator) {
    const QStringList parts = filter.split(separator);
    std::vector<FilterEntry> entries;
    // Takes two parts per step. "A|*.a|" splits into "A", "*.a" and "", so the loop stops at i = 2
    // with one entry. A last description without a pattern part is kept with empty patterns.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        entries.push_back({parts.at(i), i + 1 < parts.size() ? parts.at(i + 1) : QString()});
    }
    return entries;
}

void subPrepare(QFileDialog& dialog, const QString& title, const std::vector<FilterEntry>& entries,
                int filterIndex) {
    // Must come before the type list is looked up below, because Qt's own controls exist only in
    // the non-native dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setWindowTitle(title);
    QStringList filters;
    for (const FilterEntry& entry : entries)
        filters << qtNameFilter(entry);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // With three filters, 3 selects the last, while 0 and 4 both fall back to 1.
        const int index = (filterIndex >= 1 && filterIndex <= int(filters.size())) ? filterIndex : 1;
        dialog.selectNameFilter(filters.at(index - 1));
        // Two entries of the same text filter alike; the list still shows the chosen position.
        if (QComboBox* types = fncFileTypeBox(dialog); types && types->currentIndex() != index - 1)
            types->setCurrentIndex(index - 1);
    }
}

int fncSelectedFilterIndex(QFileDialog& dialog) {
    if (QComboBox* types = fncFileTypeBox(dialog); types && types->currentIndex() >= 0)
        return types->currentIndex() + 1;
    return 1;
}

QLineEdit* fncFileNameBox(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>("fileNameEdit");
}

QComboBox* fncFileTypeBox(QFileDialog& dialog) {
    return dialog.findChild<QComboBox*>("fileTypeCombo");
}

QAbstractItemView* fncFileListView(QFileDialog& dialog) {
    return dialog.findChild<QAbstractItemView*>("listView");
}

QString fncDefaultFolder() {
    const QString& folder = lastFolder();
    // The remembered folder may have been deleted or unmounted since, so it is checked at each
    // call.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

void subRememberFolder(const QString& chosenPath) {
    // Drops the last path component: "/a/b.tif" stores "/a". An empty path keeps the earlier
    // folder.
    if (!chosenPath.isEmpty())
        lastFolder() = QFileInfo(chosenPath).absolutePath();
}

}  // namespace pixmoor::FileDialogSupport
