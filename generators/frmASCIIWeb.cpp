/*
 * Runs the dialog that turns pictures into HTML pages of coloured characters, either for the
 * previewed picture or for each row of the basket, as bSaveMode says. The constructor builds and
 * connects the controls, and Form_Load then fills them from gASCIIhtml. cmdGenerate_Click checks
 * the grid size, writes the controls back to gASCIIhtml and hands over to subGenerateBatch or
 * subGenerateSingle. Both put together a caption and an output path and call subGenerate for the
 * page. PicLoad holds the picture from which the width is derived while the ratio is kept.
 */
#include "generators/frmASCIIWeb.h"

#include "core/dialogs/modBrowseForFolder.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/errors/modWWW.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modFontsCombo.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modSpecialFolders.h"
#include "platform/app/AppInfo.h"
#include "platform/app/ProgramFolder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/MsgBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pixmoor {

// Holds the function that loads a basket row into ibTemp. It starts without a target, so
// subLoadSettings and subGenerateBatch test it before they call it; without it the batch passes
// over its rows.
frmASCIIWeb::LoadFilesSlot frmASCIIWeb::fncGeneric_LoadFiles;

namespace {

// The output folder the batch mode proposes: the last one used, or the user's documents folder
// while none is stored or the stored one is the program's own folder (the first-run value of
// earlier versions), which is no place for the user's pages.
QString fncProposedFolder(const QString& stored) {
    // The slash is removed only for the comparison, which is made between QDir objects rather than
    // plain texts. A stored folder that is accepted goes back exactly as it was stored.
    const QString folder = modFileSystem::fncRemoveTrailingSlash(stored);
    if (!folder.isEmpty() && QDir(folder) != QDir(app::programFolder()))
        return stored;
    return modFileSystem::fncRemoveTrailingSlash(
        modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_PERSONAL));
}

// fncPageCaption recognises these two entries by their text in lower case, so a changed wording
// here has to be changed there as well.
const QStringList kAsciiCaptionEntries = {"[file name]", "[Width x Height]"};
// The settings store the position in this list and not the text, so a new order would give stored
// values another meaning. The same holds for the line heights, character modes and font sizes
// below.
const QStringList kAsciiAlignmentEntries = {"Center", "Left", "Right"};
const QStringList kAsciiLineHeightEntries = {"Auto Line Height", "CSS - 1 Pixel", "CSS - 1 Point",
                                             "CSS - 10",         "CSS - 20",      "CSS - 30"};
const QStringList kAsciiCharModeEntries = {"Custom Text",
                                           "Random Letters(All)",
                                           "Random Letters(LowerCace)",
                                           "Random Letters(UpperCase)",
                                           "Random Numbers",
                                           "Binary Numbers",
                                           "Hex Numbers"};
const QStringList kAsciiFontSizeEntries = {
    "1", "2", "3", "4", "CSS - 60", "CSS - 50", "CSS - 40", "CSS - 30", "CSS - 20", "CSS - 10"};
// The order is that of OptColour and of the stored iColor. buildColorStyle reads one caption for
// each radio button, so the array may not be shorter than OptColour.
const char* const kAsciiColourCaptions[] = {"Original Colours", "Red", "Green", "Blue",
                                            "Greyscale"};

// The settings keep switches as 1 or 0, and subLoadSettings counts only 1 as on.
std::uint8_t asciiFlag(const QAbstractButton* button) {
    return button->isChecked() ? 1 : 0;
}

// Fills a drop-down list and selects the stored index (the first entry for one outside the
// list).
void asciiFillList(QComboBox* list, const QStringList& entries, int index) {
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(index >= 0 && index < entries.size() ? index : 0);
}

QString asciiTitle() {
    return QString::fromUtf8(app::kTitle);
}

}  // namespace

// The controls have to exist before wireEvents connects them. Settings are not loaded here,
// because bSaveMode is set only after construction and Form_Load depends on it. The baskets are
// kept by reference and must outlive the dialog.
frmASCIIWeb::frmASCIIWeb(QWidget* owner, MainWindowBaskets& main)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main_(main) {
    setWindowTitle("HTML ASCII");
    setModal(true);
    buildForm();
    wireEvents();
}

frmASCIIWeb::~frmASCIIWeb() = default;

// bSaveMode must be set before Form_Load, which chooses the picture and the proposed folder by it.
// exec blocks until the dialog closes, so the form can live on the stack.
void frmASCIIWeb::subShow(QWidget* owner, std::uint8_t saveMode) {
    frmASCIIWeb form(owner);
    form.bSaveMode = saveMode;
    form.Form_Load();
    form.exec();
}

void frmASCIIWeb::buildForm() {
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QWidget(this);
    banner->setAutoFillBackground(true);
    banner->setBackgroundRole(QPalette::Base);
    auto* bannerText = new QVBoxLayout(banner);
    auto* title = new QLabel("ASCII HTML Art", banner);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    bannerText->addWidget(title);
    bannerText->addWidget(
        new QLabel("Create artistic ASCII representation of your photo in HTML ", banner));
    layout->addWidget(banner);
    auto* explanation = new QLabel(
        "ASCII art draws a picture with text characters. The page shows your photo as lines of "
        "characters, each coloured in full RGB with the colour of the picture beneath it.",
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildAppearance());
    auto* right = new QVBoxLayout;
    right->addWidget(buildColorStyle());
    right->addWidget(buildFont());
    right->addWidget(buildOutput());
    columns->addLayout(right);
    layout->addLayout(columns);

    auto* bottom = new QHBoxLayout;
    chkProcessTaskBasket = new QCheckBox("Process task basket", this);
    chkShow = new QCheckBox("Launch when done", this);
    pb = new ui::ProgressBar(this);
    pb->hide();
    cmdStop = new QPushButton("Stop", this);
    cmdStop->setEnabled(false);
    cmdCancel = new QPushButton("Exit", this);
    cmdGenerate = new QPushButton("Generate", this);
    cmdGenerate->setDefault(true);
    bottom->addWidget(chkProcessTaskBasket);
    bottom->addWidget(chkShow);
    bottom->addWidget(pb, 1);
    bottom->addWidget(cmdStop);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdGenerate);
    layout->addLayout(bottom);

    // Outside the layout and never shown: the picture the page is drawn from.
    PicLoad = new ui::PictureBox(this);
    PicLoad->setAutoSize(true);
    PicLoad->hide();
}

QWidget* frmASCIIWeb::buildAppearance() {
    auto* group = new QGroupBox("Appearance", this);
    auto* grid = new QGridLayout(group);
    cmbCaption = new QComboBox(group);
    // An own caption can be typed. With NoInsert, pressing Enter does not add it to the list, and
    // readers use the current text instead of the index.
    cmbCaption->setEditable(true);
    cmbCaption->setInsertPolicy(QComboBox::NoInsert);
    cmdBgColor = new ui::CommandButton(group);
    htmlAlignment = new QComboBox(group);
    // These start values are replaced by the stored size only while Maintain Ratio is off. With it
    // on, the height starts at 60 and the width is derived from it.
    TxtX = new QLineEdit("150", group);
    TxtY = new QLineEdit("60", group);
    chkAutoWidth = new QCheckBox("Maintain Ratio", group);
    chkAutoWidth->setToolTip("Auto width");
    CmbCharStyle = new QComboBox(group);
    TxtRepeat = new QPlainTextEdit(group);
    TxtRepeat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* resolution = new QHBoxLayout;
    resolution->addWidget(TxtX);
    resolution->addWidget(new QLabel("X", group));
    resolution->addWidget(TxtY);
    grid->addWidget(new QLabel("Page caption:", group), 0, 0);
    grid->addWidget(cmbCaption, 0, 1);
    grid->addWidget(new QLabel("BackColor:", group), 1, 0);
    grid->addWidget(cmdBgColor, 1, 1);
    grid->addWidget(new QLabel("Alignment:", group), 2, 0);
    grid->addWidget(htmlAlignment, 2, 1);
    grid->addWidget(new QLabel("Resolution:", group), 3, 0);
    grid->addLayout(resolution, 3, 1);
    grid->addWidget(chkAutoWidth, 4, 1);
    grid->addWidget(new QLabel("Char Mode:", group), 5, 0);
    grid->addWidget(CmbCharStyle, 5, 1);
    grid->addWidget(new QLabel("Custom text:", group), 6, 0, Qt::AlignTop);
    grid->addWidget(TxtRepeat, 6, 1);
    return group;
}

QWidget* frmASCIIWeb::buildColorStyle() {
    auto* group = new QGroupBox("Color Style", this);
    auto* grid = new QGridLayout(group);
    auto* options = new QButtonGroup(group);
    // The loop index is at once the button's id, its caption's position, its grid row and the
    // value OptColour_Click receives.
    for (int i = 0; i < int(OptColour.size()); ++i) {
        OptColour[i] = new QRadioButton(kAsciiColourCaptions[i], group);
        options->addButton(OptColour[i], i);
        grid->addWidget(OptColour[i], i, 0);
    }
    // Grid rows 1 to 3 put each check box beside the radio button of the same colour.
    ChkRed = new QCheckBox("Use Red", group);
    ChkGreen = new QCheckBox("Use Green", group);
    ChkBlue = new QCheckBox("Use Blue", group);
    grid->addWidget(ChkRed, 1, 1);
    grid->addWidget(ChkGreen, 2, 1);
    grid->addWidget(ChkBlue, 3, 1);
    return group;
}

QWidget* frmASCIIWeb::buildFont() {
    auto* group = new QGroupBox("Font", this);
    auto* grid = new QGridLayout(group);
    cboFonts = new QComboBox(group);
    cboFonts->setEditable(true);
    cboFonts->setInsertPolicy(QComboBox::NoInsert);
    const auto toggle = [group](const char* caption) {
        auto* button = new QPushButton(caption, group);
        button->setCheckable(true);
        button->setFixedWidth(28);
        return button;
    };
    fItalic = toggle("I");
    fBold = toggle("B");
    fUnderline = toggle("U");
    fSize = new QComboBox(group);
    lineHeight = new QComboBox(group);
    auto* styles = new QHBoxLayout;
    styles->addWidget(fItalic);
    styles->addWidget(fBold);
    styles->addWidget(fUnderline);
    styles->addStretch();
    grid->addWidget(new QLabel("Family", group), 0, 0);
    grid->addWidget(cboFonts, 0, 1);
    grid->addLayout(styles, 1, 1);
    grid->addWidget(new QLabel("Size:", group), 2, 0);
    grid->addWidget(fSize, 2, 1);
    grid->addWidget(new QLabel("Line Height:", group), 3, 0);
    grid->addWidget(lineHeight, 3, 1);
    return group;
}

QWidget* frmASCIIWeb::buildOutput() {
    auto* group = new QGroupBox("Select Output", this);
    auto* row = new QHBoxLayout(group);
    txtBrowse = new QLineEdit(group);
    // The path can't be typed; it comes from the proposed folder or from cmdBrowse_Click, which
    // also sees to the ending of a file name.
    txtBrowse->setReadOnly(true);
    cmdBrowse = new QPushButton("Browse", group);
    row->addWidget(txtBrowse, 1);
    row->addWidget(cmdBrowse);
    return group;
}

// The connections are made before the settings are loaded, so values set by subLoadSettings
// already run the handlers for the ratio, the character mode and the height.
void frmASCIIWeb::wireEvents() {
    connect(cmdGenerate, &QPushButton::clicked, this, &frmASCIIWeb::cmdGenerate_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmASCIIWeb::cmdBrowse_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmASCIIWeb::cmdStop_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmASCIIWeb::cmdCancel_Click);
    connect(cmdBgColor, &QPushButton::clicked, this, &frmASCIIWeb::cmdBgColor_Click);
    connect(chkAutoWidth, &QCheckBox::toggled, this, &frmASCIIWeb::chkAutoWidth_Click);
    connect(CmbCharStyle, &QComboBox::currentIndexChanged, this, &frmASCIIWeb::CmbCharStyle_Click);
    // clicked reports the user's clicks but not setChecked, which is why subLoadSettings sets
    // intColorStyle_ itself.
    for (int i = 0; i < int(OptColour.size()); ++i)
        connect(OptColour[i], &QRadioButton::clicked, this, [this, i] { OptColour_Click(i); });
    connect(TxtY, &QLineEdit::textChanged, this, &frmASCIIWeb::TxtY_Change);
    // Both number fields filter their keys and report focus through eventFilter, since QLineEdit
    // has no signal for gaining focus.
    for (QLineEdit* number : {TxtX, TxtY}) {
        ui::onKeyPress(number, [](std::int16_t& keyAscii) {
            modGenericFunctions::subNumericKeyFilter(keyAscii, -1);
        });
        number->installEventFilter(this);
    }
}

bool frmASCIIWeb::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == TxtX)
            TxtX_GotFocus();
        else if (watched == TxtY)
            TxtY_GotFocus();
    }
    // The event is passed on to the base class and not swallowed, so the field still handles its
    // focus as usual.
    return QDialog::eventFilter(watched, event);
}

void frmASCIIWeb::Form_Load() {
    subLoadSettings();
}

// Fills the controls from gASCIIhtml. The picture comes first, because switching on the ratio and
// the last call to TxtY_Change both need its proportions. When no picture can be had, PicLoad
// stays empty and the width is not derived.
void frmASCIIWeb::subLoadSettings() {
    const tASCIIhtml& s = gASCIIhtml;
    // 1. The picture: the first basket image, or the preview's.
    PicLoad->setPicture(nullptr);
    if (bSaveMode == 1) {
        if (main_.lvPages && main_.lvPages->listItems().Count() > 0 && main_.ibTemp &&
            fncGeneric_LoadFiles) {
            // The loader gets a local copy, so it can't change the stored setting through its
            // argument.
            std::uint8_t process = s.bProcessTaskBasket;
            if (fncGeneric_LoadFiles(main_.lvPages->listItems().Item(1)->Tag(), process))
                PicLoad->setPicture(main_.ibTemp->Picture());
        }
    } else if (main_.ibMain && main_.ibMain->ImageLoaded()) {
        PicLoad->setPicture(main_.ibMain->Picture());
    }
    // 2. to 8. The lists and the appearance.
    modFontsCombo::fncFillFontsCombo(cboFonts, false);
    // The caption is set after the entries, because adding entries to an empty list selects the
    // first one and would overwrite the text.
    cmbCaption->clear();
    cmbCaption->addItems(kAsciiCaptionEntries);
    cmbCaption->setEditText(s.strPageCaption);
    asciiFillList(htmlAlignment, kAsciiAlignmentEntries, s.iAlignment);
    asciiFillList(lineHeight, kAsciiLineHeightEntries, s.iLineHeight);
    asciiFillList(CmbCharStyle, kAsciiCharModeEntries, s.icharMode);
    CmbCharStyle_Click();
    asciiFillList(fSize, kAsciiFontSizeEntries, s.iFontSize);
    cboFonts->setEditText(s.strFontName);
    fItalic->setChecked(s.bFontItalic == 1);
    fBold->setChecked(s.bFontBold == 1);
    fUnderline->setChecked(s.bFontUnderline == 1);
    cmdBgColor->setBackColor(s.bgColor);
    // 9. and 10. The grid: derived from the height while Maintain Ratio is on.
    chkAutoWidth->setChecked(s.MaintainRatio == 1);
    // With the ratio kept, the stored size is left out and the width follows from the height
    // already in TxtY.
    if (s.MaintainRatio != 1) {
        TxtX->setText(QString::number(s.iWidth));
        TxtY->setText(QString::number(s.iHeight));
    }
    // 11. to 15.
    TxtRepeat->setPlainText(s.strCustomText);
    // A stored value outside the radio buttons falls back to 0, the original colours, which keeps
    // the array access on the next line in range.
    intColorStyle_ = s.iColor >= 0 && s.iColor < std::int16_t(OptColour.size()) ? s.iColor : 0;
    OptColour[intColorStyle_]->setChecked(true);
    ChkRed->setChecked(s.bRed == 1);
    ChkGreen->setChecked(s.bGreen == 1);
    ChkBlue->setChecked(s.bBlue == 1);
    // In single mode the field stays empty until a file is chosen, and subGenerateSingle refuses
    // to run before that.
    if (bSaveMode == 1)
        txtBrowse->setText(fncProposedFolder(s.folderPath));
    chkProcessTaskBasket->setChecked(s.bProcessTaskBasket == 1);
    chkShow->setChecked(s.bShowOutput == 1);
    // 16.
    intStopRequest_ = 0;
    // Brings the width up to date now that picture, ratio and height are all set; with the ratio
    // off and a height present it changes nothing.
    TxtY_Change();
}

// The counterpart of subLoadSettings: it copies the controls to gASCIIhtml. The path is stored
// only in batch mode, as in single mode txtBrowse holds a file and not a folder.
void frmASCIIWeb::subSaveSettings() {
    tASCIIhtml& s = gASCIIhtml;
    if (bSaveMode == 1)
        s.folderPath = txtBrowse->text();
    s.strPageCaption = cmbCaption->currentText();
    s.bgColor = cmdBgColor->BackColor();
    s.iAlignment = std::int16_t(htmlAlignment->currentIndex());
    s.iWidth = fncGridNumber(TxtX);
    s.iHeight = fncGridNumber(TxtY);
    s.MaintainRatio = asciiFlag(chkAutoWidth);
    s.icharMode = std::int16_t(CmbCharStyle->currentIndex());
    s.strCustomText = TxtRepeat->toPlainText();
    // Taken from the field kept by OptColour_Click and subLoadSettings, not from the radio
    // buttons.
    s.iColor = intColorStyle_;
    s.bRed = asciiFlag(ChkRed);
    s.bGreen = asciiFlag(ChkGreen);
    s.bBlue = asciiFlag(ChkBlue);
    s.strFontName = cboFonts->currentText();
    s.iFontSize = std::int16_t(fSize->currentIndex());
    s.iLineHeight = std::int16_t(lineHeight->currentIndex());
    s.bFontItalic = asciiFlag(fItalic);
    s.bFontBold = asciiFlag(fBold);
    s.bFontUnderline = asciiFlag(fUnderline);
    s.bProcessTaskBasket = asciiFlag(chkProcessTaskBasket);
    s.bShowOutput = asciiFlag(chkShow);
}

// The custom text is only disabled, not cleared, so it is still saved and is there again when the
// mode is switched back.
void frmASCIIWeb::CmbCharStyle_Click() {
    TxtRepeat->setEnabled(CmbCharStyle->currentIndex() == acmCustomText);
}

void frmASCIIWeb::OptColour_Click(int index) {
    intColorStyle_ = std::int16_t(index);
}

// Either the user sets the width or the ratio does: while the ratio is kept the field is disabled
// and recalculated at once.
void frmASCIIWeb::chkAutoWidth_Click() {
    TxtX->setEnabled(!chkAutoWidth->isChecked());
    if (!TxtX->isEnabled())
        TxtY_Change();
    // subLoadSettings can set this box before the dialog is on screen, and the focus is moved only
    // once it is visible.
    if (isVisible())
        TxtY->setFocus();
}

// Derives the width from the height while the ratio is kept. It runs at each change of the
// height's text, typed or set by code, and also when the ratio is switched on.
void frmASCIIWeb::TxtY_Change() {
    if (TxtY->text().isEmpty()) {
        TxtY->setText("0");  // runs this rule again with the "0"
        // With the "0" selected, the next digit typed replaces it instead of following it.
        TxtY->selectAll();
        return;
    }
    if (!chkAutoWidth->isChecked())
        return;
    // Without a picture there are no proportions, and a height of 0 would be a division by zero;
    // the width then stays as it is.
    const gdi::PicturePtr& picture = PicLoad->Picture();
    if (!picture || picture->image().height() == 0)
        return;
    try {
        // Twice the picture's proportions: characters are about twice as high as wide.
        const std::int16_t y = vb::CInt(TxtY->text());
        // A picture of 800 x 600 with 60 lines gives 2 * 800 * 60 / 600 = 160 characters per line.
        // With 61 lines the result is about 162.67, which is rounded to 163.
        const float width =
            2.0f * float(picture->image().width()) * float(y) / float(picture->image().height());
        TxtX->setText(QString::number(qint64(vb::roundHalfEven(width))));
    } catch (const vb::Err&) {
        // No number of 16 bits: the width stays.
    }
}

void frmASCIIWeb::TxtX_GotFocus() {
    modGenericFunctions::subCaretToEnd(TxtX);
}

void frmASCIIWeb::TxtY_GotFocus() {
    modGenericFunctions::subCaretToEnd(TxtY);
}

// The button itself holds the colour: subLoadSettings sets its BackColor, and subSaveSettings
// reads it back from there.
void frmASCIIWeb::cmdBgColor_Click() {
    modCommonDialogAPI::fncShowColorDialog(this, cmdBgColor);
}

void frmASCIIWeb::cmdBrowse_Click() {
    // Batch mode asks for a folder, since each row gives a file of its own. An empty answer keeps
    // the folder shown before.
    if (bSaveMode == 1) {
        const QString folder = modBrowseForFolder::fncBrowseForDestination(this, txtBrowse->text());
        if (!folder.isEmpty())
            txtBrowse->setText(folder);
        return;
    }
    namespace cd = modCommonDialog;
    cd::gstrDialogTitle = "Save output HTML to file";
    cd::gstrDialogFilter = "HTML file (*.htm;*.html)|*.htm;*.html";
    // The dialog's values are shared by the whole program. The name is cleared so that an earlier
    // choice can't pass for a new one, and an empty name afterwards leaves txtBrowse alone.
    cd::gstrDialogFileName.clear();
    cd::glngDialogFlags = cd::OFN_READONLY | cd::OFN_HIDEREADONLY;
    cd::subShowSave();
    QString name = cd::gstrDialogFileName;
    if (name.isEmpty())
        return;
    // Three characters cover both endings: "htm" for .htm and "tml" for .html, in upper or lower
    // case. A name such as photo.txt becomes photo.txt.htm.
    const QString ending = name.right(3).toLower();
    if (ending != "htm" && ending != "tml")
        name += ".htm";
    txtBrowse->setText(name);
}

void frmASCIIWeb::cmdStop_Click() {
    intStopRequest_ = -1;
}

// Closes without calling subSaveSettings, so changes made since the last Generate are dropped.
void frmASCIIWeb::cmdCancel_Click() {
    reject();
}

// line records the step reached, 10 for the checks, 20 for saving and 30 for generating, and is
// passed to the error handler with the exception.
void frmASCIIWeb::cmdGenerate_Click() {
    std::int32_t line = 0;
    try {
        line = 10;
        // An emptied width reads as "0".
        const QString width = TxtX->text().trimmed();
        // Only the width needs the test for an empty text, because TxtY_Change turns an emptied
        // height into "0" at once.
        if (width.isEmpty() || width == "0" || TxtY->text().trimmed() == "0") {
            vb::MsgBox("The output width and height cannot be zero", vb::vbInformation,
                       asciiTitle());
            return;
        }
        line = 20;
        // Saved before any page is made, because the batch reads its task basket switch from
        // gASCIIhtml. The settings are therefore kept even when the run is then refused for want
        // of an output path.
        subSaveSettings();
        line = 30;
        if (bSaveMode == 1)
            subGenerateBatch();
        else
            subGenerateSingle();
    } catch (...) {
        // Called inside the handler, while the exception is still the current one. Nothing thrown
        // above may leave this slot, as Qt's event loop does not support exceptions passing
        // through it.
        modGlobalErrorHandling::subHandleCurrentException(line, "frmASCIIWeb.cmdGenerate_Click");
    }
}

// A placeholder counts only when it is the whole caption, in upper or lower case. For an image of
// 800 by 600 the second one gives "800 x 600"; without a box it stays as typed.
QString frmASCIIWeb::fncPageCaption(const QString& fileName, const BatchImageBox* box) const {
    const QString caption = cmbCaption->currentText();
    const QString lower = caption.toLower();
    if (lower == "[file name]")
        return fileName;
    if (lower == "[width x height]" && box)
        return QString::number(box->ImageWidth()) + " x " + QString::number(box->ImageHeight());
    return caption;
}

void frmASCIIWeb::subGenerateBatch() {
    // Checked before the dialog is hidden, so the user can still choose a folder after the
    // message.
    if (txtBrowse->text().trimmed().isEmpty()) {
        vb::MsgBox("Please provide a output folder", vb::vbInformation, asciiTitle());
        return;
    }
    hide();
    // Without a basket the count is 0: the loop does not run and the dialog still closes as
    // accepted.
    const int count = main_.lvPages ? main_.lvPages->listItems().Count() : 0;
    frmStatus& status = frmStatus::instance(parentWidget());
    status.pbQueue->setMin(0);
    status.pbQueue->setMax(count);
    status.pbQueue->setValue(0);
    status.pbQueue->show();
    status.show();
    // Cleared first, or a stop left from earlier work could end this run before its first row.
    modMain::gblnStopProcess = 0;
    for (int i = 1; i <= count; ++i) {
        // Asked before each row is loaded; pages already written stay.
        if (modMain::fncStopRequested())
            break;
        const ui::ListItemPtr row = main_.lvPages->listItems().Item(i);
        status.lblMessage->setText("Processing - " + row->Text());
        status.pbQueue->setValue(i);
        // Read anew for each row, so whatever the loader does to its argument does not carry over
        // to the next one.
        std::uint8_t process = gASCIIhtml.bProcessTaskBasket;
        // A row that can't be loaded is passed over without a page, and the run goes on.
        if (!fncGeneric_LoadFiles || !main_.ibTemp || !fncGeneric_LoadFiles(row->Tag(), process))
            continue;
        // Has to follow the load, because the size in the caption is that of the image now in
        // ibTemp.
        const QString caption = fncPageCaption(row->Text(), main_.ibTemp);
        PicLoad->setPicture(main_.ibTemp->Picture());
        QString folder = txtBrowse->text();
        // The row's text is kept whole and the ending is added to it, so a row named photo gives
        // photo.htm in the chosen folder.
        const QString output = modFileSystem::fncAddBackslash(folder) + row->Text() + ".htm";
        // Each page is opened as soon as it is written, before the next row starts, and only when
        // subGenerate reports success.
        if (subGenerate(output, caption) && chkShow->isChecked())
            modWWW::subOpenURL(output);
    }
    // The flag is shared: ShapedRows tests it too, so a stop of this run must not remain set for
    // later work.
    modMain::gblnStopProcess = 0;
    frmStatus::Unload();
    done(QDialog::Accepted);
}

void frmASCIIWeb::subGenerateSingle() {
    // Unlike the batch, this path neither hides nor closes the dialog itself, so after the message
    // a file can be chosen and Generate pressed again.
    if (txtBrowse->text().trimmed().isEmpty()) {
        vb::MsgBox("Please provide a output file", vb::vbInformation, asciiTitle());
        return;
    }
    // The previewed file's name without folder and extension (a name without extension whole).
    const QString previewed = main_.PicTiff ? main_.PicTiff->Tag() : QString();
    // The caption's file name comes from the path in the preview's Tag; without a preview it is an
    // empty text.
    const QString name = modFileSystem::fncGetFileName(previewed);
    const QString baseName = name.contains(u'.') ? modFileSystem::fncGetBaseName(previewed) : name;
    const QString caption = fncPageCaption(baseName, main_.ibMain);
    // Used just as it stands, since cmdBrowse_Click has already added the ending where it was
    // needed.
    const QString output = txtBrowse->text();
    if (subGenerate(output, caption) && chkShow->isChecked())
        modWWW::subOpenURL(output);
}

}  // namespace pixmoor
