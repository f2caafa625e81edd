// The optimized save dialog: its controls, layout, views, panning and colour picking.
#include "tools/frmSaveAdvanced.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "core/helpers/modButtonPicture.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/helpers/modResize.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/ResumeNext.h"
#include "tools/ToolFitMenu.h"
#include "tools/ToolFormParts.h"
#include "tools/ToolImageBox.h"
#include "tools/ToolPictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pixmoor {
namespace {

using imagebox::ImageBox;

// The smallest window, in twips.
constexpr double kMinWidthTwips = 9500;
constexpr double kMinHeightTwips = 6000;
// The option strip: its height, and where the format panels sit in it.
constexpr int kOptionsHeight = 128;
// Relative to picOptions. The four format panels share this one rectangle and so lie on top of
// each other; its bottom, 26 + 90 = 116, stays within the 128 pixels of the strip.
const QRect kFormatPanelPlace(250, 26, 265, 90);
// Height of the row above each view. The Zoom button in that row is 2 pixels taller, and
// subArrangeControls takes this height off the view below it.
constexpr int kCaptionHeight = 18;
constexpr int kBarThickness = 16;

// Makes a format panel hidden, because the panels overlap. The geometry set here is provisional:
// buildOptions moves all four once it knows the width of the depth list and of the widest panel.
QFrame* advancedPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setGeometry(kFormatPanelPlace);
    panel->hide();
    return panel;
}

// A group of two options side by side.
QGroupBox* advancedOptionGroup(QWidget* parent, const QString& title,
                               std::array<QRadioButton*, 2>& options, const char* first,
                               const char* second) {
    // Fills the caller's array, so the form's option members are valid only after this has run.
    // The returned group box owns the layout, the button group and both options through Qt
    // parenting.
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(6, 0, 6, 0);
    auto* exclusive = new QButtonGroup(group);
    options = {new QRadioButton(first, group), new QRadioButton(second, group)};
    for (int i = 0; i < 2; ++i) {
        // The button id equals the array index, the same 0 or 1 that wireEvents hands to the click
        // handlers.
        exclusive->addButton(options[std::size_t(i)], i);
        layout->addWidget(options[std::size_t(i)]);
    }
    return group;
}

// The check box that picks a colour from the image: pressed in while picking.
QCheckBox* advancedPickBox(QWidget* parent, const gdi::PicturePtr& picture) {
    // The checked state is the picking mode itself: the mouse handlers test it on every press and
    // move, and releasing the mouse clears it. The picture must already be loaded, since its image
    // is read here.
    auto* box = new QCheckBox(parent);
    box->setIcon(QIcon(QPixmap::fromImage(picture->image())));
    box->setToolTip(QStringLiteral("Pick the colour from the image"));
    return box;
}

}  // namespace

// The order matters: the pick boxes take their icon from cPicker while the form is being built,
// and wireEvents dereferences controls that buildForm creates. The minimum width set here is
// provisional, as buildOptions may raise it.
frmSaveAdvanced::frmSaveAdvanced(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save with interactive preview");
    setModal(false);
    setMinimumSize(ui::twipsToPixels(kMinWidthTwips), ui::twipsToPixels(kMinHeightTwips));
    cPicker = gdi::Picture::fromImage(ToolPictures::fncPickerImage());
    cRelease = gdi::Picture::fromImage(ToolPictures::fncHandImage());
    buildForm();
    wireEvents();
}

// This body runs before Qt deletes the child widgets, so cmdZoom still exists when its picture is
// removed.
frmSaveAdvanced::~frmSaveAdvanced() {
    modButtonPicture::subRemoveButtonPicture(cmdZoom);
}

// Does nothing when the main window has no loaded image. Otherwise each call builds a new modeless
// form that no variable keeps; it deletes itself on closing, so callers get no pointer to hold on
// to.
void frmSaveAdvanced::subShow(QWidget* owner) {
    const MainWindowBaskets& main = frmMainBaskets();
    if (!main.ibMain || !main.ibMain->ImageLoaded())
        return;
    auto* form = new frmSaveAdvanced(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Settings are loaded before the window is shown, so the first layout already works with the
    // loaded values.
    form->Form_Load();
    form->show();
}

// The views come first because buildStatusBar reads the picture of picZoom, which buildViews
// creates.
void frmSaveAdvanced::buildForm() {
    buildViews();
    buildOptions();
    buildStatusBar();
}

void frmSaveAdvanced::buildViews() {
    // Builds one view and stores its parts in the members passed by reference. The image box's own
    // scroll bars are switched off; the two separate bars made here take their place and are
    // connected in wireEvents.
    const auto view = [this](const char* caption, QLabel*& label, QWidget*& container,
                             std::unique_ptr<ToolImageBox>& box, QScrollBar*& horizontal,
                             QScrollBar*& vertical) {
        label = new QLabel(caption, this);
        container = new QWidget(this);
        container->setAutoFillBackground(true);
        box = std::make_unique<ToolImageBox>(container);
        box->call(&ImageBox::Set_Zoom, 100.0);
        box->call(&ImageBox::Set_ShowScrollBars, false);
        horizontal = new QScrollBar(Qt::Horizontal, this);
        vertical = new QScrollBar(Qt::Vertical, this);
        // Both views report to the same ibOriginal_ handlers, so a drag in either one pans both
        // and a colour can be picked from either. The handlers are not told which view the
        // coordinates came from.
        box->OnMouseDown = [this](std::int16_t, std::int16_t, std::int32_t x, std::int32_t y) {
            ibOriginal_OnMouseDown(x, y);
        };
        box->OnMouseMove = [this](std::int16_t, std::int32_t x, std::int32_t y) {
            ibOriginal_OnMouseMove(x, y);
        };
        box->OnMouseUp = [this](std::int16_t, std::int16_t, std::int32_t, std::int32_t) {
            ibOriginal_OnMouseUp();
        };
    };
    view("Original", lblOriginal, picContainerOriginal, ibOriginal, hsOriginal, vsOriginal);
    view("Optimized", lblOptimized, picContainerOptimized, ibOptimized, hsOptimized, vsOptimized);
    ibOriginal->call(&ImageBox::Set_SelectionVisible, false);
    lblSize = new QLabel(this);
    lblSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblSize->font();
    bold.setBold(true);
    lblSize->setFont(bold);
    lblSize->setStyleSheet(QStringLiteral("color: red"));

    cmdZoom = new QPushButton(this);
    cmdZoom->setText(QStringLiteral("      Zoom"));
    picZoom = ToolFitMenu::fncButtonPicture(this);
    // Room for the picture and the longest caption the button takes ("Actual Size").
    zoomWidth_ = std::max(110, 5 + picZoom->width() + 12 +
                                   cmdZoom->fontMetrics().horizontalAdvance(QStringLiteral("Actual Size")) + 16);
    cmdZoom->resize(zoomWidth_, kCaptionHeight + 2);
    // Fills mnuPreview with the menu's actions and passes the index of the chosen one to
    // mnuPreview_Click, where 1 means a fixed 100% and anything else means fit to the view.
    mnuView =
        ToolFitMenu::fncBuild("View", this, mnuPreview, [this](int i) { mnuPreview_Click(i); });
}

// Lays the strip out from left to right: format list, depth list, format panels. Each position
// depends on the width measured before it, and the sum gives the window's minimum width, so the
// steps cannot be reordered freely.
void frmSaveAdvanced::buildOptions() {
    picOptions = new QWidget(this);
    auto* formatLabel = new QLabel("Format", picOptions);
    formatLabel->setGeometry(10, 6, 90, 18);
    cboFormat = new QComboBox(picOptions);
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    cboFormat->setGeometry(10, 26, 90, 22);
    formatLabel->setBuddy(cboFormat);
    picColorDepth = new QWidget(picOptions);
    auto* depthLabel = new QLabel("Color Depth", picColorDepth);
    cboColorFormat = new QComboBox(picColorDepth);
    cboColorFormat->setObjectName(QStringLiteral("cboColorFormat"));
    depthLabel->setBuddy(cboColorFormat);
    // The depth list is as wide as its longest entry; the format panels stand right of it, at
    // their design place or further right where the list needs more room.
    int depthWidth = 130;
    for (const char* entry : {"24 bit (true color)", "256 Colors", "256 Grayscale", "16 Colors",
                              "16 Grayscale", "Monochrome", "Monochrome B/W"}) {
        // The style adds the frame and the arrow to the bare text size, so the result is the width
        // of the whole combo box and not just of its text.
        QStyleOptionComboBox option;
        option.initFrom(cboColorFormat);
        const QSize text(cboColorFormat->fontMetrics().horizontalAdvance(QLatin1String(entry)),
                         cboColorFormat->fontMetrics().height());
        depthWidth = std::max(depthWidth, cboColorFormat->style()
                                              ->sizeFromContents(QStyle::CT_ComboBox, &option, text,
                                                                 cboColorFormat)
                                              .width());
    }
    picColorDepth->setGeometry(110, 6, depthWidth, 44);
    depthLabel->setGeometry(0, 0, depthWidth, 18);
    cboColorFormat->setGeometry(0, 20, depthWidth, 22);
    picFrameJPG = buildJpgPanel();
    picFrameGIF = buildGifPanel();
    picFramePNG = buildPngPanel();
    picFrameTiff = buildTiffPanel();
    QRect place = kFormatPanelPlace;
    // QRect::right() is the last pixel inside, so 11 leaves a gap of 10. With a depth width of 130
    // the list ends at 239 and the panels stay at 250; with 150 it ends at 259 and they move to
    // 270.
    place.moveLeft(std::max(place.left(), picColorDepth->geometry().right() + 11));
    for (QFrame* panel : {picFrameJPG, picFrameGIF, picFramePNG, picFrameTiff})
        place.setWidth(std::max(place.width(), panel->minimumSizeHint().width()));
    // A second loop, because the shared width is final only after every panel has been measured.
    for (QFrame* panel : {picFrameJPG, picFrameGIF, picFramePNG, picFrameTiff})
        panel->setGeometry(place);
    cmdSave = new QPushButton("Save Optimized As", picOptions);
    cmdCancel = new QPushButton("Exit", picOptions);
    cmdSave->setDefault(true);
    // Both buttons get this width, which is at least 130 and grows with the caption of cmdSave.
    buttonsWidth_ = std::max(130, cmdSave->sizeHint().width());
    // The window is never narrower than its option strip.
    minimumWidth_ = std::max(ui::twipsToPixels(kMinWidthTwips), place.right() + 20 + buttonsWidth_);
    // With the panels at 250 and 265 wide, right() is 514 and the strip needs 514 + 20 + 130 = 664
    // pixels. The buttons then start at 664 - 10 - 130 = 524, just clear of the panels.
    setMinimumWidth(minimumWidth_);
}

QFrame* frmSaveAdvanced::buildJpgPanel() {
    QFrame* panel = advancedPanel(picOptions, "picFrameJPG");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* quality = new QHBoxLayout;
    quality->addWidget(new QLabel("Quality", panel));
    // Creates the slider, the text box and its small scroll bar through the reference arguments,
    // so it must come before they are added to the layout. The function passed last supplies the
    // stored quality as text.
    jpgQualityField_ =
        toolparts::newQualityField(panel, sldJPGQuality, txtJPGQuality, txtJPGQualityD,
                                   [] { return QString::number(gSaveAdvanced.JPG.iJPGQuality); });
    quality->addWidget(sldJPGQuality, 1);
    quality->addWidget(NumberField::newPair(panel, txtJPGQuality, txtJPGQualityD));
    layout->addLayout(quality);
    layout->addWidget(
        advancedOptionGroup(panel, "Encoding:", optJPGEncoding, "Standard", "Progressive"));
    layout->addStretch();
    return panel;
}

// The back colour of cmdGIFTransparentColor shows the transparent colour; subPickColor sets it
// while chkGIFPickColor is checked.
QFrame* frmSaveAdvanced::buildGifPanel() {
    QFrame* panel = advancedPanel(picOptions, "picFrameGIF");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* transparency = new QHBoxLayout;
    chkGIFTransparent = new QCheckBox("Transparent", panel);
    cmdGIFTransparentColor = new ui::CommandButton(panel);
    cmdGIFTransparentColor->setFixedSize(40, 18);
    cmdGIFTransparentColor->setToolTip(QStringLiteral("Transparent colour: click to choose another"));
    chkGIFPickColor = advancedPickBox(panel, cPicker);
    transparency->addWidget(chkGIFTransparent);
    transparency->addWidget(cmdGIFTransparentColor);
    transparency->addWidget(chkGIFPickColor);
    transparency->addStretch();
    layout->addLayout(transparency);
    layout->addWidget(advancedOptionGroup(panel, "Compression:", optGIFCompression, "None", "LZW"));
    layout->addStretch();
    return panel;
}

// Has the same transparency controls as the GIF panel but no compression choice. Its pick box is
// the second one that the mouse handlers test.
QFrame* frmSaveAdvanced::buildPngPanel() {
    QFrame* panel = advancedPanel(picOptions, "picFramePNG");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    chkPNGTransparent = new QCheckBox("Transparent", panel);
    cmdPNGtransprentColor = new ui::CommandButton(panel);
    cmdPNGtransprentColor->setFixedSize(40, 18);
    cmdPNGtransprentColor->setToolTip(QStringLiteral("Transparent colour: click to choose another"));
    chkPNGpickColor = advancedPickBox(panel, cPicker);
    layout->addWidget(chkPNGTransparent, 0, Qt::AlignTop);
    layout->addWidget(cmdPNGtransprentColor, 0, Qt::AlignTop);
    layout->addWidget(chkPNGpickColor, 0, Qt::AlignTop);
    layout->addStretch();
    return panel;
}

// The compression list is left empty here; only its place in the panel is set up.
QFrame* frmSaveAdvanced::buildTiffPanel() {
    QFrame* panel = advancedPanel(picOptions, "picFrameTiff");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Compression", panel), 0, Qt::AlignTop);
    cboTIFFCompression = new QComboBox(panel);
    layout->addWidget(cboTIFFCompression, 0, Qt::AlignTop);
    layout->addStretch();
    return panel;
}

// Creates one text label per key and files it in sbPanels_, through which subSetPanel and
// fncPanelText reach it. A new panel needs its key in this list, and a widest text if its width
// should hold still.
void frmSaveAdvanced::buildStatusBar() {
    sb = new QStatusBar(this);
    sb->setSizeGripEnabled(true);
    for (const char* key : {"zoom", "resolution", "format", "size"}) {
        auto* panel = new QWidget(sb);
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(2, 0, 2, 0);
        if (QLatin1String(key) == QLatin1String("zoom")) {
            auto* picture = new QLabel(panel);
            picture->setPixmap(QPixmap::fromImage(picZoom->Picture()->image()));
            layout->addWidget(picture);
        }
        auto* text = new QLabel(panel);
        // Room for the longest text of the panel, so that it does not change size with the
        // text ("1000%", "WBMP", "99999 x 99999").
        const char* const widest = QLatin1String(key) == QLatin1String("zoom")       ? "1000%"
                                   : QLatin1String(key) == QLatin1String("format")     ? "WBMP"
                                   : QLatin1String(key) == QLatin1String("resolution") ? "99999 x 99999"
                                                                                        : "";
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QLatin1String(widest)));
        layout->addWidget(text);
        // Only the size panel stretches and takes the rest of the bar. That is why it needs no
        // widest text: its minimum width comes from an empty string and is 0.
        sb->addWidget(panel, QLatin1String(key) == QLatin1String("size") ? 1 : 0);
        sbPanels_[QString::fromLatin1(key)] = text;
    }
}

// The combo boxes and the quality slider also signal when code changes them, so their handlers are
// skipped while blnLoading_ is set. The check boxes and options use clicked, which Qt does not
// emit for setChecked, and need no such guard.
void frmSaveAdvanced::wireEvents() {
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] {
        if (!blnLoading_)
            cboFormat_Click();
    });
    connect(cboColorFormat, &QComboBox::currentIndexChanged, this, [this] {
        if (!blnLoading_)
            cboColorFormat_Click();
    });
    connect(cboTIFFCompression, &QComboBox::currentIndexChanged, this, [this] {
        if (!blnLoading_)
            cboTIFFCompression_Click();
    });
    connect(chkGIFTransparent, &QCheckBox::clicked, this,
            &frmSaveAdvanced::chkGIFTransparent_Click);
    connect(chkPNGTransparent, &QCheckBox::clicked, this,
            &frmSaveAdvanced::chkPNGTransparent_Click);
    connect(cmdGIFTransparentColor, &QPushButton::clicked, this,
            &frmSaveAdvanced::cmdGIFTransparentColor_Click);
    connect(cmdPNGtransprentColor, &QPushButton::clicked, this,
            &frmSaveAdvanced::cmdPNGtransprentColor_Click);
    for (int i = 0; i < 2; ++i) {
        connect(optGIFCompression[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optGIFCompression_Click(i); });
        connect(optJPGEncoding[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optJPGEncoding_Click(i); });
    }
    jpgQualityField_->onSliderChanged([this](int) {
        if (!blnLoading_)
            sldJPGQuality_Change();
    });
    connect(cmdZoom, &QPushButton::clicked, this, &frmSaveAdvanced::cmdZoom_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSaveAdvanced::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSaveAdvanced::cmdCancel_Click);
    const auto scroll = [this](QScrollBar* bar, ToolImageBox& box, bool vertical) {
        // The box is captured by reference and used long after this function returns. ibOriginal
        // and ibOptimized must therefore keep the same objects for as long as the form lives;
        // replacing one would leave its scroll bars with a dangling reference.
        connect(bar, &QScrollBar::valueChanged, this, [bar, &box, vertical] {
            vb::ResumeNext([&] {
                if (vertical)
                    modResize::subScrollImageVertical(box, bar);
                else
                    modResize::subScrollImageHorizontal(box, bar);
            });
        });
    };
    scroll(vsOriginal, *ibOriginal, true);
    scroll(hsOriginal, *ibOriginal, false);
    scroll(vsOptimized, *ibOptimized, true);
    scroll(hsOptimized, *ibOptimized, false);
}

// Must follow the constructor, which creates the controls; subShow calls it once, before showing
// the form.
void frmSaveAdvanced::Form_Load() {
    subLoadSettings();
}

// An unknown key is ignored. The valid keys are the four that buildStatusBar registers: zoom,
// resolution, format and size.
void frmSaveAdvanced::subSetPanel(const QString& key, const QString& text) {
    if (QLabel* panel = sbPanels_.count(key) ? sbPanels_.at(key) : nullptr)
        panel->setText(text);
}

// Returns a null string for an unknown key, which a caller cannot tell by isEmpty() from a panel
// that has no text yet.
QString frmSaveAdvanced::fncPanelText(const QString& key) const {
    const auto found = sbPanels_.find(key);
    return found == sbPanels_.end() ? QString() : found->second->text();
}

void frmSaveAdvanced::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    subArrangeControls();
}

// Places everything from the bottom up: status bar, option strip, then the views in the remaining
// height. The image boxes are fitted only after their containers have the new size, and the zoom
// is read last. Besides resizeEvent, mnuPreview_Click calls this directly.
void frmSaveAdvanced::subArrangeControls() {
    vb::ResumeNext([&] {
        const int minWidth = minimumWidth_;
        const int minHeight = ui::twipsToPixels(kMinHeightTwips);
        // On a visible window this resize can bring a nested resizeEvent and run the layout again;
        // the nested pass finds the size sufficient and goes no deeper. The lines below read
        // width() and height() afresh and so use the enlarged size.
        if (width() < minWidth || height() < minHeight)
            resize(std::max(width(), minWidth), std::max(height(), minHeight));
        const int statusHeight = sb->sizeHint().height();
        sb->setGeometry(0, height() - statusHeight, width(), statusHeight);
        const int optionsTop = height() - statusHeight - kOptionsHeight;
        picOptions->setGeometry(0, optionsTop, width(), kOptionsHeight);
        cmdSave->setGeometry(width() - 10 - buttonsWidth_, 26, buttonsWidth_, 26);
        cmdCancel->setGeometry(width() - 10 - buttonsWidth_, 58, buttonsWidth_, 26);

        // The two views, each half the area less 7 pixels.
        const int viewHeight = optionsTop - 5;
        // At a window width of 800 each view is 393 wide: the left one covers 5 to 397, the right
        // one starts at 402 and ends at 794.
        const int panelWidth = width() / 2 - 7;
        const int middle = width() / 2;
        const auto place = [&](int left, QLabel* caption, QWidget* container,
                               QScrollBar* horizontal, QScrollBar* vertical) {
            caption->setGeometry(left, 5, panelWidth, kCaptionHeight);
            const int top = 5 + kCaptionHeight;
            const int innerWidth = panelWidth - kBarThickness;
            // The caption row and the horizontal bar come off the height, so the bar ends where
            // the option strip begins. With optionsTop at 400, viewHeight is 395, innerHeight is
            // 361, the container starts at 23 and the bar covers 384 to 399.
            const int innerHeight = viewHeight - kCaptionHeight - kBarThickness;
            container->setGeometry(left, top, innerWidth, innerHeight);
            vertical->setGeometry(left + innerWidth, top, kBarThickness, innerHeight);
            horizontal->setGeometry(left, top + innerHeight, innerWidth, kBarThickness);
        };
        place(5, lblOriginal, picContainerOriginal, hsOriginal, vsOriginal);
        place(middle + 2, lblOptimized, picContainerOptimized, hsOptimized, vsOptimized);
        // Shares the row of the "Optimized" caption, whose label spans the full width. The text is
        // right-aligned to keep clear of the caption, and the raise below keeps it on top.
        lblSize->setGeometry(middle + 2, 5, panelWidth - kBarThickness, kCaptionHeight);
        // The button's right edge meets the left edge of the vertical bar: with a panel width of
        // 393 and a button width of 110 it starts at 272 and ends at 382, where the bar begins.
        cmdZoom->setGeometry(5 + panelWidth - zoomWidth_ - kBarThickness, 2, zoomWidth_,
                             kCaptionHeight + 2);
        lblSize->raise();
    });
    vb::ResumeNext([&] {
        modResize::subFitImageBox(picContainerOriginal, *ibOriginal, vsOriginal, hsOriginal);
    });
    vb::ResumeNext([&] {
        modResize::subFitImageBox(picContainerOptimized, *ibOptimized, vsOptimized, hsOptimized);
    });
    // Read after both fits, because with automatic zoom the factor can change with the container
    // size. The panel shows the zoom of the original view only.
    vb::ResumeNext([&] {
        subSetPanel(
            "zoom",
            QString::number(vb::roundHalfEven(ibOriginal->get<double>(&ImageBox::Get_Zoom))) + "%");
    });
}

void frmSaveAdvanced::cmdZoom_Click() {
    ToolFitMenu::subPopup(mnuView, cmdZoom);
}

// Applies the same zoom mode to both views so that they stay comparable, and records it in
// gSaveAdvanced.bView as 1 for the fixed 100% and 0 for fitting.
void frmSaveAdvanced::mnuPreview_Click(int index) {
    ToolFitMenu::subTick(mnuPreview, index == 1 ? 1 : 0, cmdZoom, QStringLiteral("   "));
    vb::ResumeNext([&] {
        for (ToolImageBox* box : {ibOriginal.get(), ibOptimized.get()}) {
            if (index == 1) {
                box->call(&ImageBox::Set_AutoZoom, false);
                box->call(&ImageBox::Set_Zoom, 100.0);
            } else {
                box->call(&ImageBox::Set_AutoZoom, true);
            }
        }
    });
    gSaveAdvanced.bView = std::uint8_t(index == 1 ? 1 : 0);
    // A change of zoom does not resize the window, so no resizeEvent would refit the views, adjust
    // the scroll bars or update the zoom panel; the layout has to be called here.
    subArrangeControls();
    subArrangeControls();
}

// Serves both views. With a pick box checked, the press samples a colour and starts no pan;
// otherwise panning starts in both boxes from the same point.
void frmSaveAdvanced::ibOriginal_OnMouseDown(std::int32_t x, std::int32_t y) {
    if (chkGIFPickColor->isChecked() || chkPNGpickColor->isChecked()) {
        vb::ResumeNext([&] {
            const QCursor pointer(QPixmap::fromImage(cPicker->image()));
            // Override cursors form an application-wide stack, so this one stays in force over
            // every window until ibOriginal_OnMouseUp takes it off.
            QApplication::setOverrideCursor(pointer);
        });
        subPickColor(x, y);
        return;
    }
    for (ToolImageBox* box : {ibOriginal.get(), ibOptimized.get()})
        modGenericFunctions::subPanStart(box->widget(), cRelease, x, y);
}

// While a pick box is checked, each reported move samples again, so the button's colour follows
// the pointer. Otherwise each view is panned by the same pointer position but through its own pair
// of scroll bars.
void frmSaveAdvanced::ibOriginal_OnMouseMove(std::int32_t x, std::int32_t y) {
    if (chkGIFPickColor->isChecked() || chkPNGpickColor->isChecked()) {
        subPickColor(x, y);
        return;
    }
    modGenericFunctions::subPanMove(ibOriginal->widget(), x, y, hsOriginal, vsOriginal);
    modGenericFunctions::subPanMove(ibOptimized->widget(), x, y, hsOptimized, vsOptimized);
}

void frmSaveAdvanced::ibOriginal_OnMouseUp() {
    // Must be read before the boxes are cleared below; afterwards it would be false and the
    // picking cursor would never be restored.
    const bool picking = chkGIFPickColor->isChecked() || chkPNGpickColor->isChecked();
    chkGIFPickColor->setChecked(false);
    chkPNGpickColor->setChecked(false);
    if (picking)
        QApplication::restoreOverrideCursor();
    for (ToolImageBox* box : {ibOriginal.get(), ibOptimized.get()})
        modGenericFunctions::subPanStop(box->widget());
}

// Samples from the optimized image, whichever view the pointer is in, and shows the result as the
// button's back colour. If both pick boxes are checked, the GIF button gets the colour.
void frmSaveAdvanced::subPickColor(std::int32_t x, std::int32_t y) {
    ui::CommandButton* button =
        chkGIFPickColor->isChecked() ? cmdGIFTransparentColor : cmdPNGtransprentColor;
    vb::ResumeNext([&] {
        // The pointer's position on the shown image, in image pixels at any zoom.
        const double zoomedWidth = std::max(1, ibOptimized->ZoomedWidth());
        // The lower limit of 1, here and for the width, keeps the divisions below from dividing by
        // zero when nothing is shown.
        const double zoomedHeight = std::max(1, ibOptimized->ZoomedHeight());
        // An image 2000 pixels wide shown 500 wide turns x = 100 into 100 * 2000 / 500 = 400. The
        // division is in floating point and the cast drops the fraction, so 336.67 becomes 336.
        const auto imageX = std::int32_t(x * ibOptimized->ImageWidth() / zoomedWidth);
        const auto imageY = std::int32_t(y * ibOptimized->ImageHeight() / zoomedHeight);
        const auto colour =
            ibOptimized->get<com::OleColor>(&ImageBox::Get_PixelColor, imageX, imageY);
        // A value with all bits set counts as no colour, and the button keeps the one it had.
        // Otherwise only the low 24 bits are used, so 0x01020304 becomes 0x020304.
        if (colour.Value != 0xFFFFFFFFu)
            button->setBackColor(std::int32_t(colour.Value & 0xFFFFFFu));
    });
}

}  // namespace pixmoor
