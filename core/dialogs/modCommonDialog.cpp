/*
 * Runs one modal Open or Save dialog whose input and output are the module's globals. subShowOpen
 * and subShowSave differ only in the flag they pass to showFileDialog, which reads the globals,
 * shows the dialog and writes the result back after OK. The folder of the chosen file is
 * remembered through FileDialogSupport, so it also affects where its other dialogs open.
 */
#include "core/dialogs/modCommonDialog.h"

#include "core/dialogs/FileDialogSupport.h"
#include "core/helpers/modFileSystem.h"

#include <QFileDialog>
#include <QFileInfo>

namespace pixmoor::modCommonDialog {

QString gstrDialogFilter;
std::int32_t glngDialogFilterIndex = 0;
QString gstrDialogTitle;
std::int32_t glngDialogFlags = 0;
QString gstrDialogFileName;
QString gstrDialogFileTitle;
QWidget* glngDialogOwner = nullptr;
QString gstrDialogInitDir;

namespace {

void showFileDialog(bool save) {
    QFileDialog dialog(glngDialogOwner);
    FileDialogSupport::subPrepare(dialog, gstrDialogTitle,
                                  FileDialogSupport::fncParseFilter(gstrDialogFilter, '|'),
                                  glngDialogFilterIndex);
    dialog.setDirectory(gstrDialogInitDir.isEmpty() ? FileDialogSupport::fncDefaultFolder()
                                                    : gstrDialogInitDir);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is negative, so it is switched on when the prompt flag is absent: flags 0
        // replaces silently, 0x2 asks.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (glngDialogFlags & OFN_OVERWRITEPROMPT) == 0);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((glngDialogFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
    }
    // Leaves all the globals as they were, the filter index included, so a name from an earlier
    // call would look like a new choice unless the caller emptied it.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    // Cleaned first, because the title and the remembered folder are both derived from this value.
    gstrDialogFileName = fncStripNulls(files.first().trimmed());
    gstrDialogFileTitle = fncStripNulls(QFileInfo(gstrDialogFileName).fileName());
    // Read while the dialog still exists, as the index comes from its type list. A later call with
    // a shorter filter falls back to the first entry.
    glngDialogFilterIndex = FileDialogSupport::fncSelectedFilterIndex(dialog);
    FileDialogSupport::subRememberFolder(gstrDialogFileName);
}

}  // namespace

void subShowOpen() {
    showFileDialog(false);
}

void subShowSave() {
    showFileDialog(true);
}

QString fncStripNulls(const QString& text) {
    return modFileSystem::fncTrimAtNull(text);
}

}  // namespace pixmoor::modCommonDialog
