/*
 * Lets the user prepare an animated GIF from the images in the basket: a list of frames with a
 * delay and a transparent colour each, a zoomable preview, and the options around them. Form_Load
 * fills the controls from gAnimatedGIF and adds one list row per basket entry, with the file path
 * in the row's tag. From then on the rows hold the values of each frame: the edit handlers go
 * through subWriteDelay and subWriteColor, which write to all rows or to the selected one.
 * Clicking a row brings its values back into the controls and loads its picture into the image
 * box. Mouse events of that box arrive through an event sink and either pick a colour or pan the
 * picture.
 */
#include "tools/frmGIFgdi.h"

#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "batch/loading/modBitmapPro.h"
#include "core/dialogs/DialogBanner.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/helpers/modResize.h"
#include "core/settings/SettingsRecords.h"
#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/com/EventSink.h"
#include "platform/ui/ColorSwatchDelegate.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "tools/ToolFrames.h"
#include "tools/ToolPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace pixmoor {

// The position in this array is what gAnimatedGIF.iColorDepth stores and what the preview mode is
// computed from, so reordering the entries would change the meaning of stored settings.
const std::array<const char*, 6> frmGIFgdi::kColorDepths = {
    "256 Colors", "256 Grayscale", "16 Colors", "16 Grayscale", "Mono", "Mono B/W"};

namespace {

// The preview image box as the fitting helper sees it. The box's own view learns its size
// from resize events, which a hidden widget does not get: the size is handed over first.
class PreviewFit : public modResize::FitImageBox {
public:
    // Only a reference is kept, so the image box has to outlive this object.
    explicit PreviewFit(imagebox::ImageBox& box) : box_(box) {}
    QWidget* widget() override { return box_.Widget(); }
    // The box returns values through a reference argument. Starting from false makes a call that
    // fails without writing count as off.
    bool AutoZoom() const override {
        bool on = false;
        box_.Get_AutoZoom(on);
        return on;
    }
    std::int32_t ZoomedWidth() const override { return read(&imagebox::ImageBox::Get_ZoomedWidth); }
    std::int32_t ZoomedHeight() const override {
        return read(&imagebox::ImageBox::Get_ZoomedHeight);
    }
    std::int32_t ImageWidth() const override { return read(&imagebox::ImageBox::Get_ImageWidth); }
    std::int32_t ImageHeight() const override { return read(&imagebox::ImageBox::Get_ImageHeight); }

private:
    // One reader serves all four size getters through a pointer to member. It is const, yet it
    // changes the box's client size, which the reference allows. A getter that fails without
    // writing gives 0.
    std::int32_t read(com::HRESULT (imagebox::ImageBox::*member)(std::int32_t&)) const {
        const QWidget* view = box_.Widget();
        box_.Control().SetClientSize(view->width(), view->height());
        std::int32_t value = 0;
        (box_.*member)(value);
        return value;
    }

    imagebox::ImageBox& box_;
};

// A frame holding a number field: its label and the text box with its spin bar (small and
// large step), and a note under them.
QGroupBox* numberGroup(QWidget* parent, const char* title, const char* label, const char* note,
                       std::pair<int, int> steps, QLineEdit*& text, QScrollBar*& spin) {
    auto* group = new QGroupBox(title, parent);
    auto* rows = new QGridLayout(group);
    text = new QLineEdit(group);
    text->setFixedWidth(60);
    spin = new QScrollBar(Qt::Vertical, group);
    // A vertical scroll bar normally has its minimum at the top; inverted, the larger values are
    // at the top, as one expects of a spin control.
    spin->setInvertedAppearance(true);
    spin->setSingleStep(steps.first);
    spin->setPageStep(steps.second);
    spin->setFixedSize(17, 21);
    auto* field = new QHBoxLayout;
    field->setSpacing(0);
    field->addWidget(text);
    field->addWidget(spin);
    field->addStretch();
    rows->addWidget(new QLabel(label, group), 0, 0);
    rows->addLayout(field, 0, 1);
    rows->addWidget(new QLabel(note, group), 1, 1);
    return group;
}

}  // namespace

// The order matters: wireEvents needs the widgets, and Form_Load needs the number fields and the
// signal connections that wireEvents makes.
frmGIFgdi::frmGIFgdi(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle("Create GIF Animation");
    setModal(true);
    buildControls();
    wireEvents();
    Form_Load();
}

// Closing the dialog in the middle of a pick skips the mouse-up handler, so the application-wide
// override cursor has to be taken back here.
frmGIFgdi::~frmGIFgdi() {
    if (picking_)
        QApplication::restoreOverrideCursor();
    // The sink's callback captures this dialog, so it must be disconnected before the dialog is
    // gone.
    if (ibOriginal)
        ibOriginal->Unadvise(eventsCookie_);
    subDeleteTempFrames();
}

// The form is destroyed as soon as exec() returns, and its destructor then removes the temporary
// frames.
void frmGIFgdi::Show(QWidget* owner) {
    frmGIFgdi form(owner);
    form.exec();
}

void frmGIFgdi::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(4);
    const DialogBanner::Banner banner = DialogBanner::fncAddBanner(
        layout, this, "GIF Animation", "Create animated GIF image from bunch of images");
    lblTitle = banner.title;
    lblCaption = banner.caption;

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(buildOptions());
    body->addWidget(buildFrames(), 1);
    layout->addLayout(body, 1);
    DialogBanner::subAddLinePair(layout, this);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    pb = new ui::ProgressBar(this);
    cmdCancel = new QPushButton("Cancel", this);
    cmdGenerate = new QPushButton("Generate", this);
    // As the default button, Generate also answers the Enter key.
    cmdGenerate->setDefault(true);
    cmdExit = new QPushButton("E&xit", this);
    bottom->addWidget(pb, 1);
    bottom->addWidget(cmdCancel);
    bottom->addStretch();
    bottom->addWidget(cmdGenerate);
    bottom->addWidget(cmdExit);
    layout->addLayout(bottom);
    // Hidden widgets take no room in a Qt layout, so the bottom row closes up until the progress
    // bar and Cancel are shown.
    pb->hide();
    cmdCancel->hide();
}

// Builds the left column. Values are not set here; that is left to Form_Load, once the handlers
// are connected.
QWidget* frmGIFgdi::buildOptions() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* depth = new QHBoxLayout;
    depth->addWidget(new QLabel("Color Depth", panel));
    cboColorDepth = new QComboBox(panel);
    depth->addWidget(cboColorDepth, 1);
    column->addLayout(depth);
    chkProcessTaskBasket = new QCheckBox("Process task basket", panel);
    chkLZW = new QCheckBox("Use LZW", panel);
    column->addWidget(chkProcessTaskBasket);
    column->addWidget(chkLZW);

    auto* technique = new QGroupBox("Frame Delay Technique", panel);
    auto* techniqueRows = new QVBoxLayout(technique);
    // Radio buttons with the same parent exclude each other. This pair belongs to the group box
    // and the transparency pair to picTransparent, so the two choices stay independent.
    optDelayTechnique[0] =
        new QRadioButton("Global (use a common delay for all frames)", technique);
    optDelayTechnique[1] =
        new QRadioButton("Local (use own delay for individual frame)", technique);
    techniqueRows->addWidget(optDelayTechnique[0]);
    techniqueRows->addWidget(optDelayTechnique[1]);
    column->addWidget(technique);

    // The delay is written in hundredths of a second (the GIF unit): 100 shows a frame for
    // one second, and the captions say so.
    column->addWidget(numberGroup(panel, "Frame delay (1/100 sec)", "Frame delay",
                                  "(100 = 1 sec)", {10, 100}, txtDelay, txtDelayD));
    // The two steps are the arrow step and the page step: 1 and 5 loops here, against 10 and 100
    // for the delay, which is a tenth of a second and a full second.
    column->addWidget(numberGroup(panel, "Animation loop count ", "Specify a value",
                                  "0 - Infinite loop", {1, 5}, txtLoopCount, txtLoopCountD));

    auto* transparency = new QGroupBox("Make a color transparent", panel);
    auto* transparencyRows = new QVBoxLayout(transparency);
    chkAllowTransparency = new QCheckBox("Allow transparency", transparency);
    transparencyRows->addWidget(chkAllowTransparency);
    // The colour controls share this one parent so that a single setVisible call shows or hides
    // them together.
    picTransparent = new QWidget(transparency);
    auto* colour = new QGridLayout(picTransparent);
    colour->setContentsMargins(0, 0, 0, 0);
    optTransparency[0] = new QRadioButton("Global", picTransparent);
    optTransparency[1] = new QRadioButton("Frame level", picTransparent);
    chkSelectColor = new QPushButton(picTransparent);
    // The checked state is the picking mode: the mouse handlers of the preview test it, and
    // releasing the mouse clears it.
    chkSelectColor->setCheckable(true);
    chkSelectColor->setIcon(QIcon(QPixmap::fromImage(ToolPictures::fncPickerImage())));
    chkSelectColor->setToolTip("Pick the transparent color from the preview");
    cmdTransparentColor = new ui::CommandButton(picTransparent);
    cmdTransparentColor->setFixedWidth(40);
    txtTransparentColor = new QLineEdit(picTransparent);
    txtTransparentColor->setReadOnly(true);
    txtTransparentColor->setAlignment(Qt::AlignCenter);
    colour->addWidget(optTransparency[0], 0, 0);
    colour->addWidget(optTransparency[1], 0, 1);
    colour->addWidget(chkSelectColor, 1, 0);
    colour->addWidget(cmdTransparentColor, 1, 1);
    colour->addWidget(txtTransparentColor, 1, 2);
    transparencyRows->addWidget(picTransparent);
    column->addWidget(transparency);

    auto* help = new QLabel(
        "To specify a frame delay/transparent color of each frame (image), select it from the "
        "list on the right and change the value.",
        panel);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addStretch();
    // As wide as its widest option, and no narrower than the design width.
    panel->setFixedWidth(std::max(300, technique->sizeHint().width()));
    return panel;
}

// Builds the right column: frame list, count, preview with its scroll bars, and zoom buttons. The
// image box is created here, so this must run before anything touches ibOriginal.
QWidget* frmGIFgdi::buildFrames() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    lv = new ui::ListView(panel);
    lv->setView(ui::lvwReport);
    lv->setFullRowSelect(true);
    // Each column as wide as its header; the frames' names widen theirs to fit; the colours
    // show as swatches.
    for (const char* caption : {"Frame (image file)", "Delay (1/100 sec)", "Transparent Color"})
        lv->columnHeaders().Add(0, {}, QString::fromLatin1(caption),
                                ui::pixelsToTwips(lv->fontMetrics().horizontalAdvance(
                                                      QString::fromLatin1(caption)) + 24));
    constexpr int kWidestName = 220;
    lv->setColumnAutoFit(1, true, kWidestName);
    // Qt counts columns from 0, so 2 is the third column, the colours; setColumnAutoFit above
    // counts from 1. The sub-items of a row match Qt's numbers: 1 is the delay, 2 the colour.
    lv->itemView()->setItemDelegateForColumn(2, new ui::ColorSwatchDelegate(lv));
    lv->setMinimumHeight(120);
    // Wide enough for the three columns with the names' column as wide as it grows.
    int columns = kWidestName;
    // The first header is left out because kWidestName already stands for it. If the other two
    // were 120 and 130 pixels wide, the sum would be 220 + 120 + 130 = 470.
    for (const ui::ColumnHeaderPtr& column : lv->columnHeaders().items())
        if (column != lv->columnHeaders().items().front())
            columns += ui::twipsToPixels(column->Width());
    // The frame on both sides and a vertical scroll bar are added, so that the columns still fit
    // when the list is long enough to scroll.
    lv->setMinimumWidth(columns + 2 * lv->itemView()->frameWidth() +
                        lv->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    column->addWidget(lv);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel("Frames count", panel));
    lblFramesCount = new QLabel(panel);
    count->addWidget(lblFramesCount);
    count->addStretch();
    column->addLayout(count);

    auto* preview = new QGridLayout;
    preview->setSpacing(0);
    picContainerOriginal = new QWidget(panel);
    picContainerOriginal->setMinimumSize(320, 240);
    // A plain child widget does not paint its own background, so without this the dark palette
    // colour set below would not show.
    picContainerOriginal->setAutoFillBackground(true);
    QPalette dark = picContainerOriginal->palette();
    dark.setColor(QPalette::Window, dark.color(QPalette::Dark));
    picContainerOriginal->setPalette(dark);
    ibOriginal = imagebox::ImageBox::Create();
    ibOriginalBox_ = std::make_unique<ImageBoxAdapter>(ibOriginal);
    ibOriginal->Widget(picContainerOriginal);
    // Scrolling is done by the dialog's own vsOriginal and hsOriginal, so the box must not show a
    // second pair.
    ibOriginal->Set_ShowScrollBars(false);
    fit_ = std::make_unique<PreviewFit>(*ibOriginal);
    vsOriginal = new QScrollBar(Qt::Vertical, panel);
    hsOriginal = new QScrollBar(Qt::Horizontal, panel);
    preview->addWidget(picContainerOriginal, 0, 0);
    preview->addWidget(vsOriginal, 0, 1);
    preview->addWidget(hsOriginal, 1, 0);
    column->addLayout(preview, 1);

    auto* zoom = new QHBoxLayout;
    auto* zoomGroup = new QButtonGroup(panel);
    optZoom[0] = new QPushButton(panel);
    optZoom[0]->setToolTip("Best fit");
    optZoom[1] = new QPushButton("100 %", panel);
    // The group makes the two checkable push buttons exclusive, and its ids match the index given
    // to optZoom_Click.
    for (int i = 0; i < 2; ++i) {
        optZoom[std::size_t(i)]->setCheckable(true);
        zoomGroup->addButton(optZoom[std::size_t(i)], i);
        zoom->addWidget(optZoom[std::size_t(i)]);
    }
    lblZoom = new QLabel(panel);
    zoom->addWidget(lblZoom);
    zoom->addStretch();
    column->addLayout(zoom);
    return panel;
}

// Check boxes, radio buttons and zoom buttons are connected by clicked, which setChecked does not
// emit, so Form_Load can set them without running their handlers. The combo box and the scroll
// bars signal changes made by code as well.
void frmGIFgdi::wireEvents() {
    // The limits 0 and 10000 are the same as those of the clamps in Form_Load; change them
    // together.
    delayField_ =
        new NumberField(txtDelay, txtDelayD, nullptr, {0, 10000, 0, [] { return "100"; }});
    // Typed text is handed on to the spin bar, and the bar's valueChanged signal then carries the
    // number to the list rows through txtDelayD_Change.
    delayField_->onTextChanged([this](const QString& text) { delayField_->spinTakes(text); });
    loopField_ =
        new NumberField(txtLoopCount, txtLoopCountD, nullptr, {0, 10000, 0, [] { return "0"; }});
    loopField_->onTextChanged([this](const QString& text) { loopField_->spinTakes(text); });
    connect(txtDelayD, &QScrollBar::valueChanged, this, [this] { txtDelayD_Change(); });
    connect(cboColorDepth, &QComboBox::currentIndexChanged, this,
            [this] { cboColorDepth_Click(); });
    connect(chkAllowTransparency, &QCheckBox::clicked, this,
            [this] { chkAllowTransparency_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(optDelayTechnique[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optDelayTechnique_Click(i); });
        connect(optTransparency[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optTransparency_Click(i); });
        connect(optZoom[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { optZoom_Click(i); });
    }
    connect(cmdTransparentColor, &QPushButton::clicked, this,
            [this] { cmdTransparentColor_Click(); });
    connect(lv, &ui::ListView::ItemClick, this,
            [this](const ui::ListItemPtr& item) { lv_ItemClick(item); });
    connect(vsOriginal, &QScrollBar::valueChanged, this, [this] { vsOriginal_Change(); });
    connect(hsOriginal, &QScrollBar::valueChanged, this, [this] { hsOriginal_Change(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // The box reports all its events through this one callback; the id selects the handler, and
    // ids other than the three mouse events are ignored. The arguments come as variants and are
    // converted to the integer types of the handlers.
    events_ = std::make_shared<com::EventSink>([this](com::DispId id,
                                                      const std::vector<com::Variant>& args) {
        const auto arg = [&](std::size_t i) { return com::EventSink::argument(args, i); };
        switch (id) {
            case imagebox::evOnMouseDown:
                ibOriginal_OnMouseDown(std::int16_t(arg(0)), std::int16_t(arg(1)), arg(2), arg(3));
                break;
            case imagebox::evOnMouseMove:
                ibOriginal_OnMouseMove(std::int16_t(arg(0)), arg(1), arg(2));
                break;
            case imagebox::evOnMouseUp:
                ibOriginal_OnMouseUp(std::int16_t(arg(0)), std::int16_t(arg(1)), arg(2), arg(3));
                break;
            default:
                break;
        }
    });
    // The cookie filled in here identifies the connection, and the destructor needs it to end it.
    ibOriginal->Advise(events_, eventsCookie_);
}

// currentIndex() is -1 while nothing is selected; that counts as entry 0, so the result can be
// used as an index.
std::int16_t frmGIFgdi::fncColorDepthIndex() const {
    return std::int16_t(std::max(0, cboColorDepth->currentIndex()));
}

// The controls are filled before the rows, because each new row copies its delay and colour from
// them. s refers to the live record, so a handler that writes to gAnimatedGIF during loading
// changes what s reads.
void frmGIFgdi::Form_Load() {
    const tAnimatedGIF& s = gAnimatedGIF;
    lv->setGridLines(true);
    optZoom[0]->setIcon(QIcon(QPixmap::fromImage(ToolPictures::fncZoomBestFitImage())));
    cPicker = gdi::Picture::fromImage(ToolPictures::fncPickerImage());
    cRelease = gdi::Picture::fromImage(ToolPictures::fncHandImage());

    {
        // Filling the list selects its first entry, which is no choice of the user's.
        const QSignalBlocker quiet(cboColorDepth);
        for (const char* entry : kColorDepths)
            cboColorDepth->addItem(entry);
        // With no entry selected, the assignment after this block is a real change even for index
        // 0, so its signal is sent.
        cboColorDepth->setCurrentIndex(-1);
    }
    // An index outside the table falls back to 0. The blocker is gone by now, so
    // cboColorDepth_Click runs and writes the accepted index back: a stored 9 becomes 0 in the
    // record too.
    cboColorDepth->setCurrentIndex(
        s.iColorDepth >= 0 && s.iColorDepth < int(kColorDepths.size()) ? s.iColorDepth : 0);
    chkLZW->setChecked(s.bUseLZW == 1);
    chkAllowTransparency->setChecked(s.bAllowTransparency == 1);
    picTransparent->setVisible(chkAllowTransparency->isChecked());
    subShowColor(s.lngTransparentColor);
    // The list is still empty, so the change signals raised here reach no rows. A stored delay of
    // 12000 is cut to 10000.
    delayField_->setValue(std::clamp<int>(s.iGlobalFrameDelay, 0, 10000));
    loopField_->setValue(std::clamp<int>(s.iLoopCount, 0, 10000));
    chkProcessTaskBasket->setChecked(s.bProcessTaskBasket == 1);
    optDelayTechnique[s.bFrameDelayTechnique == 0 ? 0 : 1]->setChecked(true);
    optTransparency[s.bTransparencyTechnique == 0 ? 0 : 1]->setChecked(true);
    const int zoom = s.bZoom == 0 ? 0 : 1;
    optZoom[std::size_t(zoom)]->setChecked(true);
    // Checking the button does not emit clicked, so the handler is called directly to bring the
    // image box in line with it.
    optZoom_Click(zoom);

    // Basket rows and list items are both numbered from 1.
    const int count = ToolFrames::fncBasketCount();
    for (int i = 1; i <= count; ++i) {
        const ui::ListItemPtr source = ToolFrames::fncBasketRow(i);
        const ui::ListItemPtr row = lv->listItems().Add(0, {}, source->Text());
        row->setSubItems(1, txtDelay->text());
        row->setSubItems(2, QString::number(cmdTransparentColor->BackColor()));
        // The tag carries the file path: subShowFrame gets it from here, while the visible text is
        // only the name shown.
        row->setTag(source->Tag());
    }
    lblFramesCount->setText(QString::number(count));
    // Selecting the first row gives the per-frame choices a target before the user has clicked
    // anything. An empty basket leaves the preview blank.
    if (count > 0) {
        lv->setSelectedItem(lv->listItems().Item(1));
        subShowFrame(lv->listItems().Item(1)->Tag());
    }
}

// Colour depth and the task basket option are read at the moment of loading. Changing either does
// not reload the picture, so the preview follows with the next frame shown. The depth is passed
// counting from 1: "16 Colors", index 2, goes out as 3.
void frmGIFgdi::subShowFrame(const QString& path) {
    MainWindowBaskets& w = frmMainBaskets();
    modBitmapPro::fncViewImageFile(path, *ibOriginalBox_, std::int16_t(fncColorDepthIndex() + 1),
                                   chkProcessTaskBasket->isChecked() ? 1 : 0,
                                   {w.lvEdit, w.lvEditBatch, w.lvEditPreview});
    subRefreshPreview();
}

// Has to run after each new picture or zoom change, since it fits the view and the scroll bars and
// then shows the zoom in force. If fitting raises an error, the label keeps its last text.
void frmGIFgdi::subRefreshPreview() {
    try {
        modResize::subFitImageBox(picContainerOriginal, *fit_, vsOriginal, hsOriginal);
    } catch (const vb::Err&) {
        return;
    }
    double zoom = 0;
    ibOriginal->Get_Zoom(zoom);
    // Halves go to the even neighbour: 12.5 shows as "12 %" and 13.5 as "14 %".
    lblZoom->setText(QString::number(vb::roundHalfEven(zoom)) + " %");
}

// Index 0 leaves the zoom to the box; any other index turns automatic zoom off first and then
// fixes it at 100 percent.
void frmGIFgdi::optZoom_Click(int index) {
    if (index == 0) {
        ibOriginal->Set_AutoZoom(true);
    } else {
        ibOriginal->Set_AutoZoom(false);
        ibOriginal->Set_Zoom(100);
    }
    subRefreshPreview();
    subRefreshPreview();
}

// The scroll position goes to the picture through the same fitting object that set up the bars.
void frmGIFgdi::vsOriginal_Change() {
    modResize::subScrollImageVertical(*fit_, vsOriginal);
}

void frmGIFgdi::hsOriginal_Change() {
    modResize::subScrollImageHorizontal(*fit_, hsOriginal);
}

// The depth goes into the record on every change, whereas the delay and colour handlers below
// write to the list rows.
void frmGIFgdi::cboColorDepth_Click() {
    gAnimatedGIF.iColorDepth = fncColorDepthIndex();
}

// Only the visibility changes; the colours in the rows stay and are there again when the box is
// ticked once more.
void frmGIFgdi::chkAllowTransparency_Click() {
    picTransparent->setVisible(chkAllowTransparency->isChecked());
}

// The delay technique decides who gets the value. With three rows at 100 and the second selected,
// writing 50 gives 100, 50, 100 under Local and 50 in all rows under Global. Under Local with no
// selection nothing is written.
void frmGIFgdi::subWriteDelay(const QString& delay) {
    if (optDelayTechnique[0]->isChecked()) {
        for (const ui::ListItemPtr& row : lv->listItems().items())
            row->setSubItems(1, delay);
    } else if (const ui::ListItemPtr row = lv->SelectedItem()) {
        row->setSubItems(1, delay);
    }
}

// Works like subWriteDelay, but on sub-item 2 and by the transparency choice. The colour is kept
// as decimal text, which lv_ItemClick turns back into a number.
void frmGIFgdi::subWriteColor(std::int32_t colour) {
    const QString text = QString::number(colour);
    if (optTransparency[0]->isChecked()) {
        for (const ui::ListItemPtr& row : lv->listItems().items())
            row->setSubItems(2, text);
    } else if (const ui::ListItemPtr row = lv->SelectedItem()) {
        row->setSubItems(2, text);
    }
}

// The button's background is the colour in force, the one other methods read back through
// BackColor(); the text field only displays it.
void frmGIFgdi::subShowColor(std::int32_t colour) {
    cmdTransparentColor->setBackColor(colour);
    txtTransparentColor->setText(QString::number(colour));
}

// The radio buttons have already switched when clicked arrives, so the index is not needed. Going
// to Global therefore overwrites every row's own delay with the one in the field.
void frmGIFgdi::optDelayTechnique_Click(int /*index*/) {
    subWriteDelay(txtDelay->text());
}

// Takes the number from the bar instead of the text, so the rows receive a plain integer within
// the bar's range.
void frmGIFgdi::txtDelayD_Change() {
    subWriteDelay(QString::number(txtDelayD->value()));
}

// As with the delay, choosing Global replaces the colours set for single frames, while Frame level
// touches just the selected row.
void frmGIFgdi::optTransparency_Click(int /*index*/) {
    subWriteColor(cmdTransparentColor->BackColor());
}

void frmGIFgdi::cmdTransparentColor_Click() {
    const modCommonDialogAPI::tSelectedColor chosen = modCommonDialogAPI::fncShowColor(this, -1);
    // A cancelled dialog or a negative colour leaves both the button and the rows as they were.
    if (chosen.blnCanceled != 0 || chosen.lngColor < 0)
        return;
    // The number field keeps its text: it follows picking, not the dialog.
    cmdTransparentColor->setBackColor(chosen.lngColor);
    subWriteColor(chosen.lngColor);
}

// Loads a row's values back into the controls. Setting the delay text raises the field's change
// signal, so the spin bar follows without a call here.
void frmGIFgdi::lv_ItemClick(const ui::ListItemPtr& item) {
    if (!item)
        return;
    txtDelay->setText(item->SubItems(1));
    const QString colour = item->SubItems(2).trimmed();
    if (!colour.isEmpty()) {
        try {
            subShowColor(vb::CLng(colour));
        } catch (const vb::Err&) {
            // A colour text that is no number leaves the colour as it is.
        }
    }
    subShowFrame(item->Tag());
}

// Converts a point on the zoomed picture to an image pixel by the ratio of the two sizes: in an
// image 800 wide shown 400 wide, x = 101 reads pixel column 202. It changes just the controls; the
// rows are written when the mouse is released.
void frmGIFgdi::subPickColor(std::int32_t x, std::int32_t y) {
    std::int32_t width = 0, height = 0, zoomedWidth = 0, zoomedHeight = 0;
    ibOriginal->Get_ImageWidth(width);
    ibOriginal->Get_ImageHeight(height);
    ibOriginal->Get_ZoomedWidth(zoomedWidth);
    ibOriginal->Get_ZoomedHeight(zoomedHeight);
    // Both values are divisors below, and they are 0 when there is no picture or a getter gave
    // nothing.
    if (zoomedWidth <= 0 || zoomedHeight <= 0)
        return;
    // The product is formed in double, so a large position times a large width cannot overflow 32
    // bits.
    const auto imageX = std::int32_t(vb::roundHalfEven(double(x) * width / zoomedWidth));
    const auto imageY = std::int32_t(vb::roundHalfEven(double(y) * height / zoomedHeight));
    com::OleColor colour;
    if (ibOriginal->Get_PixelColor(imageX, imageY, colour) != com::S_OK)
        return;  // outside the image
    subShowColor(std::int32_t(colour.Value));
}

void frmGIFgdi::ibOriginal_OnMouseDown(std::int16_t /*button*/, std::int16_t /*shift*/,
                                       std::int32_t x, std::int32_t y) {
    if (chkSelectColor->isChecked()) {
        // Override cursors stack in Qt. A second button pressed during a pick would push another
        // one, while mouse-up takes back just one, so the flag allows a single push.
        if (!picking_)
            QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(cPicker->image())));
        picking_ = true;
        subPickColor(x, y);
    } else {
        modGenericFunctions::subPanStart(ibOriginal->Widget(), cRelease, x, y);
    }
}

// While picking is armed the shown colour follows the pointer; this handler does not look at the
// button state itself.
void frmGIFgdi::ibOriginal_OnMouseMove(std::int16_t /*shift*/, std::int32_t x, std::int32_t y) {
    if (chkSelectColor->isChecked())
        subPickColor(x, y);
    else
        modGenericFunctions::subPanMove(ibOriginal->Widget(), x, y, hsOriginal, vsOriginal);
}

void frmGIFgdi::ibOriginal_OnMouseUp(std::int16_t /*button*/, std::int16_t /*shift*/,
                                     std::int32_t /*x*/, std::int32_t /*y*/) {
    // Each press of the picker button is good for one pick. Unchecking it here sends the next
    // press on the preview back to panning.
    chkSelectColor->setChecked(false);
    // The colour reaches the rows only now, so the many colours passed over while dragging are not
    // written to the list.
    subWriteColor(cmdTransparentColor->BackColor());
    modGenericFunctions::subPanStop(ibOriginal->Widget());
    // picking_ has to decide this, because the picker button was already unchecked above and no
    // longer tells whether a cursor was set.
    if (picking_)
        QApplication::restoreOverrideCursor();
    picking_ = false;
}

void frmGIFgdi::cmdExit_Click() {
    // Closing ends the exec() call in Show.
    close();
}

}  // namespace pixmoor
