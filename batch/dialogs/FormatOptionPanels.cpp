/*
 * Builds the option controls of seven output formats as frames that share one rectangle and start
 * hidden, then fills them from a stored format record. buildPanels must run before loadPanels,
 * because loading writes straight into the controls and number fields that building creates. The
 * host form decides which optional controls exist, and the ones left out stay null, so shared code
 * tests them before use. Icon sizes take their own path: the size choice writes through ico_ into
 * the caller's icon record, and the size texts are filled from there.
 */
#include "batch/dialogs/FormatOptionPanels.h"

#include "batch/dialogs/NumberField.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "platform/ui/CommandButton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

namespace pixmoor {
namespace {

// The parent owns the frame and deletes it with itself. The callers pass the member's own name as
// the object name, so the frame can be looked up under that name.
QFrame* newPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// A box layout with the panels' tight spacing.
template <class Layout>
Layout* tight(Layout* layout, int spacing = 4) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Handing back the same pointer type lets a caller wrap the new expression and still use box
    // or grid calls on the result.
    return layout;
}

// A group box holding an option array, the options side by side or one above the other.
QGroupBox* newOptionGroup(QWidget* parent, const QString& title,
                          std::array<QRadioButton*, 2>& options, const char* first,
                          const char* second, bool stacked) {
    auto* group = new QGroupBox(title, parent);
    // The casts give both branches one common type, which the conditional operator needs.
    // Constructing the layout with the group as parent also installs it there.
    QBoxLayout* layout = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(group))
                                 : static_cast<QBoxLayout*>(new QHBoxLayout(group));
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(stacked ? 0 : 8);
    auto* exclusive = new QButtonGroup(group);
    // Fills the caller's member array through the reference. An array whose group is not built
    // keeps its null pointers, which is how the optional options are recognised later.
    options = {new QRadioButton(first, group), new QRadioButton(second, group)};
    for (int i = 0; i < 2; ++i) {
        // The button id equals the array index, so id, array position and the stored 0 or 1 agree.
        exclusive->addButton(options[i], i);
        layout->addWidget(options[i]);
    }
    return group;
}

// No range is set here. The slider is handed to a NumberField together with the limits of its
// value.
QSlider* newSlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

// Records store the position of an entry and not its text, so reordering the entries passed in
// would change what an already stored value selects.
QComboBox* newList(QWidget* parent, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    return list;
}

}  // namespace

// The entries are null until buildPanels has created the frames; buildPanels itself walks this
// list only after its last build step.
std::array<QFrame*, 7> FormatOptionPanels::panels() const {
    return {picFrameGIF, picFramePNG, picFrameJPG, picFrameJPG2000, picFrameTiff, picFramePNM,
            picFrameICO};
}

// Looks at the second button alone: if that one is not checked the answer is 0, whether the first
// is checked or neither is. The null test makes the call valid for an option array the host form
// does not have, which also gives 0.
int FormatOptionPanels::checkedIndex(const std::array<QRadioButton*, 2>& options) {
    return options[1] && options[1]->isChecked() ? 1 : 0;
}

// A stored position outside the list moves to the nearest end: in the five-entry icon colour depth
// list 9 selects 4 and -1 selects 0. An empty list is left alone, because its upper bound would be
// -1, below the lower bound, which std::clamp does not allow.
void FormatOptionPanels::selectPosition(QComboBox* list, int index) {
    if (list->count() > 0)
        list->setCurrentIndex(std::clamp(index, 0, list->count() - 1));
}

// Values such as 2 or -1 fall back to the first option. Both buttons must exist, so callers with
// an optional array test it first. Checking one button unchecks its partner through the exclusive
// group.
void FormatOptionPanels::checkOption(const std::array<QRadioButton*, 2>& options, int index) {
    options[index == 1 ? 1 : 0]->setChecked(true);
}

// The comparison with 0 makes -1 count as ticked just like 1.
void FormatOptionPanels::loadCheck(QCheckBox* box, int value) {
    box->setChecked(value != 0);
}

// Needs the check box to be loaded already, since the visibility is read from it. It is set here
// directly because toggled is not emitted when the loaded state equals the current one: a new box
// loaded with 0 stays silent, and its button would otherwise remain shown.
void FormatOptionPanels::loadColor(ui::CommandButton* button, std::int32_t colour,
                                   QCheckBox* transparent) {
    button->setBackColor(colour);
    button->setVisible(transparent->isChecked());
}

void FormatOptionPanels::buildPanels(QWidget* owner, Host host, const QRect& place,
                                     tIcoSetting* ico, const std::int16_t* jpgQuality,
                                     const std::int16_t* jpg2000Rate) {
    // Both pointers are stored before the build steps run, because those create their frames
    // inside owner_. The record behind ico_ and the two quality values are kept by pointer, so
    // they must outlive the panels.
    owner_ = owner;
    ico_ = ico;
    buildGif(host);
    buildPng(host);
    buildJpg(host, jpgQuality);
    buildJpg2000(jpg2000Rate);
    buildTiff(host);
    buildPnm();
    buildIco(host);
    for (QFrame* panel : panels()) {
        // The same rectangle for each panel stacks them on top of one another, so a form has to
        // show the one it wants and hide the previous one.
        panel->setGeometry(place);
        panel->hide();
    }
}

// Ties the button's visibility to later changes of the check box; the state at loading time comes
// from loadColor. The top-level window is looked up at the click, so it is the one the panel
// belongs to at that moment. The handler uses this object, which must still exist whenever the
// button can be clicked.
void FormatOptionPanels::wireColorButton(QCheckBox* transparent, ui::CommandButton* button) {
    button->setFixedSize(40, 18);
    QObject::connect(transparent, &QCheckBox::toggled, button, &QWidget::setVisible);
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        modCommonDialogAPI::fncShowColorDialog(owner_->window(), button);
    });
}

// The host parameter is unnamed because both forms get the same GIF panel.
void FormatOptionPanels::buildGif(Host) {
    picFrameGIF = newPanel(owner_, "picFrameGIF");
    auto* layout = tight(new QHBoxLayout(picFrameGIF), 12);
    layout->addWidget(newOptionGroup(picFrameGIF, "Compression", optGIFCompression, "None", "LZW",
                                     false));
    auto* transparency = tight(new QVBoxLayout, 2);
    chkGIFTransparent = new QCheckBox("Transparent", picFrameGIF);
    cmdGIFTransparentColor = new ui::CommandButton(picFrameGIF);
    cmdGIFTransparentColor->setObjectName("cmdGIFTransparentColor");
    wireColorButton(chkGIFTransparent, cmdGIFTransparentColor);
    transparency->addWidget(chkGIFTransparent);
    transparency->addWidget(cmdGIFTransparentColor);
    transparency->addStretch();
    layout->addLayout(transparency);
    layout->addStretch();
}

void FormatOptionPanels::buildPng(Host host) {
    picFramePNG = newPanel(owner_, "picFramePNG");
    auto* layout = tight(new QHBoxLayout(picFramePNG), 12);
    // In the batch dialog optPNGColorDepth stays null, and loadPanels checks for that before
    // selecting a depth.
    if (host == Host::FileDialog)
        layout->addWidget(newOptionGroup(picFramePNG, "Color Depth", optPNGColorDepth, "24 bit",
                                         "8bit", true));
    auto* transparency = tight(new QVBoxLayout, 2);
    chkPNGTransparent = new QCheckBox("Transparent", picFramePNG);
    cmdPNGtransprentColor = new ui::CommandButton(picFramePNG);
    cmdPNGtransprentColor->setObjectName("cmdPNGtransprentColor");
    wireColorButton(chkPNGTransparent, cmdPNGtransprentColor);
    transparency->addWidget(chkPNGTransparent);
    transparency->addWidget(cmdPNGtransprentColor);
    transparency->addStretch();
    layout->addLayout(transparency);
    layout->addStretch();
}

// The two forms differ in layout: the file dialog stacks the number pair under the slider, the
// batch dialog puts label, slider and pair in one row with the slider taking the spare width. The
// quality controls and the encoding options exist in both.
void FormatOptionPanels::buildJpg(Host host, const std::int16_t* jpgQuality) {
    picFrameJPG = newPanel(owner_, "picFrameJPG");
    const bool fileDialog = host == Host::FileDialog;
    auto* layout = tight(new QHBoxLayout(picFrameJPG), 10);
    sldJPGQuality = newSlider(picFrameJPG);
    txtJPGQuality = NumberField::newText(picFrameJPG);
    txtJPGQualityD = NumberField::newSpin(picFrameJPG, 5);
    auto* quality = new QLabel(fileDialog ? "Quality:" : "Quality", picFrameJPG);
    quality->setBuddy(sldJPGQuality);
    txtJPGQuality->setToolTip(QStringLiteral("JPEG quality, 1 to 100"));
    if (fileDialog) {
        // The slider with its text box and spin button under it.
        auto* column = tight(new QGridLayout, 2);
        column->addWidget(quality, 0, 0);
        column->addWidget(sldJPGQuality, 0, 1);
        column->addWidget(NumberField::newPair(picFrameJPG, txtJPGQuality, txtJPGQualityD), 1, 1,
                          Qt::AlignLeft);
        layout->addLayout(column);
    } else {
        layout->addWidget(quality);
        layout->addWidget(sldJPGQuality, 1);
        layout->addWidget(NumberField::newPair(picFrameJPG, txtJPGQuality, txtJPGQualityD));
    }
    layout->addWidget(newOptionGroup(picFrameJPG, "Encoding", optJPGEncoding, "Standard",
                                     "Progressive", fileDialog));
    if (fileDialog)
        layout->addWidget(newOptionGroup(picFrameJPG, "Color Depth", optJPGColorDepth, "24 bit",
                                         "8bit", true));
    // The lambda keeps the pointer and reads through it when called, so it gives the value stored
    // at that time and not the one from when the panel was built.
    jpgQualityField = new NumberField(
        txtJPGQuality, txtJPGQualityD, sldJPGQuality,
        {1, 100, 3, [jpgQuality] { return QString::number(*jpgQuality); }});
}

void FormatOptionPanels::buildJpg2000(const std::int16_t* jpg2000Rate) {
    picFrameJPG2000 = newPanel(owner_, "picFrameJPG2000");
    auto* layout = tight(new QHBoxLayout(picFrameJPG2000), 10);
    layout->addWidget(newOptionGroup(picFrameJPG2000, "Compression", optJPG2000Compression,
                                     "Loseless", "Lossy", false));
    picFrameJPG2000Lossy = newPanel(picFrameJPG2000, "picFrameJPG2000Lossy");
    auto* lossy = tight(new QHBoxLayout(picFrameJPG2000Lossy));
    sldJPEG2000Compression = newSlider(picFrameJPG2000Lossy);
    txtJPG2000Compression = NumberField::newText(picFrameJPG2000Lossy);
    txtJPG2000CompressionD = NumberField::newSpin(picFrameJPG2000Lossy, 5);
    for (QWidget* rate : {static_cast<QWidget*>(sldJPEG2000Compression),
                          static_cast<QWidget*>(txtJPG2000Compression)})
        rate->setToolTip(QStringLiteral("Compression rate of the lossy coding, 1 to 40"));
    lossy->addWidget(sldJPEG2000Compression, 1);
    lossy->addWidget(
        NumberField::newPair(picFrameJPG2000Lossy, txtJPG2000Compression, txtJPG2000CompressionD));
    layout->addWidget(picFrameJPG2000Lossy, 1);
    // The lossy part follows the second option. Choosing the first one unchecks the second, which
    // emits toggled(false) and hides the rate controls again.
    QObject::connect(optJPG2000Compression[1], &QRadioButton::toggled, picFrameJPG2000Lossy,
                     &QWidget::setVisible);
    // A new button starts unchecked, so loading a record with the first option never toggles the
    // second. This explicit call is what keeps the rate controls hidden in that case.
    picFrameJPG2000Lossy->hide();
    jpg2000RateField = new NumberField(
        txtJPG2000Compression, txtJPG2000CompressionD, sldJPEG2000Compression,
        {1, 40, 2, [jpg2000Rate] { return QString::number(*jpg2000Rate); }});
}

void FormatOptionPanels::buildTiff(Host host) {
    picFrameTiff = newPanel(owner_, "picFrameTiff");
    // The order is fixed by the stored iCompression, which loadPanels uses as a position: 0
    // selects "None" and 4 selects "LZW".
    const QStringList compressions = {"None", "Packbits", "CCITT Group 4 Fax", "CCITT Group 3 Fax",
                                      "LZW",  "JPEG",     "Deflate"};
    // The batch dialog gets the compression list and nothing else. The early return leaves
    // picFrameTiffOnly, picAppendMode, cboAppendMode and cboOutputMode null, so code serving both
    // forms must test these before use.
    if (host == Host::BatchDialog) {
        auto* layout = tight(new QHBoxLayout(picFrameTiff), 8);
        cboTIFFCompression = newList(picFrameTiff, compressions);
        layout->addWidget(new QLabel("Compression", picFrameTiff));
        layout->addWidget(cboTIFFCompression);
        layout->addStretch();
        return;
    }
    auto* rows = tight(new QVBoxLayout(picFrameTiff), 4);
    picFrameTiffOnly = newPanel(picFrameTiff, "picFrameTiffOnly");
    auto* compression = tight(new QHBoxLayout(picFrameTiffOnly), 8);
    cboTIFFCompression = newList(picFrameTiffOnly, compressions);
    compression->addWidget(new QLabel("Compression:", picFrameTiffOnly));
    compression->addWidget(cboTIFFCompression);
    compression->addStretch();
    picAppendMode = newPanel(picFrameTiff, "picAppendMode");
    auto* append = tight(new QHBoxLayout(picAppendMode), 8);
    cboAppendMode = newList(picAppendMode, {"Beginning of file", "End of file"});
    cboOutputMode = newList(picAppendMode, {"Overwrite", "New File"});
    append->addWidget(new QLabel("Append mode:", picAppendMode));
    append->addWidget(cboAppendMode);
    append->addWidget(new QLabel("Output mode:", picAppendMode));
    append->addWidget(cboOutputMode);
    append->addStretch();
    rows->addWidget(picFrameTiffOnly);
    rows->addWidget(picAppendMode);
    rows->addStretch();
    // The append row starts hidden, and a hidden widget takes no space in the layout. The
    // compression row stays visible within the panel.
    picAppendMode->hide();
}

void FormatOptionPanels::buildPnm() {
    picFramePNM = newPanel(owner_, "picFramePNM");
    auto* layout = tight(new QHBoxLayout(picFramePNM), 12);
    // The two buttons sit directly on the panel without a group box, so the exclusive group is
    // made here, again with ids equal to the array index.
    auto* exclusive = new QButtonGroup(picFramePNM);
    optPNMFormat = {new QRadioButton("RAW", picFramePNM), new QRadioButton("ASCII", picFramePNM)};
    for (int i = 0; i < 2; ++i) {
        exclusive->addButton(optPNMFormat[i], i);
        layout->addWidget(optPNMFormat[i]);
    }
    layout->addStretch();
}

void FormatOptionPanels::buildIco(Host host) {
    picFrameICO = newPanel(owner_, "picFrameICO");
    const QString colon = host == Host::FileDialog ? ":" : "";
    cboICOColorDepth = newList(picFrameICO, {"24 bit", "8 bit", "4 bit", "2 bit", "1 bit"});
    // Entry n must match kIconSides[n], because subIcoSizeChoice uses the list position as the
    // index into that array. A new size has to be added to both at the same place.
    cboICOSize = newList(picFrameICO, {"Custom Size", "255 x 255", "128 x 128", "64 x 64",
                                       "48 x 48", "32 x 32", "24 x 24", "16 x 16"});
    chkICOResizeFit = new QCheckBox("Maintain Ratio", picFrameICO);
    chkICOResample = new QCheckBox("Resample", picFrameICO);
    picICOCustom = newPanel(picFrameICO, "picICOCustom");
    auto* custom = tight(new QHBoxLayout(picICOCustom));
    txtICOWidth = NumberField::newText(picICOCustom);
    txtICOWidthD = NumberField::newSpin(picICOCustom, 10);
    txtICOHeight = NumberField::newText(picICOCustom);
    txtICOHeightD = NumberField::newSpin(picICOCustom, 10);
    custom->addWidget(new QLabel("Width" + colon, picICOCustom));
    custom->addWidget(NumberField::newPair(picICOCustom, txtICOWidth, txtICOWidthD));
    custom->addWidget(new QLabel("Height" + colon, picICOCustom));
    custom->addWidget(NumberField::newPair(picICOCustom, txtICOHeight, txtICOHeightD));
    custom->addStretch();

    auto* grid = tight(new QGridLayout(picFrameICO), 2);
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel("Color Depth" + colon, picFrameICO), 0, 0);
    grid->addWidget(cboICOColorDepth, 0, 1);
    grid->addWidget(new QLabel("Icon Size" + colon, picFrameICO), 0, 2);
    grid->addWidget(cboICOSize, 0, 3);
    grid->addWidget(picICOCustom, 1, 0, 1, 4);
    if (host == Host::FileDialog) {
        // The narrower form puts the two check boxes on a row of their own.
        auto* checks = tight(new QHBoxLayout, 12);
        checks->addWidget(chkICOResizeFit);
        checks->addWidget(chkICOResample);
        checks->addStretch();
        grid->addLayout(checks, 2, 0, 1, 4);
    } else {
        grid->addWidget(chkICOResizeFit, 0, 4);
        grid->addWidget(chkICOResample, 1, 4);
    }
    // Column 5 and row 3 hold no widgets. Giving them the stretch lets them absorb spare space, so
    // the controls stay together at the top left.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(3, 1);

    // Unlike the quality fields, these two have no slider, and their callback returns a fixed text
    // instead of reading a stored value.
    const auto blank = [] { return QStringLiteral("255"); };
    icoWidthField = new NumberField(txtICOWidth, txtICOWidthD, nullptr, {10, 255, 0, blank});
    icoHeightField =
        new NumberField(txtICOHeight, txtICOHeightD, nullptr, {10, 255, 0, blank});
    txtICOWidthD->setValue(100);
    txtICOHeightD->setValue(100);
}

// Position 0 is the custom entry, and -1, which a combo box reports when nothing is selected, is
// treated alike.
void FormatOptionPanels::subIcoSizeChoice(int position) {
    if (position <= 0) {
        picICOCustom->show();
        txtICOWidth->setText(QString::number(ico_->iCustomWidth));
        txtICOHeight->setText(QString::number(ico_->iCustomHeight));
        return;
    }
    picICOCustom->hide();
    // Position 3 gives a side of 64, written to both width and height. The cap at 7 keeps a larger
    // position inside the eight-entry array. The earlier custom sizes are overwritten: picking 48
    // x 48 and then "Custom Size" shows 48 and 48.
    const std::int16_t side = kIconSides[std::size_t(std::min(position, 7))];
    ico_->iCustomWidth = side;
    ico_->iCustomHeight = side;
    txtICOWidth->setText(QString::number(side));
    txtICOHeight->setText(QString::number(side));
}

// Copies the record into the controls in an order that matters, since some steps read what an
// earlier one has set. The record is const, but the icon step can still change the sizes behind
// ico_.
template <class Record>
void FormatOptionPanels::loadPanels(const Record& record) {
    selectPosition(cboICOColorDepth, record.Ico.iColorDepth);
    selectPosition(cboICOSize, record.Ico.iSize);
    // Called directly because selecting the position already current emits no change signal. It
    // reads the position back from the list, so a stored size of 12, clamped to 7, gives a side of
    // 16.
    subIcoSizeChoice(cboICOSize->currentIndex());
    loadCheck(chkICOResizeFit, record.Ico.bResizeFit);
    loadCheck(chkICOResample, record.Ico.bResample);
    // The sizes come from ico_ and not from the record passed in. This must follow the size
    // choice, which may just have replaced them with a fixed side.
    icoWidthField->setValue(ico_->iCustomWidth);
    icoHeightField->setValue(ico_->iCustomHeight);

    checkOption(optGIFCompression, record.GIFF.bCompression);
    loadCheck(chkGIFTransparent, record.GIFF.blnTransparent);
    loadColor(cmdGIFTransparentColor, record.GIFF.lngTransparentColor, chkGIFTransparent);
    loadCheck(chkPNGTransparent, record.PNG.bTransparent);
    loadColor(cmdPNGtransprentColor, record.PNG.lngTransparentColor, chkPNGTransparent);
    // Null when the panels were built for the batch dialog, where checkOption would dereference a
    // missing button.
    if (optPNGColorDepth[0])
        checkOption(optPNGColorDepth, record.PNG.iColorDepth);

    // Also shows or hides the lossy rate controls through the toggled connection made in
    // buildJpg2000.
    checkOption(optJPG2000Compression, record.JPG2000.bCompression);
    jpg2000RateField->setValue(record.JPG2000.iJPG2000Quality);
    jpgQualityField->setValue(record.JPG.iJPGQuality);
    if (optJPGColorDepth[0])
        checkOption(optJPGColorDepth, record.JPG.iColorDepth);
    checkOption(optJPGEncoding, record.JPG.bEncoding);
    checkOption(optPNMFormat, record.PNM.bType);
    // Of the TIFF controls only the compression list is loaded; the append and output mode lists
    // keep their selection.
    selectPosition(cboTIFFCompression, record.Tiff.iCompression);
}

// The two records the forms load from.
template void FormatOptionPanels::loadPanels(const tFormatSetting&);
// The template body is in this source file, so other sources can link only against the
// instantiations named here. Loading from a further record type needs its own line.
template void FormatOptionPanels::loadPanels(const tPreviewFormatSetting&);

}  // namespace pixmoor
