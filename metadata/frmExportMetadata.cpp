/*
 * Exports the metadata of the JPEG and TIFF files in the basket to side files, .ffo for IPTC and
 * .xiff for EXIF. cmdExportAll_Click checks the choices, stores them in gExportMetadata and walks
 * the page list; subExportRow reads one file into the shared image box ibTemp and writes what was
 * asked for. Files that fail are collected and named in one closing message, while other errors
 * end the run. Cancel and Exit merely set gblnStopProcess, which the loop tests before it takes a
 * row.
 */
#include "metadata/frmExportMetadata.h"

#include "batch/BatchImageBox.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/dialogs/DialogBanner.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/MetadataDialogParts.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pixmoor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// How many of the files that failed the closing message names.
constexpr int kProblemsNamed = 10;

// Judges by the extension alone, in any letter case, so "A.JPG" passes; the content is not looked
// at.
bool fncIsJpegOrTiff(const QString& path) {
    const QString extension = modFileSystem::fncGetExtension(path).toLower();
    for (const char* e : {"tif", "tiff", "jpg", "jpeg", "jpe"})
        if (extension == QLatin1String(e))
            return true;
    return false;
}

// Whether a side file is written: always with overwriting on, else only when none is there.
bool fncMayWrite(const QString& target, bool overwrite) {
    // With overwriting on, the disk is not asked at all.
    return overwrite || !modFileSystem::fncFileExists(target);
}

}  // namespace

frmExportMetadata::frmExportMetadata(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmExportMetadata"));
    setWindowTitle(QStringLiteral("Export metatdata to files in batch"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setModal(true);
    subBuild();
    MetadataDialogParts::subCentre(*this, true);
    // Has to follow subBuild, since it fills the controls created there.
    Form_Load();
}

void frmExportMetadata::Show(QWidget* owner) {
    // The form lives on the stack and exec blocks until it is closed, so what outlasts it is the
    // choices saved in gExportMetadata.
    frmExportMetadata form(owner);
    form.exec();
}

void frmExportMetadata::subBuild() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    DialogBanner::fncAddBanner(layout, this, QStringLiteral("Export Metadata"),
                               QStringLiteral("Save metadata IPTC & EXIF information to files in batch"));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    Label2 = new QLabel(
        QStringLiteral("Export metadata information from multiple JPEGs/TIFFs to files in batch. "
                       "For images without any metadata information, there will be no output "
                       "files. EXIF metadata will be exported to .XIFF format whereas IPTC "
                       "metadata will be exported to .FFO format. These two formats can be used "
                       "later to import to images."),
        this);
    Label2->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("Export metadata (EXIF/IPTC) to files (.XIFF/.FFO) from all "
                                       "image files in the basket."),
                        this);
    Label1->setWordWrap(true);
    body->addWidget(Label2);
    body->addWidget(Label1);

    auto* kinds = new QGroupBox(QStringLiteral("Metadata "), this);
    auto* kindRow = new QHBoxLayout(kinds);
    chkEXIF = new QCheckBox(QStringLiteral("EXIF"), kinds);
    chkIPTC = new QCheckBox(QStringLiteral("IPTC"), kinds);
    kindRow->addWidget(chkEXIF);
    kindRow->addWidget(chkIPTC);
    kindRow->addStretch();
    body->addWidget(kinds);
    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite if file exists"), this);
    body->addWidget(chkOverwrite);

    auto* folder = new QGroupBox(QStringLiteral("Output Folder"), this);
    auto* grid = new QGridLayout(folder);
    // Both buttons share the group box as parent, which makes Qt treat them as exclusive;
    // fncTargetFolder can therefore decide by testing just the first.
    optFolder[0] = new QRadioButton(QStringLiteral("Place in the respective image file folder"), folder);
    optFolder[1] = new QRadioButton(QStringLiteral("Place in a specified folder"), folder);
    txtFolder = new QLineEdit(folder);
    txtFolder->setReadOnly(true);
    cmdBrowse = new QPushButton(QStringLiteral("Folder ..."), folder);
    grid->addWidget(optFolder[0], 0, 0, 1, 2);
    grid->addWidget(optFolder[1], 1, 0, 1, 2);
    grid->addWidget(txtFolder, 2, 0);
    grid->addWidget(cmdBrowse, 2, 1);
    body->addWidget(folder);
    layout->addLayout(body);
    layout->addStretch();
    DialogBanner::subAddLinePair(layout, this);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    pb = new ui::ProgressBar(this);
    // The bar and the Cancel button are shown by cmdExportAll_Click for the length of an export
    // and hidden again after it.
    pb->hide();
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->hide();
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExportAll = new QPushButton(QStringLiteral("Export All"), this);
    buttons->addWidget(pb, 1);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    buttons->addWidget(cmdExportAll);
    layout->addLayout(buttons);

    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"},       {Label2, "Label2"},           {chkEXIF, "chkEXIF"},
        {chkIPTC, "chkIPTC"},     {chkOverwrite, "chkOverwrite"}, {optFolder[0], "optFolder0"},
        {optFolder[1], "optFolder1"}, {txtFolder, "txtFolder"},   {cmdBrowse, "cmdBrowse"},
        {pb, "pb"},               {cmdCancel, "cmdCancel"},     {cmdExit, "cmdExit"},
        {cmdExportAll, "cmdExportAll"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    // The index is captured by value because the loop variable is gone by the time a click
    // arrives.
    for (int i = 0; i < 2; ++i)
        connect(optFolder[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optFolder_Click(i); });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmExportMetadata::cmdBrowse_Click);
    connect(cmdExportAll, &QPushButton::clicked, this, &frmExportMetadata::cmdExportAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportMetadata::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmExportMetadata::cmdExit_Click);
    setFixedSize(420, 430);
}

void frmExportMetadata::Form_Load() {
    subLoadSettings();
}

void frmExportMetadata::subLoadSettings() {
    chkEXIF->setChecked(gExportMetadata.bEXIF == 1);
    chkIPTC->setChecked(gExportMetadata.bIPTC == 1);
    chkOverwrite->setChecked(gExportMetadata.bOverwrite == 1);
    txtFolder->setText(gExportMetadata.sFolder);
    // Any stored value other than 1 falls back to the image's own folder, so one button is checked
    // whatever the record holds.
    const int option = gExportMetadata.bOutputFolder == 1 ? 1 : 0;
    optFolder[std::size_t(option)]->setChecked(true);
    // setChecked does not emit clicked, so the folder controls must be enabled or disabled by this
    // direct call.
    optFolder_Click(option);
}

// Runs once an export has passed its checks; choices made before leaving with Exit alone are not
// stored.
void frmExportMetadata::subSaveSettings() {
    gExportMetadata.bEXIF = chkEXIF->isChecked() ? 1 : 0;
    gExportMetadata.bIPTC = chkIPTC->isChecked() ? 1 : 0;
    gExportMetadata.bOverwrite = chkOverwrite->isChecked() ? 1 : 0;
    gExportMetadata.bOutputFolder = optFolder[1]->isChecked() ? 1 : 0;
    gExportMetadata.sFolder = txtFolder->text();
}

void frmExportMetadata::optFolder_Click(int index) {
    txtFolder->setEnabled(index != 0);
    cmdBrowse->setEnabled(index != 0);
}

void frmExportMetadata::cmdBrowse_Click() {
    const QString folder = modBrowseForFolder::fncBrowseForDestination(this, txtFolder->text());
    // An empty result keeps the folder that was there before.
    if (!folder.isEmpty())
        txtFolder->setText(folder);
}

QString frmExportMetadata::fncTargetFolder(const QString& path) const {
    QString folder = optFolder[0]->isChecked() ? modFileSystem::fncGetFolderPath(path)
                                               : txtFolder->text();
    // The caller appends the base name directly, so the separator must be there: without it,
    // folder "out" and image "a.jpg" would give "outa.ffo".
    return modFileSystem::fncAddBackslash(folder);
}

void frmExportMetadata::subExportRow(const QString& path, bool& decoded, QStringList& problems) {
    // The box is shared and keeps its contents from row to row, which is why a failed read has to
    // return before anything is saved.
    BatchImageBox& box = *frmMainBaskets().ibTemp;
    // A missing file writes nothing: reading it would leave the previous image's records.
    if (!modFileSystem::fncFileExists(path)) {
        problems << path + QStringLiteral(" (file not found)");
        return;
    }
    try {
        // The first file is loaded in full and later ones have just their metadata read. decoded
        // is set after LoadFromFile succeeds, so if the first file fails, the next one gets the
        // full load instead.
        if (!decoded || !box.ImageLoaded()) {
            box.LoadFromFile(path);
            decoded = true;
        } else {
            box.ReadMetaData(path);
        }
    } catch (const vb::Err& e) {
        // A failure of the image box concerns this file alone and is noted; any other error is
        // passed up and ends the whole export.
        if (e.number() != kImageBoxFailure)
            throw;
        problems << path + QStringLiteral(" (") + e.description() + QLatin1Char(')');
        return;
    }
    // The image's extension is dropped, so "a.jpg" and "a.tif" with the same target folder share
    // "a.ffo" and "a.xiff". With overwriting off the first one written stays, with it on the last
    // one does.
    const QString base = fncTargetFolder(path) + modFileSystem::fncGetBaseName(path);
    const bool overwrite = chkOverwrite->isChecked();
    // The two kinds are tested and written each on its own.
    const QString ffo = base + QStringLiteral(".ffo");
    // An image without IPTC data, or a target that exists while overwriting is off, is passed over
    // without an entry in problems.
    if (chkIPTC->isChecked() && box.HasFileInfo() && fncMayWrite(ffo, overwrite)) {
        try {
            box.FFO_Save(ffo);
        } catch (const vb::Err& e) {
            // An image box failure here is noted under the target's name, and the EXIF part below
            // is still tried.
            if (e.number() != kImageBoxFailure)
                throw;
            problems << ffo;
        }
    }
    const QString xiff = base + QStringLiteral(".xiff");
    // The last operand does the writing, so the order matters: the file is written after the other
    // tests have passed, and a False from fncSaveEXIF2 is what adds it to problems.
    if (chkEXIF->isChecked() && box.ExifCount() >= 1 && fncMayWrite(xiff, overwrite) &&
        !modMetadata::fncSaveEXIF2(xiff, box))
        problems << xiff;
}

void frmExportMetadata::cmdExportAll_Click() {
    // A click that arrives while the loop is running must not start a second export on the same
    // image box.
    if (exporting_)
        return;
    if (!chkEXIF->isChecked() && !chkIPTC->isChecked()) {
        vb::MsgBox(QStringLiteral("You need to select at atleast one metadata type for export!"),
                   vb::vbInformation);
        return;
    }
    // The chosen folder must be there: an empty text would name the working folder.
    if (optFolder[1]->isChecked() && !QFileInfo(txtFolder->text()).isDir()) {
        vb::MsgBox(QStringLiteral("The output folder does not exist:") + kCrLf + txtFolder->text(),
                   vb::vbInformation);
        return;
    }
    // Saved after both checks, so a refused combination does not replace the stored choices.
    subSaveSettings();
    std::int32_t line = 0;
    QStringList problems;
    exporting_ = true;
    try {
        // line marks the step for the error handler: 10 is the preparation, 20 the tests on a row,
        // 30 the export of its file.
        line = 10;
        modGlobalErrorHandling::gstrTrappingString =
            QStringLiteral("Exporting metadata to files in batch");
        const ui::ListView& pages = *frmMainBaskets().lvPages;
        const int rows = pages.listItems().Count();
        pb->setMax(rows);
        pb->setMin(0);
        pb->show();
        cmdCancel->show();
        // Must be cleared before the loop; a stop request left over from an earlier run would end
        // this one at its first row.
        modMain::gblnStopProcess = 0;
        frmMainBaskets().ibTemp->setReadImageNumber(1);
        // False at the start forces a full load for the first file, even when the box still holds
        // an image from elsewhere.
        bool decoded = false;
        for (int i = 1; i <= rows; ++i) {
            line = 20;
            if (modMain::fncStopRequested())
                break;
            // Set before the extension test, so rows that are skipped move the bar as well and it
            // reaches its maximum on the last row.
            pb->setValue(i);
            const QString path = pages.listItems().Item(i)->Tag();
            if (!fncIsJpegOrTiff(path))
                continue;
            line = 30;
            subExportRow(path, decoded, problems);
        }
    } catch (...) {
        // Handling the exception here lets the code below run in all cases: the flag is reset, the
        // bar hidden, and the problems gathered so far are still reported.
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("frmExportMetadata.cmdExportAll_Click"));
    }
    exporting_ = false;
    pb->hide();
    cmdCancel->hide();
    if (problems.isEmpty())
        return;
    // With 12 problems the message names the first ten and ends with "..."; with exactly ten there
    // is no such line.
    QStringList named = problems.mid(0, kProblemsNamed);
    if (problems.size() > kProblemsNamed)
        named << QStringLiteral("...");
    // The number counts entries, not images: one whose .ffo and .xiff both fail is counted twice.
    vb::MsgBox(QStringLiteral("%1 file(s) could not be read or written:").arg(problems.size()) +
                   kCrLf + named.join(kCrLf),
               vb::vbExclamation);
}

void frmExportMetadata::cmdCancel_Click() {
    // Nothing is interrupted in mid-file: the row in progress is finished and the loop leaves at
    // its next test.
    modMain::gblnStopProcess = -1;
}

void frmExportMetadata::cmdExit_Click() {
    // Leaving during an export stops it at the next row.
    if (exporting_)
        modMain::gblnStopProcess = -1;
    // exec in Show returns only after a running click handler has returned, so the form on its
    // stack outlives the export loop.
    done(QDialog::Rejected);
}

// Escape and the window's close button come through here, so they stop a running export just as
// Exit does.
void frmExportMetadata::reject() {
    cmdExit_Click();
}

}  // namespace pixmoor
