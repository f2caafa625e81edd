// The controls of the task option panels and of their button row, with the values and
// captions they have on the form.
#include "tasks/TaskEditor.h"

#include "platform/ui/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

namespace pixmoor {
namespace {

QString fncArrayName(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

template <class T>
T* fncControl(QWidget* parent, const QString& name, QRect geometry) {
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QWidget* fncFrame(QWidget* parent, const char* name, QRect geometry) {
    return fncControl<QWidget>(parent, QString::fromLatin1(name), geometry);
}

QLabel* fncLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* label = fncControl<QLabel>(parent, QString::fromLatin1(name), geometry);
    label->setText(caption);
    return label;
}

QCheckBox* fncCheck(QWidget* parent, const char* name, const char* caption, QRect geometry,
                    bool ticked = false) {
    auto* box = fncControl<QCheckBox>(parent, QString::fromLatin1(name), geometry);
    box->setText(QString::fromLatin1(caption));
    box->setChecked(ticked);
    return box;
}

QLineEdit* fncText(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* box = fncControl<QLineEdit>(parent, name, geometry);
    box->setText(text);
    return box;
}

ui::CommandButton* fncButton(QWidget* parent, const QString& name, const QString& caption,
                             QRect geometry) {
    auto* button = fncControl<ui::CommandButton>(parent, name, geometry);
    button->setText(caption);
    return button;
}

QSlider* fncSlider(QWidget* parent, const char* name, QRect geometry) {
    auto* slider = fncControl<QSlider>(parent, QString::fromLatin1(name), geometry);
    slider->setOrientation(Qt::Horizontal);
    return slider;
}

QScrollBar* fncSpin(QWidget* parent, const char* name, int minimum, int maximum, QRect geometry) {
    auto* bar = fncControl<QScrollBar>(parent, QString::fromLatin1(name), geometry);
    bar->setOrientation(Qt::Vertical);
    // Up raises the number, as the form's spin bars do.
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(true);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    return bar;
}

// An option-button array: members named after the array and their index, the first chosen
// when `firstChosen`. The captions are empty for the arrays that show pictures.
template <std::size_t N>
void subOptionArray(std::array<QRadioButton*, N>& array, QWidget* parent, const char* name,
                    const char* const* captions, int x, int y, int width, int step,
                    bool firstChosen, bool vertical = true) {
    for (std::size_t i = 0; i < N; ++i) {
        const int offset = int(i) * step;
        array[i] = fncControl<QRadioButton>(
            parent, fncArrayName(name, int(i)),
            vertical ? QRect(x, y + offset, width, 20) : QRect(x + offset, y, width, 20));
        array[i]->setText(captions ? QString::fromLatin1(captions[i]) : QString::number(i + 1));
    }
    if (firstChosen)
        array[0]->setChecked(true);
}

}  // namespace

const QString TaskEditor::kNoTaskText =
    QStringLiteral("Select a task from above, or click finish button to exit edit mode.");
const QString TaskEditor::kNoOptionsText =
    QStringLiteral("No Options Available. Click 'Preview' or 'Confirm' below to continue.");

TaskEditor::TaskEditor(Window window, const Panels& panels, QObject* parent)
    : QObject(parent), p(panels), window_(std::move(window)) {
    subCreateButtonRow();
    subCreateCropPanel();
    subCreateResizePanel();
    subCreateSimplePanels();
    subCreateSliderPanels();
    subCreateFramePanels();
    subCreateWatermarkPanel();
    subCreateTextPanel();
    subConnectControls();
    subConnectMouseTools();
}

// The row under the panels: the back-colour row and the position pick (each shown only for
// some tasks), then Reset and Original, then Preview and Confirm.
void TaskEditor::subCreateButtonRow() {
    QWidget* row = p.picEditPanel;
    FrameBackColor = fncFrame(row, "FrameBackColor", {0, 0, 225, 24});
    fncLabel(FrameBackColor, "lblBackColor", QStringLiteral("Back Color"), {4, 2, 70, 20});
    picCropBackColor =
        fncButton(FrameBackColor, QStringLiteral("picCropBackColor"), {}, {80, 1, 40, 22});
    chkCropBackColor = fncCheck(FrameBackColor, "chkCropBackColor", "", {126, 2, 24, 20});
    FrameBackColor->hide();
    picLocation = fncFrame(row, "picLocation", {0, 26, 225, 22});
    chkSelectLocation =
        fncCheck(picLocation, "chkSelectLocation", "Pick a position", {4, 1, 130, 20});
    lblSelectLocation = fncLabel(picLocation, "lblSelectLocation", {}, {136, 1, 85, 20});
    picLocation->hide();
    cmdApply =
        fncButton(row, QStringLiteral("cmdApply"), QStringLiteral("Preview"), {0, 80, 100, 25});
    cmdOK = fncButton(row, QStringLiteral("cmdOK"), QStringLiteral("Confirm"), {102, 80, 100, 25});
}

void TaskEditor::subCreateCropPanel() {
    const char* const modes[] = {"Mouse ", "Key-in"};
    subOptionArray(optCropSelect, p.picCrop, "optCropSelect", modes, 4, 4, 90, 94, false, false);
    optCropSelect[1]->setChecked(true);
    frameCropFixed = fncFrame(p.picCrop, "frameCropFixed", {0, 28, 225, 80});
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int x, y;
    } fields[] = {{&txtCropTop, "txtCropTop", "Top", 4, 4},
                  {&txtCropLeft, "txtCropLeft", "Left", 112, 4},
                  {&txtCropRight, "txtCropRight", "Right", 4, 40},
                  {&txtCropBot, "txtCropBot", "Bottom", 112, 40}};
    for (const auto& field : fields) {
        fncLabel(frameCropFixed, "", QString::fromLatin1(field.caption),
                 {field.x, field.y, 50, 20});
        *field.box = fncText(frameCropFixed, QString::fromLatin1(field.name), QStringLiteral("0"),
                             {field.x + 50, field.y, 50, 20});
    }
    frameCropMouse = fncFrame(p.picCrop, "frameCropMouse", {0, 28, 225, 136});
    auto* cropHint = fncLabel(frameCropMouse, "lblCropMouse",
                              QStringLiteral("Click the button below and select the crop region "
                                             "from the image."),
                              {4, 0, 217, 30});
    cropHint->setWordWrap(true);
    chkCropMouse = fncCheck(frameCropMouse, "chkCropMouse", "Select the region on the preview",
                            {4, 32, 215, 20});
    lblSelectRegionStart = fncLabel(frameCropMouse, "lblSelectRegionStart", {}, {4, 54, 105, 18});
    lblSelectRegionEnd = fncLabel(frameCropMouse, "lblSelectRegionEnd", {}, {112, 54, 105, 18});
    auto* zoomNote = fncLabel(frameCropMouse, "lblCropMouseNote",
                              QStringLiteral("Note: To obtain an adjustable region, you need to "
                                             "view the actual size of the image. (Zoom:100%)"),
                              {4, 74, 217, 44});
    zoomNote->setWordWrap(true);
    frameCropMouse->hide();
    cmbCrop = fncControl<QComboBox>(p.picCrop, QStringLiteral("cmbCrop"), {4, 166, 120, 22});
    cmbCrop->addItems({QStringLiteral("Rectangle"), QStringLiteral("Ellipse")});
}

void TaskEditor::subCreateResizePanel() {
    const char* const modes[] = {"Resize", "Scale"};
    subOptionArray(optResize, p.picResize, "optResize", modes, 4, 4, 90, 94, true, false);
    frameResize = fncFrame(p.picResize, "frameResize", {0, 28, 225, 80});
    fncLabel(frameResize, "lblResizeWidth", QStringLiteral("Width"), {4, 4, 50, 20});
    txtResizeWidth = fncText(frameResize, QStringLiteral("txtResizeWidth"), {}, {60, 4, 60, 20});
    fncLabel(frameResize, "lblResizeHeight", QStringLiteral("Height"), {4, 30, 50, 20});
    txtResizeHeight = fncText(frameResize, QStringLiteral("txtResizeHeight"), {}, {60, 30, 60, 20});
    chkResizeRatio = fncCheck(frameResize, "chkResizeRatio", "Retain Ratio", {4, 56, 150, 20});
    FrameScale = fncFrame(p.picResize, "FrameScale", {0, 28, 225, 80});
    fncLabel(FrameScale, "lblScale", QStringLiteral("Percentage"), {4, 4, 70, 20});
    txtScale = fncText(FrameScale, QStringLiteral("txtScale"), {}, {80, 4, 50, 20});
    FrameScale->hide();
    chkResizeResample = fncCheck(p.picResize, "chkResizeResample", "Resample", {4, 112, 150, 20});
}

// Canvas, flip, rotate, the panel for no options and the red-eye panel.
void TaskEditor::subCreateSimplePanels() {
    const char* const fieldLabels[] = {"Y1", "X1", "X2", "Y2"};
    for (int i = 0; i < 4; ++i) {
        const int x = 4 + (i % 2) * 108, y = 4 + (i / 2) * 28;
        fncLabel(p.picCanvas, "", QString::fromLatin1(fieldLabels[i]), {x, y, 24, 20});
        txtCanvasCustom[std::size_t(i)] = fncText(p.picCanvas, fncArrayName("txtCanvasCustom", i),
                                                  QStringLiteral("0"), {x + 26, y, 60, 20});
    }
    const char* const flips[] = {"Flip Horizontal", "Flip Vertical"};
    subOptionArray(optFlip, p.picFlip, "optFlip", flips, 4, 4, 200, 24, true);

    fncLabel(p.picRotate, "lblDegrees", QStringLiteral("Degrees"), {4, 4, 60, 20});
    txtDegrees =
        fncText(p.picRotate, QStringLiteral("txtDegrees"), QStringLiteral("0"), {66, 4, 50, 20});
    sbDegrees = fncSpin(p.picRotate, "sbDegrees", -180, 180, {117, 4, 17, 20});
    const char* const angles[] = {"-15º", "15º", "45º", "-45º"};
    for (int i = 0; i < 4; ++i)
        cmdAngle[std::size_t(i)] =
            fncButton(p.picRotate, fncArrayName("cmdAngle", i), QString::fromUtf8(angles[i]),
                      {4 + i * 50, 30, 48, 22});
    chkRotateResample = fncCheck(p.picRotate, "chkRotateResample", "Resample", {4, 58, 150, 20});

    lblNothing = fncLabel(p.picNothing, "lblNothing", kNoTaskText, {4, 4, 217, 80});
    lblNothing->setWordWrap(true);
    auto* redEye = fncLabel(p.picRedEye, "lblRedEye",
                            QStringLiteral("Click the button below to activate the Red-Eye "
                                           "selection tool and select the eye region from the "
                                           "preview."),
                            {4, 4, 217, 48});
    redEye->setWordWrap(true);
    chkRedEye = fncCheck(p.picRedEye, "chkRedEye", "Select the eyes", {4, 56, 215, 20});
}

// The panels of one slider each: brightness, contrast, blur, sharpen and the effects' slider.
void TaskEditor::subCreateSliderPanels() {
    const char* const channels[] = {"Red", "Green", "Blue"};
    const struct {
        QWidget* panel;
        QSlider** slider;
        const char* sliderName;
        QLabel** label;
        const char* labelName;
        const char* caption;
    } sliders[] = {
        {p.picBrightness, &sldBrightness, "sldBrightness", &lblBrightessValue, "lblBrightessValue",
         "50"},
        {p.picContrast, &sldContrast, "sldContrast", &lblContrastValue, "lblContrastValue", "50"},
        {p.picBlur, &sldBlur, "sldBlur", &lblBlur, "lblBlur", "1"},
        {p.picSharpen, &sldSharpen, "sldSharpen", &lblSharpen, "lblSharpen", "1"},
        {p.picFilters, &sldFilters, "sldFilters", &lblFilters, "lblFilters", "0"},
    };
    for (const auto& s : sliders) {
        *s.slider = fncSlider(s.panel, s.sliderName, {4, 28, 170, 24});
        *s.label =
            fncLabel(s.panel, s.labelName, QString::fromLatin1(s.caption), {180, 30, 40, 20});
    }
    fncLabel(p.picFilters, "lblSpecify", QStringLiteral("Specify a value:"), {4, 4, 150, 20});
    QCheckBox** const brightness[] = {&chkBrRed, &chkBrGreen, &chkBrBlue};
    QCheckBox** const contrast[] = {&chkConRed, &chkConGreen, &chkConBlue};
    const char* const brNames[] = {"chkBrRed", "chkBrGreen", "chkBrBlue"};
    const char* const conNames[] = {"chkConRed", "chkConGreen", "chkConBlue"};
    for (int i = 0; i < 3; ++i) {
        *brightness[i] =
            fncCheck(p.picBrightness, brNames[i], channels[i], {4 + i * 70, 60, 68, 20}, true);
        *contrast[i] =
            fncCheck(p.picContrast, conNames[i], channels[i], {4 + i * 70, 60, 68, 20}, true);
    }
}

// Frame, mask and shadow: their piece sets and the frame's size and colour.
void TaskEditor::subCreateFramePanels() {
    const char* const styles[] = {"Image", "Color"};
    subOptionArray(OptFrameStyle, p.picFrame, "OptFrameStyle", styles, 4, 4, 90, 94, true, false);
    picFrameImage = fncFrame(p.picFrame, "picFrameImage", {0, 28, 225, 56});
    subOptionArray(OptFrameImage, picFrameImage, "OptFrameImage", nullptr, 4, 4, 50, 54, false,
                   false);
    for (std::size_t i = 4; i < 8; ++i)
        OptFrameImage[i]->move(4 + int(i - 4) * 54, 30);
    picFrameColor = fncFrame(p.picFrame, "picFrameColor", {0, 28, 225, 56});
    picFrameColor->hide();
    fncLabel(p.picFrame, "lblFrameSize", QStringLiteral("Size"), {4, 90, 40, 20});
    txtFrameSize =
        fncText(p.picFrame, QStringLiteral("txtFrameSize"), QStringLiteral("0"), {46, 90, 50, 20});
    vsFrameSize = fncSpin(p.picFrame, "vsFrameSize", 0, 360, {97, 90, 17, 20});
    chkFrameImageResizeCanvas =
        fncCheck(p.picFrame, "chkFrameImageResizeCanvas", "Use canvas space", {4, 116, 200, 20});

    subOptionArray(OptMask, p.picMask, "OptMask", nullptr, 4, 4, 50, 54, false, false);
    for (std::size_t i = 4; i < 8; ++i)
        OptMask[i]->move(4 + int(i - 4) * 54, 30);
    sldMask = fncSlider(p.picMask, "sldMask", {4, 60, 170, 24});
    lblMask = fncLabel(p.picMask, "lblMask", QStringLiteral("50"), {180, 62, 40, 20});
    chkMaskTransparent =
        fncCheck(p.picMask, "chkMaskTransparent", "Transparent", {4, 90, 150, 20}, true);

    subOptionArray(OptShadow, p.picShadow, "OptShadow", nullptr, 4, 4, 50, 54, false, false);
    for (std::size_t i = 4; i < 8; ++i)
        OptShadow[i]->move(4 + int(i - 4) * 54, 30);
}

void TaskEditor::subCreateWatermarkPanel() {
    QWidget* panel = p.picWatermark;
    p.cboMergeStyle->setGeometry(4, 4, 110, 22);
    cmdSelectMerge = fncButton(panel, QStringLiteral("cmdSelectMerge"),
                               QStringLiteral("Select Image"), {116, 4, 86, 22});
    picWatermarkImageContainer = fncFrame(panel, "picWatermarkImageContainer", {4, 30, 120, 90});
    picWatermarkImage = fncControl<ui::PictureBox>(
        picWatermarkImageContainer, QStringLiteral("picWatermarkImage"), {0, 0, 120, 90});
    picWatermarkImage->setMouseTracking(true);
    picWatermarkImage->installEventFilter(this);
    lblWatermarkResolution = fncLabel(panel, "lblWatermarkResolution", {}, {130, 30, 90, 20});
    sldWatermarkTransparency = fncSlider(panel, "sldWatermarkTransparency", {4, 124, 170, 24});
    lblWatermarkTransparency =
        fncLabel(panel, "lblWatermarkTransparency", QStringLiteral("50"), {180, 126, 40, 20});
    chkWatermarkTransparent =
        fncCheck(panel, "chkWatermarkTransparent", "Transparent", {4, 152, 100, 20}, true);
    picTransparentOptions = fncFrame(panel, "picTransparentOptions", {110, 150, 110, 24});
    picWatermarkTransparentColor = fncButton(
        picTransparentOptions, QStringLiteral("picWatermarkTransparentColor"), {}, {0, 1, 40, 22});
    chkWatermarkTransparentColor =
        fncCheck(picTransparentOptions, "chkWatermarkTransparentColor", "", {46, 2, 24, 20});
}

void TaskEditor::subCreateTextPanel() {
    QWidget* panel = p.picText;
    txtDraw = fncControl<QTextEdit>(panel, QStringLiteral("txtDraw"), {4, 4, 198, 44});
    txtDraw->setAcceptRichText(false);
    p.ComboFontFamily->setGeometry(4, 52, 150, 22);
    p.comboFontSize->setGeometry(156, 52, 46, 22);
    p.comboFontSize->setEditable(true);
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
    } styles[] = {{&chkTextBold, "chkTextBold", "B"},
                  {&chkTextItalic, "chkTextItalic", "I"},
                  {&chkTextUnderline, "chkTextUnderline", "U"}};
    int x = 4;
    for (const auto& style : styles) {
        *style.box = fncCheck(panel, style.name, style.caption, {x, 78, 36, 20});
        x += 38;
    }
    cmdTextColor = fncButton(panel, QStringLiteral("cmdTextColor"), {}, {120, 77, 30, 22});
    chkTransparent =
        fncCheck(panel, "chkTransparent", "Transparent background", {4, 102, 170, 20}, true);
    cmdTextBackground =
        fncButton(panel, QStringLiteral("cmdTextBackground"), {}, {180, 101, 30, 22});
    cmdTextBackground->hide();
    p.cboPosition->setGeometry(4, 126, 150, 22);
    p.ComboFilter->hide();
    chkAntiAlias = fncCheck(panel, "chkAntiAlias", "Anti-Alias", {4, 126, 100, 20});
    chkAntiAlias->hide();
    picTextOrientation = fncFrame(panel, "picTextOrientation", {4, 150, 60, 22});
    subOptionArray(OptTextOrientation, picTextOrientation, "OptTextOrientation", nullptr, 0, 0, 28,
                   30, true, false);
    picTextAlignment = fncFrame(panel, "picTextAlignment", {70, 150, 100, 22});
    subOptionArray(OptTextAlignment, picTextAlignment, "OptTextAlignment", nullptr, 0, 0, 30, 32,
                   true, false);
    picTextOrientationCustom = fncFrame(panel, "picTextOrientationCustom", {4, 150, 160, 22});
    fncLabel(picTextOrientationCustom, "lblTextAngle", QStringLiteral("Angle"), {0, 1, 40, 20});
    txtTextAngle = fncText(picTextOrientationCustom, QStringLiteral("txtTextAngle"),
                           QStringLiteral("0"), {42, 1, 50, 20});
    vsbTextAngle = fncSpin(picTextOrientationCustom, "vsbTextAngle", -180, 180, {93, 1, 17, 20});
    picTextOrientationCustom->hide();
}

}  // namespace pixmoor
