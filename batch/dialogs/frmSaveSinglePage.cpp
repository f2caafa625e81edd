/*
 * Lets the user set up a batch save and records the choices in the global gSaveSingle. The
 * constructor builds the widgets, loads them from the record and only then connects the signals.
 * The kFormats table drives the form: the chosen row decides which panel, colour depths and
 * metadata rows appear and where the depth is stored. Panel options, texts and check boxes are
 * stored in cmdStarConversion_Click, which ends by setting gSaveSingle.save; naming and
 * destination options and the fixed depths of some formats are written when chosen. Exit, Escape
 * and the close button pass through cmdCancel_Click, which clears that flag.
 */
#include "batch/dialogs/frmSaveSinglePage.h"

#include "batch/dialogs/NumberField.h"
#include "batch/output/modSaveBatch.h"
#include "core/dialogs/DialogBanner.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modGenericFunctions.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/KeyPress.h"
#include "platform/vb/MsgBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>

namespace pixmoor {

// The position in this array is the colour-depth code that kFormats names, that the list entries
// carry as data and that goes into the record, so code 2 is "256 Grayscale". Reordering would
// change the meaning of depths already stored.
const std::array<const char*, 7> frmSaveSinglePage::kColorDepths = {
    "24 bit (true color)", "256 Colors",    "256 Grayscale", "16 Colors",
    "16 Grayscale",        "Monochrome",    "Monochrome B/W"};

namespace {

tFormatSetting& setting() {
    return gSaveSingle.tSetting;
}

// Where the colour depth of a format is stored at Save.
using DepthStore = void (*)(tFormatSetting&, int code);
// A lambda without captures converts to a plain function pointer, which lets the table below stay
// constexpr. Each of these formats keeps its depth in its own member of the record, so one
// function per format is needed.
constexpr DepthStore kBmpDepth = [](tFormatSetting& s, int c) { s.BMP.iColorDepth = c; };
constexpr DepthStore kGifDepth = [](tFormatSetting& s, int c) { s.GIFF.iColorDepth = c; };
constexpr DepthStore kJpgDepth = [](tFormatSetting& s, int c) { s.JPG.iColorDepth = c; };
constexpr DepthStore kPngDepth = [](tFormatSetting& s, int c) { s.PNG.iColorDepth = c; };
constexpr DepthStore kTiffDepth = [](tFormatSetting& s, int c) {
    s.Tiff.iColorDepth = std::int16_t(c);
};
constexpr DepthStore kPcxDepth = [](tFormatSetting& s, int c) { s.PCX.iColorDepth = c; };
constexpr DepthStore kPdfDepth = [](tFormatSetting& s, int c) { s.PDF.iColorDepth = c; };
constexpr DepthStore kTgaDepth = [](tFormatSetting& s, int c) { s.TGA.iColorDepth = c; };
constexpr DepthStore kPnmDepth = [](tFormatSetting& s, int c) { s.PNM.iColorDepth = c; };
constexpr DepthStore kSgiDepth = [](tFormatSetting& s, int c) { s.SGI.iColorDepth = c; };

using Panel = QFrame* FormatOptionPanels::*;

// One entry of the format list; its position is the output format index iFileFormat.
struct FormatEntry {
    const char* caption;
    int firstDepth;  // codes offered in the colour-depth list; -1: no colour-depth area
    int lastDepth;
    // A pointer to member, since the table is shared while the panel belongs to one dialog;
    // cboFormat_Click resolves it with this->*.
    Panel panel;       // the option panel shown, or none
    bool iptc;         // metadata rows shown
    bool exif;
    DepthStore store;  // where the colour depth goes at Save, or nowhere
    int fixedDepth;    // the depth stored for the format itself (-1: the list's choice)
    // Needs a store and a fixed depth: cboFormat_Click calls store without testing it when this is
    // set.
    bool atOnce;       // the fixed depth is also written when the format is chosen
};

// The order is part of the stored data: iFileFormat is a position here, so a row put in the middle
// would shift the meaning of those after it. GIF offers codes 1 to 6 and so lacks true color, TGA
// offers 0 to 2. The two JPG rows share one panel and one depth member and differ in the fixed
// depth, 0 or 2; PBM, PGM and PPM share theirs in the same way with 6, 2 and 0.
constexpr FormatEntry kFormats[] = {
    {"Bitmap BMP", 0, 6, nullptr, false, false, kBmpDepth, -1, false},
    {"CompuServe GIF", 1, 6, &FormatOptionPanels::picFrameGIF, false, false, kGifDepth, -1, false},
    {"JPEG Group JPG 24", -1, -1, &FormatOptionPanels::picFrameJPG, true, true, kJpgDepth, 0, true},
    {"JPEG Group JPG 8 (Grayscale)", -1, -1, &FormatOptionPanels::picFrameJPG, true, true,
     kJpgDepth, 2, true},
    {"JPEG2000 JP2", -1, -1, &FormatOptionPanels::picFrameJPG2000, false, false, nullptr, -1,
     false},
    {"JPEG2000 JPC", -1, -1, &FormatOptionPanels::picFrameJPG2000, false, false, nullptr, -1,
     false},
    {"Portable Network PNG 24", -1, -1, nullptr, false, false, kPngDepth, 0, true},
    {"Portable Network PNG 8", -1, -1, &FormatOptionPanels::picFramePNG, false, false, kPngDepth,
     1, true},
    {"Tag Image File TIFF", 0, 6, &FormatOptionPanels::picFrameTiff, true, true, kTiffDepth, -1,
     false},
    {"Paintbrush PCX", 0, 6, nullptr, false, false, kPcxDepth, -1, false},
    {"Photoshop PSD", -1, -1, nullptr, true, false, nullptr, -1, false},
    {"Portable Document PDF", 0, 6, nullptr, false, false, kPdfDepth, -1, false},
    {"Icons ICO", -1, -1, &FormatOptionPanels::picFrameICO, false, false, nullptr, -1, false},
    {"Targa TGA", 0, 2, nullptr, false, false, kTgaDepth, -1, false},
    {"Portable Bitmap PBM", -1, -1, &FormatOptionPanels::picFramePNM, false, false, kPnmDepth, 6,
     false},
    {"Portable Graymap PGM", -1, -1, &FormatOptionPanels::picFramePNM, false, false, kPnmDepth, 2,
     false},
    {"Portable Pixmap PPM", -1, -1, &FormatOptionPanels::picFramePNM, false, false, kPnmDepth, 0,
     false},
    {"Silicon Graphics SGI", 0, 6, nullptr, false, false, kSgiDepth, -1, false},
    {"X Pixmap XPM", -1, -1, nullptr, false, false, nullptr, -1, false},
    {"Wireless Bitmap WBM", -1, -1, nullptr, false, false, nullptr, -1, false},
};
constexpr int kFormatCount = int(std::size(kFormats));

std::uint8_t flag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// A read-only path box on the scroll-bar colour.
QLineEdit* newReadOnlyPath(QWidget* parent) {
    auto* text = new QLineEdit(parent);
    text->setReadOnly(true);
    QPalette pal = text->palette();
    pal.setColor(QPalette::Base, ui::translateOleColor(std::int32_t(0x80000000u)));
    text->setPalette(pal);
    return text;
}

}  // namespace

// A basket count below 1 is raised to 1, so the counter check in cmdStarConversion_Click reckons
// with at least one image.
frmSaveSinglePage::frmSaveSinglePage(QWidget* owner, int basketCount)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      NamingPanels(modSaveBatch::fncNamingFields(gSaveSingle)),
      basketCount_(std::max(1, basketCount)) {
    setWindowTitle("Output images in batch");
    setFont(QFont("Tahoma", 8));
    setFixedSize(634, 544);  // 9510 x 8160 twips
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(4);
    const DialogBanner::Banner banner = DialogBanner::fncAddBanner(
        layout, this, "Image Formats Converter",
        "Convert & process files to different image formats in batch");
    lblTitle = banner.title;
    lblCaption = banner.caption;
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(4);
    body->addWidget(buildFormatGroup());
    body->addWidget(buildNamingGroup(this, "tif"));
    body->addWidget(buildDestinationGroup(this));
    body->addWidget(buildMetadataGroup());
    layout->addLayout(body);
    layout->addStretch();
    DialogBanner::subAddLinePair(layout, this);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    chkProcessEditingList = new QCheckBox("Process task basket", this);
    chkOverwrite = new QCheckBox("Overwrite existing files", this);
    cmdCancel = new QPushButton("E&xit", this);
    cmdStarConversion = new QPushButton("Save", this);
    cmdStarConversion->setDefault(true);
    bottom->addWidget(chkProcessEditingList);
    bottom->addWidget(chkOverwrite);
    bottom->addStretch();
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdStarConversion);
    layout->addLayout(bottom);

    // Loading comes before connecting, so it raises none of the handlers connected below. subSetup
    // therefore calls the ones it needs by hand.
    subSetup();
    wireEvents();
}

QWidget* frmSaveSinglePage::buildFormatGroup() {
    auto* group = new QGroupBox("File format", this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(5);
    cboFormat = new QComboBox(group);
    cboFormat->setMinimumWidth(200);
    picColorDepth = new QWidget(group);
    auto* depth = new QHBoxLayout(picColorDepth);
    depth->setContentsMargins(0, 0, 0, 0);
    cboColorFormat = new QComboBox(picColorDepth);
    cboColorFormat->setMinimumWidth(140);
    depth->addWidget(new QLabel("Color Depth", picColorDepth));
    depth->addWidget(cboColorFormat);
    grid->addWidget(new QLabel("Select a format", group), 0, 0);
    grid->addWidget(cboFormat, 0, 1);
    grid->addWidget(picColorDepth, 0, 3);
    grid->setColumnStretch(2, 1);
    // The place of the option panels, one at a time.
    auto* place = new QWidget(group);
    // A fixed size keeps the rows below in place when the panel changes or, as for BMP, no panel
    // is shown.
    place->setFixedSize(540, 49);  // 8100 x 735 twips
    grid->addWidget(place, 1, 0, 1, 4, Qt::AlignLeft);
    buildPanels(place, Host::BatchDialog, QRect(0, 0, 540, 49), &setting().Ico,
                &setting().JPG.iJPGQuality, &setting().JPG2000.iJPG2000Quality);
    return group;
}

QWidget* frmSaveSinglePage::buildMetadataGroup() {
    auto* group = new QGroupBox("Import Metadata EXIF/IPTC to all output files ", this);
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(8, 4, 8, 4);
    rows->setSpacing(2);
    auto row = [group, rows](QWidget*& area, QCheckBox*& check, QLineEdit*& path,
                             QPushButton*& browse, const QString& caption) {
        area = new QWidget(group);
        auto* line = new QHBoxLayout(area);
        line->setContentsMargins(0, 0, 0, 0);
        check = new QCheckBox(caption, area);
        check->setMinimumWidth(190);
        path = newReadOnlyPath(area);
        browse = new QPushButton("Browse", area);
        line->addWidget(check);
        line->addWidget(path, 1);
        line->addWidget(browse);
        // A hidden row keeps its place, as do its text box and button.
        for (QWidget* keep : {area, static_cast<QWidget*>(path), static_cast<QWidget*>(browse)}) {
            QSizePolicy policy = keep->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            keep->setSizePolicy(policy);
        }
        rows->addWidget(area);
    };
    row(picIPTC, chkImportIPTC, txtImportIPTC, cmdImportIPTC, "Import a .FFO (IPTC file info)");
    row(picEXIF, chkImportEXIF, txtImportEXIF, cmdImportEXIF, "Import a .XIFF (EXIF file info)");
    return group;
}

void frmSaveSinglePage::subSetup() {
    tFormatSetting& s = setting();
    for (QFrame* panel : panels())
        panel->hide();
    loadPanels(s);
    for (const FormatEntry& entry : kFormats)
        cboFormat->addItem(entry.caption);
    selectPosition(cboFormat, gSaveSingle.iFileFormat);
    // Called by hand because the signal is not connected yet. With JPG 8 stored, opening the
    // dialog thus shows the JPG panel and writes depth 2 into the record.
    cboFormat_Click();

    subLoadNaming();

    loadCheck(chkOverwrite, gSaveSingle.Overwrite);
    loadCheck(chkProcessEditingList, gSaveSingle.ProcessEditingList);
    loadCheck(chkImportEXIF, gSaveSingle.ImportEXIF);
    loadCheck(chkImportIPTC, gSaveSingle.ImportIPTC);
    // Also by hand, so that the path box and its Browse button start hidden when the stored flag
    // is 0.
    chkImportEXIF_Click();
    chkImportIPTC_Click();
    txtImportEXIF->setText(gSaveSingle.EXIFFile);
    txtImportIPTC->setText(gSaveSingle.IPTCFile);
}

void frmSaveSinglePage::wireEvents() {
    using F = frmSaveSinglePage;
    connect(cboFormat, &QComboBox::currentIndexChanged, this, &F::cboFormat_Click);
    connect(cboICOSize, &QComboBox::currentIndexChanged, this, &F::cboICOSize_Click);
    wireNamingEvents(this);
    connect(chkImportIPTC, &QCheckBox::toggled, this, &F::chkImportIPTC_Click);
    connect(chkImportEXIF, &QCheckBox::toggled, this, &F::chkImportEXIF_Click);
    connect(cmdImportIPTC, &QPushButton::clicked, this, &F::cmdImportIPTC_Click);
    connect(cmdImportEXIF, &QPushButton::clicked, this, &F::cmdImportEXIF_Click);
    connect(cmdStarConversion, &QPushButton::clicked, this, &F::cmdStarConversion_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &F::cmdCancel_Click);
}

void frmSaveSinglePage::cboFormat_Click() {
    const int position = cboFormat->currentIndex();
    // No selection gives -1, which would index before the table.
    if (position < 0 || position >= kFormatCount)
        return;
    const FormatEntry& entry = kFormats[position];
    // All panels go first, then at most one comes back, so the panel of the previous format cannot
    // remain beside the new one.
    for (QFrame* panel : panels())
        panel->hide();
    picIPTC->hide();
    picEXIF->hide();
    picColorDepth->setVisible(entry.firstDepth >= 0);
    if (entry.firstDepth >= 0) {
        std::array<bool, 7> codes{};
        for (int code = entry.firstDepth; code <= entry.lastDepth; ++code)
            codes[std::size_t(code)] = true;
        subFillColorDepthList(codes);
        cboColorFormat->setCurrentIndex(0);
    }
    if (entry.panel)
        (this->*entry.panel)->show();
    picIPTC->setVisible(entry.iptc);
    picEXIF->setVisible(entry.exif);
    // Both JPG rows write the same member, so switching from JPG 24 to JPG 8 changes it from 0 to
    // 2 here, before Save. Exit does not take this back, since it only clears the save flag.
    if (entry.atOnce)
        entry.store(setting(), entry.fixedDepth);
}

// The code travels as item data because row and code differ when leading codes are left out: row 0
// of the GIF list is code 1.
void frmSaveSinglePage::subFillColorDepthList(const std::array<bool, 7>& codes) {
    cboColorFormat->clear();
    for (int code = 0; code < 7; ++code)
        if (codes[std::size_t(code)])
            cboColorFormat->addItem(kColorDepths[std::size_t(code)], code);
}

// The fixed depth wins over the list, which may still hold the entries of an earlier format while
// it is hidden. For GIF with "16 Colors" chosen, the row is 2 and the stored code is 3. Formats
// without a store, such as ICO or PSD, leave the depths in the record as they are.
void frmSaveSinglePage::subStoreColorDepth() {
    const int position = cboFormat->currentIndex();
    if (position < 0 || position >= kFormatCount || !kFormats[position].store)
        return;
    const FormatEntry& entry = kFormats[position];
    if (entry.fixedDepth >= 0)
        entry.store(setting(), entry.fixedDepth);
    else if (cboColorFormat->currentIndex() >= 0)
        entry.store(setting(), cboColorFormat->currentData().toInt());
}

void frmSaveSinglePage::cboICOSize_Click() {
    subIcoSizeChoice(cboICOSize->currentIndex());
}

// Hiding only affects the view: the path text stays, and Save stores it along with the flag even
// when the box is unchecked.
void frmSaveSinglePage::chkImportIPTC_Click() {
    txtImportIPTC->setVisible(chkImportIPTC->isChecked());
    cmdImportIPTC->setVisible(chkImportIPTC->isChecked());
}

void frmSaveSinglePage::chkImportEXIF_Click() {
    txtImportEXIF->setVisible(chkImportEXIF->isChecked());
    cmdImportEXIF->setVisible(chkImportEXIF->isChecked());
}

namespace {

// Asks for a side file with the Open dialog; its path, or "" when cancelled.
QString chooseSideFile(const QString& title, const QString& filter) {
    // The dialog module works through globals: title, filter and flags go in, and the file name
    // comes back the same way. The name is cleared first so that one left by an earlier dialog is
    // not taken for a new choice.
    modCommonDialog::gstrDialogTitle = title;
    modCommonDialog::gstrDialogFileName.clear();
    modCommonDialog::gstrDialogFilter = filter;
    modCommonDialog::glngDialogFlags = modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
    modCommonDialog::subShowOpen();
    return modCommonDialog::gstrDialogFileName;
}

}  // namespace

void frmSaveSinglePage::cmdImportIPTC_Click() {
    const QString path = chooseSideFile("Open IPTC .ffo file", "IPTC file (*.ffo)|*.ffo");
    // Cancel gives an empty path and keeps the one already shown.
    if (!path.isEmpty())
        txtImportIPTC->setText(path);
}

void frmSaveSinglePage::cmdImportEXIF_Click() {
    const QString path = chooseSideFile("Open EXIF .xiff file", "EXIF file (*.xiff)|*.xiff");
    if (!path.isEmpty())
        txtImportEXIF->setText(path);
}

// Stores the panel options whatever format is chosen, so settings made for one format survive a
// save in another. The colour depths are not part of it; subStoreColorDepth follows for the chosen
// format alone.
void frmSaveSinglePage::subStorePanelOptions() {
    tFormatSetting& s = setting();
    s.GIFF.bCompression = std::uint8_t(checkedIndex(optGIFCompression));
    s.GIFF.blnTransparent = flag(chkGIFTransparent);
    s.GIFF.lngTransparentColor = cmdGIFTransparentColor->BackColor();
    s.PNG.bTransparent = flag(chkPNGTransparent);
    s.PNG.lngTransparentColor = cmdPNGtransprentColor->BackColor();
    s.JPG2000.bCompression = std::uint8_t(checkedIndex(optJPG2000Compression));
    s.JPG2000.iJPG2000Quality = std::int16_t(sldJPEG2000Compression->value());
    s.JPG.iJPGQuality = std::int16_t(sldJPGQuality->value());
    s.JPG.bEncoding = std::uint8_t(checkedIndex(optJPGEncoding));
    s.PNM.bType = std::uint8_t(checkedIndex(optPNMFormat));
    s.Ico.iSize = std::int16_t(cboICOSize->currentIndex());
    s.Ico.iColorDepth = std::int16_t(cboICOColorDepth->currentIndex());
    // Stored within the icon sizes the writer can make, also when Enter saved a typed text.
    s.Ico.iCustomWidth = modGenericFunctions::fncClampedValue(txtICOWidth->text(), 10, 255);
    // 300 is stored as 255 and 4 as 10, whatever the box still shows.
    s.Ico.iCustomHeight = modGenericFunctions::fncClampedValue(txtICOHeight->text(), 10, 255);
    s.Ico.bResizeFit = flag(chkICOResizeFit);
    s.Ico.bResample = flag(chkICOResample);
    s.Tiff.iCompression = std::int16_t(cboTIFFCompression->currentIndex());
}

void frmSaveSinglePage::cmdStarConversion_Click() {
    subStorePanelOptions();
    subStoreColorDepth();
    gSaveSingle.iFileFormat = std::int16_t(cboFormat->currentIndex());
    subStoreNaming();
    gSaveSingle.Overwrite = flag(chkOverwrite);
    // The counter is checked against the whole basket, because it takes one value per image:
    // starting at 10 with three images it ends at 12. A problem keeps the dialog open for
    // correction. What was stored above stays in the record, while the folder text, the metadata
    // settings and the save flag are left as they were.
    if (const QString problem = fncCounterProblem(cboRenameGeneric->currentText(), basketCount_);
        !problem.isEmpty()) {
        vb::MsgBox(problem, vb::vbOKOnly | vb::vbInformation);
        return;
    }
    subStoreDestinationFolder();
    gSaveSingle.EXIFFile = txtImportEXIF->text();
    gSaveSingle.IPTCFile = txtImportIPTC->text();
    gSaveSingle.ImportEXIF = flag(chkImportEXIF);
    gSaveSingle.ImportIPTC = flag(chkImportIPTC);
    gSaveSingle.ProcessEditingList = flag(chkProcessEditingList);
    gSaveSingle.save = true;  // only now: a stopped Save never runs the batch
    accept();
}

void frmSaveSinglePage::cmdCancel_Click() {
    gSaveSingle.save = false;
    // Uses done() and not reject(): reject() is overridden below to call this method, so the two
    // would call each other without end.
    done(QDialog::Rejected);
}

// QDialog sends Escape and the close button through reject(), so both clear the save flag just as
// Exit does.
void frmSaveSinglePage::reject() {
    cmdCancel_Click();
}

}  // namespace pixmoor
