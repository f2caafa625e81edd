/*
 * Turns one multi-page image into a series of single image files, with a dialog to choose the
 * source, the format and the names. Picking a file runs fncLoadMultiPage, which leaves the path
 * and page count in strFilePath and lngPageCount; the Extract button checks both, copies the
 * choices into gExtractMultipage and starts subExtractFrames. That loop reopens the source page by
 * page through the shared graphic engine and saves each page under its own number. A file must
 * therefore have been read with success before anything can be extracted.
 */
#include "tools/frmExtractFrames.h"

#include "batch/loading/modGraphicEngine.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolFormParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pixmoor {

// Form_Load comes last because it writes to widgets that the lines before it create.
frmExtractFrames::frmExtractFrames(QWidget* owner)
    : ToolDialog(owner, QStringLiteral("Extract frames from multipage file")) {
    auto* layout = new QVBoxLayout(this);
    toolparts::subAddHeader(
        layout, this, QStringLiteral("Frames/Pages Extractor"),
        QStringLiteral("Extract constituent pages/frames from multipage image document"),
        QStringLiteral("With this utility, extract pages from multipage image document such as "
                       "TIFF, ICO or extract frames from animated GIF image. You have the option "
                       "of customizing the file format as well as naming scheme for the "
                       "extracted files."));

    auto* source = new QGroupBox(QStringLiteral("Select a multipage file (GIF, ICO, TIFF)"), this);
    auto* sourceLayout = new QVBoxLayout(source);
    sourceLayout->addWidget(
        toolparts::newFolderRow(source, txtFile, cmdBrowseFile, QStringLiteral("Select file")));
    // newFolderRow fills txtFile and cmdBrowseFile through its reference parameters, so they are
    // null until the call above has run.
    txtFile->setToolTip(QStringLiteral("The multipage file whose pages are extracted"));
    txtTotalFrames = new QLineEdit(QStringLiteral("0"), source);
    txtTotalFrames->setReadOnly(true);
    sourceLayout->addWidget(
        toolparts::labelled(source, QStringLiteral("Total frames"), txtTotalFrames));
    layout->addWidget(source);

    auto* options = new QGroupBox(QStringLiteral("Frame Extraction Options"), this);
    // The group is kept so that a run can hand the whole set of options to RunState as one widget.
    options_ = options;
    auto* grid = new QGridLayout(options);
    cboFormat = new QComboBox(options);
    grid->addWidget(new QLabel(QStringLiteral("Format"), options), 0, 0);
    grid->addWidget(cboFormat, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Place in"), options), 1, 0);
    grid->addWidget(toolparts::newFolderRow(options, txtFolder, cmdBrowseFolder,
                                            QStringLiteral("Select Folder")),
                    1, 1, 1, 3);
    toolparts::subAddNamingRows(grid, options, 2, txtGeneric, cboGenericCount, chkOverwrite);
    layout->addWidget(options);

    picPB = toolparts::newStatusPanel(this, lblStatus, pb, cmdCancel);
    layout->addWidget(picPB);
    layout->addLayout(toolparts::newExtractButtons(this, cmdExtract, cmdExit));

    // QComboBox::lineEdit() is null unless the box is editable, so this has to follow
    // subAddNamingRows, which builds the box.
    ui::onKeyPress(cboGenericCount->lineEdit(), [](std::int16_t& keyAscii) {
        modGenericFunctions::subNumericKeyFilter(keyAscii, -1);
    });
    connect(cmdBrowseFile, &QPushButton::clicked, this, [this] { cmdBrowseFile_Click(); });
    connect(cmdBrowseFolder, &QPushButton::clicked, this, [this] { cmdBrowseFolder_Click(); });
    connect(cmdExtract, &QPushButton::clicked, this, [this] { cmdExtract_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    Form_Load();
}

// exec() blocks until the dialog closes, so the form can live on the stack.
void frmExtractFrames::Show(QWidget* owner) {
    frmExtractFrames form(owner);
    form.exec();
}

// No file has been read yet, so the format list starts with ICO in it; fncLoadMultiPage rebuilds
// the list for the file it reads.
void frmExtractFrames::Form_Load() {
    toolparts::subShowCount(cboGenericCount, gExtractMultipage.strCount);
    chkOverwrite->setChecked(gExtractMultipage.bOverwrite != 0);
    txtFolder->setText(gExtractMultipage.folderPath);
    subBuildFormatList(true);
}

// Clearing first lets this run again for each file without doubling entries. A rebuild also drops
// the user's format choice and returns to index 1.
void frmExtractFrames::subBuildFormatList(bool withIcon) {
    cboFormat->clear();
    cboFormat->addItems({QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("GIF"),
                         QStringLiteral("TIF"), QStringLiteral("PNG")});
    if (withIcon)
        cboFormat->addItem(QStringLiteral("ICO"));
    cboFormat->setCurrentIndex(1);  // "JPG"
}

// On success the path, the total and the suggested name are all set. On failure strFilePath is
// left empty, which is what keeps Extract from starting.
bool frmExtractFrames::fncLoadMultiPage(const QString& path) {
    std::int32_t line = 0;
    try {
        // The numbers in line mark the stage reached, and the catch block passes the last one to
        // the error handler.
        line = 10;
        // Zeroed before the load, so that an exception from LoadImage does not leave the count of
        // the previous file behind.
        lngPageCount = 0;
        graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
        engine.LoadImage(path);
        line = 20;
        // ICO is offered as an output format only when the source is itself an icon file; the test
        // ignores case, so "A.ICO" counts too.
        subBuildFormatList(
            modFileSystem::fncGetExtension(path).compare(u"ico", Qt::CaseInsensitive) == 0);
        lngPageCount = engine.PageCount();
        // A single-page file leaves lngPageCount at 1, so here it is the emptied path, not the
        // count, that marks the file as unusable.
        if (lngPageCount < 2) {
            vb::MsgBox(QStringLiteral("The selected file does not have multiple frames!\r\n"
                                      "Please try again with a diferent file."),
                       vb::vbInformation);
            strFilePath.clear();
            return false;
        }
        line = 30;
        txtTotalFrames->setText(QString::number(lngPageCount));
        strFilePath = path;
        // completeBaseName() cuts only the last suffix: "scan.v2.tif" suggests "scan.v2".
        txtGeneric->setText(QFileInfo(path).completeBaseName());
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncLoadMultiPage"));
        strFilePath.clear();
        return false;
    }
}

void frmExtractFrames::cmdBrowseFile_Click() {
    try {
        const QString path = toolparts::fncOpenFile(
            QStringLiteral("Open multipage file"),
            QStringLiteral("Multipage files (*.tif;*.tiff;*.gif;*.ico)|*.tif;*.tiff;*.gif;*.ico"));
        // An empty path means nothing was chosen; the file read earlier then stays in use.
        if (path.isEmpty())
            return;
        txtFile->setText(path);
        if (!fncLoadMultiPage(path))
            txtFile->clear();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10,
                                                          QStringLiteral("cmdBrowseFile_Click"));
    }
}

void frmExtractFrames::cmdBrowseFolder_Click() {
    toolparts::fncChooseFolder(this, txtFolder);
}

// Two checks are needed: the count is 0 before any file or after a failed load, while a file with
// one page passes the first check and is stopped by its empty path.
void frmExtractFrames::cmdExtract_Click() {
    if (lngPageCount <= 0) {
        vb::MsgBox(QStringLiteral("Please specify a multipage file to extract frames!"),
                   vb::vbInformation);
        return;
    }
    if (strFilePath.isEmpty()) {
        vb::MsgBox(QStringLiteral("You need to specify a multipage file first!"),
                   vb::vbInformation);
        return;
    }
    // The choices are recorded before the folder is checked, so they are kept even when
    // subExtractFrames turns the folder down.
    gExtractMultipage.strCount = cboGenericCount->currentText();
    gExtractMultipage.bOverwrite = chkOverwrite->isChecked() ? 1 : 0;
    gExtractMultipage.folderPath = txtFolder->text();
    subExtractFrames();
}

void frmExtractFrames::subExtractFrames() {
    const QString folder = txtFolder->text();
    if (folder.isEmpty() || !modFileSystem::fncPathExists(folder, true)) {
        vb::MsgBox(QStringLiteral("The folder path is invalid!\r\n"
                                  "Please select a valid folder path."),
                   vb::vbInformation);
        return;
    }
    std::int32_t line = 0;
    {
        // Both objects live until the end of this block, past the catch, so they are still in
        // force while an error is being reported.
        const RunMark mark(*this);
        toolparts::RunState run({txtFile, cmdBrowseFile, options_, cmdExtract, cmdExit}, {picPB});
        try {
            line = 10;
            pb->setMin(0);
            pb->setMax(lngPageCount);
            const std::int64_t base = toolparts::fncCounterBase(cboGenericCount->currentText());
            const QString extension = cboFormat->currentText().toLower();
            const bool overwrite = chkOverwrite->isChecked();
            // Cleared before the loop so that a stop asked for in an earlier run does not end this
            // one at its first page.
            modMain::gblnStopProcess = 0;
            graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
            for (std::int32_t page = 1; page <= lngPageCount; ++page) {
                line = 20;
                pb->setValue(page);
                lblStatus->setText(QStringLiteral("Extracting frame #%1").arg(page));
                // Checked once per page, before anything is written: a stop keeps the files saved
                // so far and leaves no page half done.
                if (modMain::fncStopRequested())
                    break;
                // The number follows the page, not the count of files written. With a base of 4,
                // pages 1 to 3 get 5, 6 and 7, and if 6 exists and is skipped, page 3 is still 7.
                const QString file =
                    toolparts::fncNumberedFile(folder, txtGeneric->text(), base + page, extension);
                if (!overwrite && modFileSystem::fncFileExists(file))
                    continue;
                line = 30;
                engine.LoadPage(strFilePath, page);
                engine.SaveImage(file);
            }
        } catch (...) {
            modGlobalErrorHandling::subHandleCurrentException(line,
                                                              QStringLiteral("subExtractFrames"));
        }
    }
}

}  // namespace pixmoor
