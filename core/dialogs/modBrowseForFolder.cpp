/*
 * Lets the user pick an existing folder with a QFileDialog and returns its path.
 * fncBrowseForDestination puts the start folder into a global and calls Folder_Browse, which
 * builds the dialog and sends its events to fncBrowseCallbackProc. The callback preselects the
 * start folder and mirrors the selection in gstrBrowseBuffer and the optional status line. Because
 * the state is global, one picker at a time can use it, and the start folder must be set before
 * the picker opens.
 */
#include "core/dialogs/modBrowseForFolder.h"

#include "core/dialogs/FileDialogSupport.h"
#include "core/errors/modGlobalErrorHandling.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace pixmoor::modBrowseForFolder {

QString gstrBrowseStartFolder;
QString gstrBrowseBuffer;
QString gstrBrowseDisplayName;

namespace {

constexpr const char* kStatusName = "lblBrowseStatus";

QLabel* statusLine(QFileDialog& picker) {
    return picker.findChild<QLabel*>(kStatusName);
}

// Relies on the dialog's layout being a grid; with another layout no label is added, and the
// callback then finds none and skips the text.
void addStatusLine(QFileDialog& picker) {
    auto* grid = qobject_cast<QGridLayout*>(picker.layout());
    if (!grid)
        return;
    auto* status = new QLabel(&picker);
    status->setObjectName(kStatusName);
    status->setTextFormat(Qt::PlainText);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // rowCount() is the index of the first row after the existing ones, so the label lands below
    // the other controls, across the full width.
    grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

// Clears the buffer on every message, so selecting something that is not a folder leaves it empty
// while the status line keeps the last folder shown.
int fncBrowseCallbackProc(QFileDialog& picker, int message, const QString& path) {
    gstrBrowseBuffer.clear();
    if (message == BFFM_INITIALIZED && !gstrBrowseStartFolder.isEmpty()) {
        // Folders are often kept with a trailing "/": the folder itself is selected.
        const QFileInfo start(QDir::cleanPath(gstrBrowseStartFolder.trimmed()));
        if (start.isDir()) {
            // Opens the parent with the folder selected in it: "/data/pics/" is cleaned to
            // "/data/pics", so "/data" opens and "pics" is selected. With the slash left on,
            // absolutePath() would give the folder itself.
            picker.setDirectory(start.absolutePath());
            picker.selectFile(start.absoluteFilePath());
        }
    } else if (message == BFFM_SELCHANGED) {
        if (QFileInfo(path).isDir()) {
            gstrBrowseBuffer = path;
            if (QLabel* status = statusLine(picker))
                status->setText(path);
        }
    }
    return 0;
}

QString Folder_Browse(QWidget* owner, const QString& title, std::int32_t flags) {
    std::int32_t line = 0;
    try {
        line = 10;
        modGlobalErrorHandling::gstrTrappingString = "Calling the Folder for Browse dialog";
        // The caller must not pass BIF_VALIDATE itself, since adding it twice would carry into the
        // next bit. 0x44 + 0x20 gives 0x64, which still holds BIF_STATUSTEXT.
        const std::int32_t pickerFlags = flags + BIF_VALIDATE;
        QFileDialog picker(owner);
        FileDialogSupport::subPrepare(picker, title, {}, 0);
        picker.setFileMode(QFileDialog::Directory);
        picker.setOption(QFileDialog::ShowDirsOnly, true);
        // The fallback folder goes in first; BFFM_INITIALIZED below replaces it when a valid start
        // folder is set.
        picker.setDirectory(FileDialogSupport::fncDefaultFolder());
        if (pickerFlags & BIF_STATUSTEXT)
            addStatusLine(picker);
        // Connected before the start folder is selected, so a change signalled by that selection
        // reaches the callback too.
        QObject::connect(&picker, &QFileDialog::currentChanged, &picker,
                         [&picker](const QString& path) {
                             fncBrowseCallbackProc(picker, BFFM_SELCHANGED, path);
                         });
        fncBrowseCallbackProc(picker, BFFM_INITIALIZED, QString());
        // The line values mark progress, so the handler is told which stage threw.
        line = 20;
        const bool chosen = picker.exec() == QDialog::Accepted;
        modGlobalErrorHandling::gstrTrappingString =
            "Returning selected folder from the Browse dialog";
        line = 30;
        const QStringList folders = picker.selectedFiles();
        if (!chosen || folders.isEmpty())
            return QString();
        // The accepted path replaces whatever the callback left in the buffer, since a typed name
        // need not match the last selection.
        gstrBrowseBuffer = folders.first();
        if (!QFileInfo(gstrBrowseBuffer).isDir())
            return QString();  // no file-system folder: the caller keeps its own
        gstrBrowseDisplayName = QFileInfo(gstrBrowseBuffer).fileName();
        return gstrBrowseBuffer;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "modBrowseForFolder.Folder_Browse");
        return QString();
    }
}

QString fncBrowseForDestination(QWidget* form, const QString& startFolder) {
    gstrBrowseStartFolder = startFolder;
    QString path =
        Folder_Browse(form, "Please select a destination folder to save all the files!",
                      BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE);
    if (path.trimmed().isEmpty())
        path.clear();
    else
        path = QDir::cleanPath(path);  // no trailing "/", "/" itself stays
    // Clearing the start folder keeps it from preselecting in a later direct call of
    // Folder_Browse.
    gstrBrowseStartFolder.clear();
    gstrBrowseDisplayName.clear();
    return path;
}

}  // namespace pixmoor::modBrowseForFolder
