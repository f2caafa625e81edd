/*
 * Acquires images from a TWAIN device and puts each page either into the main window's basket or
 * into files on disk. cmdAcquire_Click lets the user select a device and starts the acquisition;
 * the image box then reports pages through OnAcquire, and ImageBox1_OnAcquire passes each one to
 * subAddItemToBasket or subSavePageToDisk. The option handlers keep the chosen destination and
 * file kind in bytDestination and bytFileOption, which the page code reads instead of the buttons.
 * The choices come from gTwain when the form loads and return to it after an acquisition or on
 * Exit.
 */
#include "tools/frmTwain.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/output/modSaveBatch.h"
#include "core/dialogs/DialogBanner.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modButtonPicture.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolErrors.h"
#include "tools/ToolFitMenu.h"
#include "tools/ToolFormParts.h"
#include "tools/ToolImageBox.h"
#include "tools/frmCapture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

using imagebox::ImageBox;

// Takes the array by `auto` because the two format lists differ in length and therefore in type.
QStringList twainFormatList(const auto& formats) {
    QStringList entries;
    for (const char* format : formats)
        entries << QString::fromLatin1(format);
    return entries;
}

// A stored row that does not fit the list selects the first entry: 5 in the two-entry multi-page
// list gives row 0.
void twainSelectRow(QComboBox* list, int row) {
    list->setCurrentIndex(row >= 0 && row < list->count() ? row : 0);
}

}  // namespace

// The stored setting is the row number, so reordering the names changes what a saved setting
// means. The lower-cased name is also the extension of the written file.
const std::array<const char*, 6> frmTwain::kSinglePageFormats = {"BMP", "JPG", "TIF",
                                                                 "PDF", "PSD", "GIF"};
// subSavePageToDisk appends pages with InsertPDF for PDF and InsertTIF for anything else, so
// another format here needs its own branch there.
const std::array<const char*, 2> frmTwain::kMultiPageFormats = {"TIF", "PDF"};

frmTwain::frmTwain(QWidget* owner) : ToolDialog(owner, QStringLiteral("Acquire")) {
    buildForm();
}

frmTwain::~frmTwain() {
    // Undoes the subSetButtonPicture call of subLoadSettings while the button still exists; Qt
    // deletes the child widgets after this body has run.
    modButtonPicture::subRemoveButtonPicture(cmdfit);
}

// Modal: the form lives on the stack until exec returns. Form_Load comes first so that the stored
// choices are in place when the window appears.
void frmTwain::subShow(QWidget* owner) {
    frmTwain form(owner);
    form.Form_Load();
    form.exec();
}

void frmTwain::buildForm() {
    auto* layout = new QVBoxLayout(this);
    // The window also follows its contents, so it shrinks when optAcquire_Click hides the disk
    // options.
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
    toolparts::subAddHeader(
        layout, this, QStringLiteral("Twain Devices"),
        QStringLiteral("Acquire images from twain devices to generate documents"),
        QStringLiteral(
            "If you have a Twain compatible scanner, video capture card or numeric camera, you "
            "can acquire and create an image or multipage document or you can choose to place "
            "the acquired images into the image basket for further processing. If you have "
            "several capture devices, select the desired device from the Select Source dialog "
            "then click OK. An automatic document feeder (ADF) is also supported."));
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildOptions());
    left->addStretch();
    body->addLayout(left, 1);
    body->addWidget(buildPreview());
    layout->addLayout(body);
    DialogBanner::subAddLinePair(layout, this);

    auto* buttons = new QHBoxLayout;
    cmdExit = new QPushButton("Exit", this);
    cmdAcquire = new QPushButton("Acquire", this);
    cmdAcquire->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    buttons->addWidget(cmdAcquire);
    layout->addLayout(buttons);

    // Connected last because cmdBrowse and cmdfit do not exist until buildOptions and buildPreview
    // have run.
    connect(cmdAcquire, &QPushButton::clicked, this, &frmTwain::cmdAcquire_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTwain::cmdExit_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmTwain::cmdBrowse_Click);
    connect(cmdfit, &QPushButton::clicked, this, &frmTwain::cmdfit_Click);
}

QWidget* frmTwain::buildOptions() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* destinations = new QButtonGroup(box);
    optAcquire = {new QRadioButton("Put acquired images to Basket", box),
                  new QRadioButton("Save acquired images to Disk", box)};
    // The ids 0 and 1 are what idClicked hands to optAcquire_Click, and they end up in gTwain, so
    // they must keep this order: 0 basket, 1 disk.
    for (int i = 0; i < 2; ++i) {
        destinations->addButton(optAcquire[std::size_t(i)], i);
        layout->addWidget(optAcquire[std::size_t(i)]);
    }
    connect(destinations, &QButtonGroup::idClicked, this, &frmTwain::optAcquire_Click);

    auto* frame = new QGroupBox("Options", box);
    auto* frameLayout = new QVBoxLayout(frame);
    picSave = new QWidget(frame);
    auto* grid = new QGridLayout(picSave);
    grid->setContentsMargins(0, 0, 0, 0);
    // A group of its own keeps the choice of file kind independent of the choice of destination.
    auto* files = new QButtonGroup(picSave);
    optFile = {new QRadioButton("Save as single-page files", picSave),
               new QRadioButton("Save as multi-page file", picSave)};
    for (int i = 0; i < 2; ++i)
        files->addButton(optFile[std::size_t(i)], i);
    // idClicked reports clicks by the user, not setChecked, which is why subLoadSettings calls the
    // handlers itself.
    connect(files, &QButtonGroup::idClicked, this, &frmTwain::optFile_Click);
    cboSinglepage = new QComboBox(picSave);
    cboSinglepage->addItems(twainFormatList(kSinglePageFormats));
    cboMultipage = new QComboBox(picSave);
    cboMultipage->addItems(twainFormatList(kMultiPageFormats));
    txtFileName = new QLineEdit(picSave);
    QWidget* folderRow =
        toolparts::newFolderRow(picSave, txtFolder, cmdBrowse, QStringLiteral("Browse"));
    chkOverwrite = new QCheckBox("Overwrite if file exists", picSave);
    grid->addWidget(optFile[0], 0, 0, 1, 2);
    grid->addWidget(optFile[1], 1, 0, 1, 2);
    // The two lists share one place; only that of the selected option shows.
    grid->addWidget(cboSinglepage, 0, 2, 2, 1, Qt::AlignVCenter);
    grid->addWidget(cboMultipage, 0, 2, 2, 1, Qt::AlignVCenter);
    grid->addWidget(new QLabel("File name:", picSave), 2, 0);
    grid->addWidget(txtFileName, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Saved in:", picSave), 3, 0);
    grid->addWidget(folderRow, 3, 1, 1, 2);
    grid->addWidget(chkOverwrite, 4, 0, 1, 3);
    frameLayout->addWidget(picSave);
    layout->addWidget(frame);
    return box;
}

QWidget* frmTwain::buildPreview() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    lblSize = new QLabel(box);
    layout->addWidget(lblSize);
    ImageBox1 = std::make_unique<ToolImageBox>(box);
    ImageBox1->widget()->setFixedSize(240, 240);
    // The box starts with automatic zoom on, which is entry 0 of the fit menu, the one ticked
    // below.
    ImageBox1->call(&ImageBox::Set_Zoom, 100.0);
    ImageBox1->call(&ImageBox::Set_AutoZoom, true);
    // The link between the box and the page handling: without it, acquired pages would be neither
    // stored nor added to the basket.
    ImageBox1->OnAcquire = [this] { ImageBox1_OnAcquire(); };
    layout->addWidget(ImageBox1->widget());

    cmdfit = new QPushButton(box);
    picFit = ToolFitMenu::fncButtonPicture(box);
    mnuFitMenu = ToolFitMenu::fncBuild("Fit", this, mnuFit, [this](int i) { mnuFit_Click(i); });
    ToolFitMenu::subTick(mnuFit, 0, cmdfit, QStringLiteral("       "));
    layout->addWidget(cmdfit, 0, Qt::AlignLeft);
    return box;
}

void frmTwain::Form_Load() {
    subLoadSettings();
}

void frmTwain::subLoadSettings() {
    twainSelectRow(cboSinglepage, gTwain.singleIndex);
    twainSelectRow(cboMultipage, gTwain.MultipageIndex);
    modButtonPicture::subSetButtonPicture(cmdfit, picFit);
    chkOverwrite->setChecked(gTwain.Overwrite != 0);
    // A stored value other than 1 counts as 0, so the index is valid for the two-button arrays.
    const int destination = gTwain.OptionAcquireType == 1 ? 1 : 0;
    const int fileOption = gTwain.OptionSaveType == 1 ? 1 : 0;
    optAcquire[std::size_t(destination)]->setChecked(true);
    // Checking the button does not run its handler. This call sets bytDestination and shows or
    // hides the disk options to match.
    optAcquire_Click(destination);
    optFile[std::size_t(fileOption)]->setChecked(true);
    optFile_Click(fileOption);
    txtFileName->setText(gTwain.GenericName);
    // A copy, because fncAddBackslash changes its argument in place and gTwain should keep the
    // folder as stored.
    QString folder = gTwain.folderPath;
    modFileSystem::fncAddBackslash(folder);
    txtFolder->setText(folder);
}

void frmTwain::subSaveSettings() {
    gTwain.singleIndex = std::int16_t(cboSinglepage->currentIndex());
    gTwain.MultipageIndex = std::int16_t(cboMultipage->currentIndex());
    gTwain.Overwrite = chkOverwrite->isChecked() ? 1 : 0;
    // Taken from the members the handlers maintain, so they are right only if each change of a
    // button has gone through its handler.
    gTwain.OptionAcquireType = bytDestination;
    gTwain.OptionSaveType = bytFileOption;
    gTwain.GenericName = txtFileName->text();
    gTwain.folderPath = txtFolder->text();
}

// The disk options are visible only for destination 1, since the basket path uses none of them.
void frmTwain::optAcquire_Click(int index) {
    bytDestination = std::uint8_t(index);
    picSave->setVisible(index == 1);
}

// Shows exactly one of the two lists; both occupy the same grid cell and would otherwise overlap.
void frmTwain::optFile_Click(int index) {
    bytFileOption = std::uint8_t(index);
    cboMultipage->setVisible(index == 1);
    cboSinglepage->setVisible(index != 1);
}

void frmTwain::cmdBrowse_Click() {
    // Without a chosen folder the text stays as it was.
    if (!toolparts::fncChooseFolder(this, txtFolder))
        return;
    QString path = txtFolder->text();
    modFileSystem::fncAddBackslash(path);
    txtFolder->setText(path);
}

void frmTwain::cmdfit_Click() {
    ToolFitMenu::subPopup(mnuFitMenu, cmdfit);
}

void frmTwain::mnuFit_Click(int index) {
    if (index == intFitIndex_) {
        mnuFit[std::size_t(index)]->setChecked(true);  // the click cleared the tick
        return;
    }
    ToolFitMenu::subTick(mnuFit, index, cmdfit, QStringLiteral("    "));
    intFitIndex_ = index;
    // The tick and intFitIndex_ are already updated, so an error from the box leaves the menu on
    // the chosen entry and does not interrupt the user.
    try {
        ImageBox1->call(&ImageBox::Set_AutoZoom, index == 0);
    } catch (...) {
    }
}

void frmTwain::cmdAcquire_Click() {
    std::int32_t line = 0;
    try {
        line = 10;
        // If no device is selected, the acquisition is skipped but the settings are still stored
        // below.
        if (ImageBox1->get<bool>(&ImageBox::SelectTwainDevice)) {
            line = 20;
            ImageBox1->call(&ImageBox::Set_TwainMultiImage, true);
            ImageBox1->call(&ImageBox::Set_UseADF, true);
            ImageBox1->call(&ImageBox::Set_UseTwainInterface, true);
            // Clears the decision left by an earlier acquisition. It has to happen before Acquire,
            // because the first page of a multi-page file may set it again.
            blnSkipAcquisition_ = false;
            line = 30;
            ImageBox1->call(&ImageBox::Acquire);
        }
        line = 40;
        subSaveSettings();
    } catch (const vb::Err& e) {
        // Failures of the image box itself pass without a report; any other error is reported with
        // the step number reached. In both cases subSaveSettings was skipped if the error came
        // before it.
        if (e.number() != kImageBoxFailure)
            modGlobalErrorHandling::subHandleCurrentException(line, "FrmTwain.cmdAcquire_Click");
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "FrmTwain.cmdAcquire_Click");
    }
}

// The device's page count, read while a page is being handled, serves as that page's number.
std::int32_t frmTwain::fncPageNumber() {
    return ImageBox1->get<std::int32_t>(&ImageBox::Get_TwainPageCount);
}

// With folder "C:\Scans", name "doc" and page 3, single-page JPG gives "C:\Scans\doc3.jpg", while
// multi-page TIF gives "C:\Scans\doc.tif" for every page. The number keeps single pages from
// sharing one file.
QString frmTwain::fncTargetFile(std::int32_t page) const {
    QString folder = txtFolder->text();
    modFileSystem::fncAddBackslash(folder);
    // A typed name stays one file-name component inside the chosen folder.
    const QString name = modSaveBatch::fncFileNameComponent(txtFileName->text());
    if (bytFileOption == 1)
        return folder + name + "." + cboMultipage->currentText().toLower();
    return folder + name + QString::number(page) + "." + cboSinglepage->currentText().toLower();
}

// True means the caller must not write. With overwriting ticked the disk is not even checked;
// otherwise an existing file brings up the message, once for each single page or once for a whole
// multi-page file.
bool frmTwain::fncKeepExisting(const QString& file) const {
    if (chkOverwrite->isChecked() || !modFileSystem::fncFileExists(file))
        return false;
    vb::MsgBox(
        QStringLiteral("The file \"%1\" already exists and was kept.\r\n\r\nTick \"Overwrite "
                       "if file exists\" to replace it.")
            .arg(file),
        vb::vbInformation);
    return true;
}

void frmTwain::subSavePageToDisk(std::int32_t page) {
    const QString file = fncTargetFile(page);
    if (bytFileOption == 0) {
        if (!fncKeepExisting(file))
            ImageBox1->call(&ImageBox::SaveToFile, file);
        return;
    }
    // One multi-page file per acquisition, made by its first page.
    if (page <= 1)
        blnSkipAcquisition_ = fncKeepExisting(file);
    if (blnSkipAcquisition_)
        return;
    // Pure black and white pages get Group 4 compression. It is set before the page is written or
    // inserted so that it applies to this page.
    if (ImageBox1->get<imagebox::TxColorFormat>(&ImageBox::Get_ColorFormat) == imagebox::cfMonoBW)
        ImageBox1->call(&ImageBox::Set_Compression, imagebox::cmGroup4);
    // The first page creates the file and later ones are added to it: three pages for "doc.pdf"
    // mean one SaveToFile and then two InsertPDF calls. The test for ".pdf" can be case-sensitive
    // because fncTargetFile lower-cases the extension.
    if (page <= 1)
        ImageBox1->call(&ImageBox::SaveToFile, file);
    else if (file.endsWith(QLatin1String(".pdf")))
        ImageBox1->call(&ImageBox::InsertPDF, file, QString(), 0);
    else
        ImageBox1->call(&ImageBox::InsertTIF, file, QString(), 0);
}

void frmTwain::ImageBox1_OnAcquire() {
    std::int32_t line = 0;
    // Declared outside the try block so that the handler below can tell whether a basket file was
    // begun.
    QString pageFile;
    try {
        line = 10;
        repaint();
        const std::int32_t page = fncPageNumber();
        line = 20;
        if (bytDestination == 0) {
            pageFile =
                modSaveOpenImageList::fncCreatePageFile(QString(), page, *frmMainBaskets().lvPages);
            // The file has to be written before subAddItemToBasket, which loads it back from disk
            // into the main window's preview.
            ImageBox1->call(&ImageBox::SaveToFile, pageFile);
            subAddItemToBasket(pageFile);
        } else {
            line = 30;
            subSavePageToDisk(page);
        }
        line = 40;
        // Set after the page is stored, so a page that failed does not show its size here.
        lblSize->setText(QStringLiteral("%1 X %2")
                             .arg(ImageBox1->get<std::int32_t>(&ImageBox::Get_ImageWidth))
                             .arg(ImageBox1->get<std::int32_t>(&ImageBox::Get_ImageHeight)));
    } catch (...) {
        // Removes a page file that has no row in the basket, so a failed write leaves no stray
        // file behind. A file that is already listed stays, because its row refers to it. The disk
        // path leaves pageFile empty and skips this.
        if (!pageFile.isEmpty() && !frmMainBaskets().lvPages->listItems().find(pageFile))
            QFile::remove(pageFile);
        ToolErrors::subReportWriteError(line, "FrmTwain.ImageBox1_OnAcquire");
    }
}

// Handles its own errors, so a failure in here is reported once and does not reach the cleanup in
// ImageBox1_OnAcquire.
void frmTwain::subAddItemToBasket(const QString& file) {
    MainWindowBaskets& main = frmMainBaskets();
    std::int32_t line = 0;
    try {
        line = 10;
        main.ibMain->Clear();
        main.ibMain->LoadFromFile(file);
        if (!frmCapture::fncAddPreviewRow(file, line))
            return;
        line = 60;
        // The callback is optional and may not be set, hence the test before the call.
        if (main.subResize)
            main.subResize();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, "FrmTwain.subAddItemToBasket");
    }
}

// Stores the choices even if nothing was acquired; closing then ends the exec call in subShow.
void frmTwain::cmdExit_Click() {
    subSaveSettings();
    close();
}

}  // namespace pixmoor
