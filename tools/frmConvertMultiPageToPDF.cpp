/*
 * Converts the multipage TIFFs of one folder to PDFs, one list row per file. Opening the dialog
 * copies gTIFF2PDF into the controls and lists the source folder through FileSource. Convert
 * copies the controls back, and subConvert then takes the target folder and the overwrite choice
 * from gTIFF2PDF, not from the controls, so the settings must be saved before the run. Each row
 * carries its own work: the source path in its Tag, the PDF name in its first sub-item, and the
 * outcome as its status.
 */
#include "tools/frmConvertMultiPageToPDF.h"

#include "batch/loading/modGraphicEngine.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/RunReport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolFormParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pixmoor {

frmConvertMultiPageToPDF::frmConvertMultiPageToPDF(QWidget* owner)
    : ToolDialog(owner, QStringLiteral("Convert Multipage TIFF to PDF in batch")) {
    auto* layout = new QVBoxLayout(this);
    toolparts::subAddHeader(
        layout, this, QStringLiteral("TIFFs to PDFs"),
        QStringLiteral("Convert multipage TIFFs to PDFs in batch"),
        QStringLiteral("Multipage TIFF image documents can be converted to PDFs in batch. Just "
                       "specify the folder that contains multipage TIFFs and click Convert. The "
                       "converted PDFs will have the same file title as that of the source."));
    auto* folders = new QGridLayout;
    folders->addWidget(new QLabel(QStringLiteral("Multipage TIFF Folder"), this), 0, 0);
    folders->addWidget(
        toolparts::newFolderRow(this, txtSourceFolder, cmdSourceFolder, QStringLiteral("Folder..")),
        0, 1);
    folders->addWidget(new QLabel(QStringLiteral("Converted Folder"), this), 1, 0);
    folders->addWidget(toolparts::newFolderRow(this, txtConvertedFolder, cmdConvertedFolder,
                                               QStringLiteral("Folder..")),
                       1, 1);
    layout->addLayout(folders);
    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite files"), this);
    layout->addWidget(chkOverwrite);
    // The column order matters: subConvert reads SubItems(1), the Converted PDF column, as the
    // target file name.
    lv = toolparts::newFileList(this, {"Multipage TIFF", "Converted PDF", "Status"});
    layout->addWidget(lv, 1);
    layout->addLayout(
        toolparts::newRunRow(this, pb, cmdCancel, cmdExit, cmdConvert, QStringLiteral("&Convert")));

    // The toolparts helpers above create these buttons and fill the member pointers, so the
    // connections have to come after them.
    connect(cmdSourceFolder, &QPushButton::clicked, this, [this] { cmdSourceFolder_Click(); });
    connect(cmdConvertedFolder, &QPushButton::clicked, this,
            [this] { cmdConvertedFolder_Click(); });
    connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Must precede Form_Load, which already lists the folder with this pattern. It matches both
    // scan.tif and scan.tiff.
    FileSource.setPattern(QStringLiteral("*.tif*;*.tif*"));
    Form_Load();
}

// The form lives on the stack: exec blocks until the dialog closes, and the form is destroyed on
// return.
void frmConvertMultiPageToPDF::Show(QWidget* owner) {
    frmConvertMultiPageToPDF form(owner);
    form.exec();
}

void frmConvertMultiPageToPDF::Form_Load() {
    subLoadSettings();
}

// FileSource has to point at the stored folder before the rows are built from it.
void frmConvertMultiPageToPDF::subLoadSettings() {
    txtSourceFolder->setText(gTIFF2PDF.SourceFolder);
    txtConvertedFolder->setText(gTIFF2PDF.ConvertedFolder);
    chkOverwrite->setChecked(gTIFF2PDF.Overwrite != 0);
    toolparts::subPointFileList(FileSource, gTIFF2PDF.SourceFolder);
    subListSourceFiles();
}

void frmConvertMultiPageToPDF::subSaveSettings() {
    gTIFF2PDF.SourceFolder = txtSourceFolder->text();
    gTIFF2PDF.ConvertedFolder = txtConvertedFolder->text();
    // Any nonzero setting ticks the box on loading, but just 1 or 0 is written back, so a stored 2
    // becomes 1.
    gTIFF2PDF.Overwrite = chkOverwrite->isChecked() ? 1 : 0;
}

void frmConvertMultiPageToPDF::subListSourceFiles() {
    toolparts::subListSourceRows(*lv, FileSource, QStringLiteral(".pdf"));
}

void frmConvertMultiPageToPDF::cmdSourceFolder_Click() {
    if (toolparts::fncChangeSourceFolder(this, txtSourceFolder, *lv, FileSource))
        subListSourceFiles();
}

// The list needs no refresh here: rows hold the PDF name, and the full target path is put together
// during the run.
void frmConvertMultiPageToPDF::cmdConvertedFolder_Click() {
    toolparts::fncChooseFolder(this, txtConvertedFolder);
}

void frmConvertMultiPageToPDF::cmdConvert_Click() {
    // Checked before saving, so pressing Convert on an empty list leaves the stored settings
    // unchanged.
    if (lv->listItems().Count() == 0) {
        vb::MsgBox(QStringLiteral("There is no files to convert!"), vb::vbInformation);
        return;
    }
    subSaveSettings();
    subConvert();
}

// `failed` is declared outside the inner block because the run fills it and the report is shown
// afterwards. The block ends first, so the run mark and the run state are already released when
// the report appears.
void frmConvertMultiPageToPDF::subConvert() {
    RunReport failed;
    {
        const RunMark mark(*this);
        toolparts::RunState run({txtSourceFolder, cmdSourceFolder, txtConvertedFolder,
                                 cmdConvertedFolder, chkOverwrite, lv, cmdExit, cmdConvert},
                                {pb, cmdCancel});
        toolparts::fncRunRows(*lv, *pb, QStringLiteral("subConvert"), [&failed](const ui::ListItemPtr& row) {
            const QString target =
                toolparts::fncTargetPath(gTIFF2PDF.ConvertedFolder, row->SubItems(1));
            toolparts::subSetStatus(row, QStringLiteral("Converting..."));
            // With Overwrite 0 and scan.pdf already in the target folder, the row is skipped and
            // does not enter the closing report. With Overwrite 1 the engine is called for the
            // same path.
            if (gTIFF2PDF.Overwrite == 0 && modFileSystem::fncFileExists(target)) {
                toolparts::subSetStatus(row, QStringLiteral("Skip - File Exists"));
                return true;
            }
            // Just engine errors are handled per row; any other exception leaves the lambda and
            // reaches fncRunRows. Skipped, converted and failed rows all return true, so none of
            // these outcomes ends the run.
            try {
                modGraphicEngine::fncGraphicEngine().ConvertTIFFToPDF(
                    row->Tag(), target, QStringLiteral("Tarvik Pixmoor"));
                toolparts::subSetStatus(row, QStringLiteral("Converted"));
            } catch (const graphicengine::GraphicEngineError& e) {
                // A file the engine cannot convert is marked, the run goes on, and the run's
                // closing report names it with the engine's reason.
                toolparts::subSetStatus(row, QStringLiteral("Failed"));
                failed.add(RunReport::Kind::NotWritten, row->Text(), e.message());
            }
            return true;
        });
    }
    failed.show();
}

}  // namespace pixmoor
