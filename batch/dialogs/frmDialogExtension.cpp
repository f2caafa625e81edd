/*
 * Loads the option panels from gSavePreview and then writes each later change straight back into
 * that global record. Construction runs in a fixed order: the panels are built, hidden, filled
 * from the record and connected to their handlers last. From then on a signal of a control calls
 * its small handler, which converts the value to the type of the record's field and stores it at
 * once. There is no save or cancel step here, and the panel of the chosen type is made visible
 * from outside this class.
 */
#include "batch/dialogs/frmDialogExtension.h"

#include "batch/dialogs/NumberField.h"
#include "platform/ui/CommandButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace pixmoor {
namespace {

tPreviewFormatSetting& format() {
    return gSavePreview.iFormat;
}

std::uint8_t extensionFlag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// Calls `handler` with the index of an option of the array when it becomes checked.
template <class Form>
void onOptionClick(const std::array<QRadioButton*, 2>& options, Form* form,
                   void (Form::*handler)(int)) {
    // A click on option 1 toggles two buttons of a group: option 0 goes off and is ignored, option
    // 1 goes on and passes 1. Without the test on `on`, the index of the option just left would be
    // stored as well. An empty slot of the array is skipped.
    for (int i = 0; i < 2; ++i)
        if (options[i])
            QObject::connect(options[i], &QRadioButton::toggled, form, [form, handler, i](bool on) {
                if (on)
                    (form->*handler)(i);
            });
}

}  // namespace

frmDialogExtension::frmDialogExtension(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("frmDialogExtension");
    setFont(QFont("Tahoma", 8));
    setFixedSize(409, 74);  // 6135 x 1110 twips
    subSetup();
}

void frmDialogExtension::subSetVisibility() {
    for (QFrame* panel : panels())
        panel->hide();
    picFrameTiffOnly->hide();
}

void frmDialogExtension::subSetup() {
    // Must come first, since it makes the controls that the loading and wiring below use. The
    // pointers lead into gSavePreview itself, not to copies.
    buildPanels(this, Host::FileDialog, QRect(8, 0, 400, 70), &format().Ico,
                &format().JPG.iJPGQuality, &format().JPG2000.iJPG2000Quality);
    subSetVisibility();
    loadPanels(format());
    selectPosition(cboAppendMode, gSavePreview.bAppendMode);
    selectPosition(cboOutputMode, gSavePreview.bOutputMode);
    // Connected after loading, so that filling the controls does not run these handlers and write
    // the values back.
    wireSettings();
}

void frmDialogExtension::wireSettings() {
    using F = frmDialogExtension;
    onOptionClick(optGIFCompression, this, &F::optGIFCompression_Click);
    onOptionClick(optPNGColorDepth, this, &F::optPNGColorDepth_Click);
    onOptionClick(optJPGEncoding, this, &F::optJPGEncoding_Click);
    onOptionClick(optJPGColorDepth, this, &F::optJPGColorDepth_Click);
    onOptionClick(optJPG2000Compression, this, &F::optJPG2000Compression_Click);
    onOptionClick(optPNMFormat, this, &F::optPNMFormat_Click);
    connect(chkGIFTransparent, &QCheckBox::toggled, this, &F::chkGIFTransparent_Click);
    connect(chkPNGTransparent, &QCheckBox::toggled, this, &F::chkPNGTransparent_Click);
    connect(chkICOResizeFit, &QCheckBox::toggled, this, &F::chkICOResizeFit_Click);
    connect(chkICOResample, &QCheckBox::toggled, this, &F::chkICOResample_Click);
    // After the colour dialog of the button's own click has closed.
    connect(cmdGIFTransparentColor, &QPushButton::clicked, this, &F::cmdGIFTransparentColor_Click);
    connect(cmdPNGtransprentColor, &QPushButton::clicked, this, &F::cmdPNGtransprentColor_Click);
    connect(cboTIFFCompression, &QComboBox::currentIndexChanged, this, &F::cboTIFFCompression_Click);
    connect(cboAppendMode, &QComboBox::currentIndexChanged, this, &F::cboAppendMode_Click);
    connect(cboOutputMode, &QComboBox::currentIndexChanged, this, &F::cboOutputMode_Click);
    connect(cboICOColorDepth, &QComboBox::currentIndexChanged, this, &F::cboICOColorDepth_Click);
    connect(cboICOSize, &QComboBox::currentIndexChanged, this, &F::cboICOSize_Click);
    // A field keeps one slider handler, so setting another replaces the earlier one. Spin clicks
    // arrive here too, because the field hands them to the slider; a typed number arrives at the
    // latest when leaving the field moves the slider.
    jpgQualityField->onSliderChanged([this](int value) { sldJPGQuality_Change(value); });
    jpg2000RateField->onSliderChanged([this](int value) { sldJPEG2000Compression_Change(value); });
    icoWidthField->onTextChanged([this](const QString&) { txtICOWidth_Change(); });
    icoHeightField->onTextChanged([this](const QString&) { txtICOHeight_Change(); });
}

void frmDialogExtension::optGIFCompression_Click(int index) {
    format().GIFF.bCompression = std::uint8_t(index);
}

void frmDialogExtension::chkGIFTransparent_Click() {
    format().GIFF.blnTransparent = extensionFlag(chkGIFTransparent);
}

void frmDialogExtension::cmdGIFTransparentColor_Click() {
    format().GIFF.lngTransparentColor = cmdGIFTransparentColor->BackColor();
}

void frmDialogExtension::optPNGColorDepth_Click(int index) {
    format().PNG.iColorDepth = index;
}

void frmDialogExtension::chkPNGTransparent_Click() {
    format().PNG.bTransparent = extensionFlag(chkPNGTransparent);
}

void frmDialogExtension::cmdPNGtransprentColor_Click() {
    format().PNG.lngTransparentColor = cmdPNGtransprentColor->BackColor();
}

void frmDialogExtension::sldJPGQuality_Change(int value) {
    format().JPG.iJPGQuality = std::int16_t(value);
}

void frmDialogExtension::optJPGEncoding_Click(int index) {
    format().JPG.bEncoding = std::uint8_t(index);
}

void frmDialogExtension::optJPGColorDepth_Click(int index) {
    format().JPG.iColorDepth = index;
}

void frmDialogExtension::optJPG2000Compression_Click(int index) {
    format().JPG2000.bCompression = std::uint8_t(index);
}

void frmDialogExtension::sldJPEG2000Compression_Change(int value) {
    format().JPG2000.iJPG2000Quality = std::int16_t(value);
}

// The position in the list is the stored value, so reordering the entries would change the meaning
// of settings already stored. The append and output modes below follow the same rule.
void frmDialogExtension::cboTIFFCompression_Click() {
    format().Tiff.iCompression = std::int16_t(cboTIFFCompression->currentIndex());
}

void frmDialogExtension::cboAppendMode_Click() {
    gSavePreview.bAppendMode = std::uint8_t(cboAppendMode->currentIndex());
}

void frmDialogExtension::cboOutputMode_Click() {
    gSavePreview.bOutputMode = std::uint8_t(cboOutputMode->currentIndex());
}

void frmDialogExtension::optPNMFormat_Click(int index) {
    format().PNM.bType = std::uint8_t(index);
}

void frmDialogExtension::cboICOColorDepth_Click() {
    format().Ico.iColorDepth = std::int16_t(cboICOColorDepth->currentIndex());
}

void frmDialogExtension::cboICOSize_Click() {
    format().Ico.iSize = std::int16_t(cboICOSize->currentIndex());
    subIcoSizeChoice(cboICOSize->currentIndex());
}

// The icon fields write their number at once; a text that is not a 16-bit number is left as
// typed until the field is left.
void frmDialogExtension::txtICOWidth_Change() {
    // Moves the spin button only when the number lies in its range. The answering change does not
    // rewrite the text, which already reads as that number, so this handler is not entered again.
    icoWidthField->spinTakes(txtICOWidth->text());
    std::int16_t value = 0;
    // A number outside the range is stored too, for the time being: with a minimum of 10, typing 5
    // stores 5, and leaving the field turns the text into 10, which runs this handler again and
    // stores 10.
    if (NumberField::toInt16(txtICOWidth->text(), &value))
        format().Ico.iCustomWidth = value;
}

void frmDialogExtension::txtICOHeight_Change() {
    icoHeightField->spinTakes(txtICOHeight->text());
    std::int16_t value = 0;
    // A text such as 40000 does not fit 16 bits, so the record keeps the last height that could be
    // read.
    if (NumberField::toInt16(txtICOHeight->text(), &value))
        format().Ico.iCustomHeight = value;
}

void frmDialogExtension::chkICOResizeFit_Click() {
    format().Ico.bResizeFit = extensionFlag(chkICOResizeFit);
}

void frmDialogExtension::chkICOResample_Click() {
    format().Ico.bResample = extensionFlag(chkICOResample);
}

}  // namespace pixmoor
