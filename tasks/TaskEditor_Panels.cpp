// The controls of the task option panels and of their button row, with the values and
// captions they have on the form.
#include "tasks/TaskEditor.h"

#include "platform/ui/PictureBox.h"
#include "tasks/TaskPanelPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace pixmoor {
namespace {

// Room a picture button keeps for its picture at the left of its face (modButtonPicture draws
// it 5 pixels in), and the padding around a button's caption.
constexpr int kPictureSpace = 5 + 16 + 10;
// For example, with a caption 60 pixels wide, a picture button's minimum width comes to 31 + 60 +
// 20 = 111 pixels in subCreateButtonRow.
constexpr int kButtonPadding = 20;

// Appends the index to the array's name without a separator, so index 1 of "optCropSelect" is
// named "optCropSelect1".
QString fncArrayName(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

// Measures in the font the widget has at the time of the call and adds no padding, so a font
// changed later needs a new measurement. Callers add kButtonPadding where the text has a button
// face around it.
int fncTextWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

// Takes plain literals, such as the sample texts that reserve room for a label. A text with
// characters outside Latin-1 must go through the QString form above.
int fncTextWidth(const QWidget* widget, const char* text) {
    return fncTextWidth(widget, QString::fromLatin1(text));
}

// A control of the panels; the panels lay their controls out, so a control is placed by
// `geometry` only when one is given.
template <class T>
T* fncControl(QWidget* parent, const QString& name, QRect geometry) {
    // The parent owns the control, so the pointers handed out by these helpers are not to be
    // deleted by their holders.
    auto* control = new T(parent);
    control->setObjectName(name);
    // An argument of {} gives a QRect whose width and height are both 0, for which isNull() holds.
    // The control then waits for a layout to place it.
    if (!geometry.isNull())
        control->setGeometry(geometry);
    return control;
}

// A bare container without border or caption. Besides grouping controls for showing and hiding, a
// separate parent keeps the radio buttons inside it exclusive among themselves and independent of
// those outside.
QWidget* fncFrame(QWidget* parent, const char* name, QRect geometry) {
    return fncControl<QWidget>(parent, QString::fromLatin1(name), geometry);
}

QLabel* fncLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* label = fncControl<QLabel>(parent, QString::fromLatin1(name), geometry);
    label->setText(caption);
    return label;
}

// A label of several lines that wraps at its width.
QLabel* fncWrapped(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = fncLabel(parent, name, text, {});
    // Wrapping makes the label's height depend on its width, and so the height of the layout that
    // holds it. subSizePanels settles the common width before it measures heights for this reason.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QCheckBox* fncCheck(QWidget* parent, const char* name, const char* caption, QRect geometry,
                    bool ticked = false) {
    auto* box = fncControl<QCheckBox>(parent, QString::fromLatin1(name), geometry);
    box->setText(QString::fromLatin1(caption));
    // The panels are built before the constructor connects the controls, so this first state runs
    // none of the handlers connected there.
    box->setChecked(ticked);
    return box;
}

// A number field as wide as `digits` characters.
QLineEdit* fncNumberBox(QWidget* parent, const QString& name, const QString& text, int digits) {
    auto* box = fncControl<QLineEdit>(parent, name, {});
    box->setText(text);
    // The digit 8 stands in for one character: with 7 pixels for it, a field of 5 digits is 35 +
    // 14 = 49 pixels wide. This fixes the look alone; longer text can still be typed and scrolls.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('8'))) + 14);
    return box;
}

ui::CommandButton* fncButton(QWidget* parent, const QString& name, const QString& caption,
                             QRect geometry) {
    auto* button = fncControl<ui::CommandButton>(parent, name, geometry);
    button->setText(caption);
    return button;
}

// A colour button: a small face painted in its colour, named by its tool tip.
ui::CommandButton* fncSwatch(QWidget* parent, const QString& name, const QString& tip) {
    // The caption stays empty because the face shows the colour, which is set separately, as
    // subSampleBackColor does for picCropBackColor.
    auto* button = fncButton(parent, name, {}, {});
    button->setFixedSize(40, 22);
    button->setToolTip(tip);
    return button;
}

// The toggle that arms picking a colour from a picture: an eyedropper and its tool tip.
QCheckBox* fncPicker(QWidget* parent, const char* name, const QString& tip) {
    // The caption is empty, so the icon and the tool tip are what tell the user what the toggle
    // does. It stays a check box because its ticked state is what shows that a pick is armed.
    QCheckBox* box = fncCheck(parent, name, "", {});
    box->setIcon(TaskPanelPictures::fncPicker());
    box->setToolTip(tip);
    return box;
}

// Sets neither range nor value, so a new slider starts with Qt's own defaults. The number label
// beside it gets its first text from the panel code, not from the slider.
QSlider* fncSlider(QWidget* parent, const char* name, QRect geometry) {
    auto* slider = fncControl<QSlider>(parent, QString::fromLatin1(name), geometry);
    slider->setOrientation(Qt::Horizontal);
    slider->setMinimumWidth(120);
    return slider;
}

QScrollBar* fncSpin(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* bar = fncControl<QScrollBar>(parent, QString::fromLatin1(name), {});
    bar->setOrientation(Qt::Vertical);
    // Up raises the number, as the form's spin bars do.
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(true);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    // The height comes from a temporary line edit, which lives just for this statement, so that
    // the bar is as high as the number field it stands beside.
    bar->setFixedSize(17, QLineEdit().sizeHint().height());
    return bar;
}

// Building the grid on the parent also installs it as that widget's layout. A widget holds one
// layout, so this may be called once for a given widget and not together with fncRow or fncColumn.
// Frames nested in a panel pass a margin of 0, so their fields line up with the panel's own
// controls.
QGridLayout* fncGrid(QWidget* parent, int margin = 4) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    return grid;
}

// Installs itself as the parent's layout like fncGrid. Rows that are added to another layout
// instead are made as plain QHBoxLayout objects without a parent, and the layout they join takes
// them over.
QHBoxLayout* fncRow(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

QVBoxLayout* fncColumn(QWidget* parent) {
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

// A control shown only for some tasks keeps its room while hidden.
void subKeepPlace(QWidget* control) {
    // The present policy is copied and one flag changed, so the control's other sizing rules stay.
    // The flag also makes a layout count the control while hidden, which lets subSizePanels
    // measure room for controls that are not showing yet.
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

// Frames of which one at a time shows share one cell, as large as the largest of them.
void subSharePlace(QGridLayout* grid, std::initializer_list<QWidget*> frames, int row, int column,
                   int rows, int columns) {
    // A grid cell may hold several widgets, laid on top of each other. Nothing here hides any of
    // them: the caller must leave one visible, and whoever switches the frames must hide the old
    // one as it shows the new.
    for (QWidget* frame : frames) {
        subKeepPlace(frame);
        grid->addWidget(frame, row, column, rows, columns);
    }
}

// An option-button array with captions: members named after the array and their index, the
// first chosen when `firstChosen`.
template <std::size_t N>
void subOptionArray(std::array<QRadioButton*, N>& array, QWidget* parent, const char* name,
                    const char* const* captions, bool firstChosen) {
    // The captions come as a bare pointer without a length, so the caller must supply at least N
    // of them. Radio buttons with the same parent exclude each other, so two independent arrays
    // need different parents.
    for (std::size_t i = 0; i < N; ++i) {
        array[i] = fncControl<QRadioButton>(parent, fncArrayName(name, int(i)), {});
        array[i]->setText(QString::fromLatin1(captions[i]));
    }
    if (firstChosen)
        array[0]->setChecked(true);
}

// An option-button array of pictures: each member shows what it chooses and is named by its
// tool tip (`tip` with its number, when given). Eight pictures stand in two rows of four.
template <std::size_t N>
void subPictureChoices(std::array<QRadioButton*, N>& array, QWidget* parent, const char* name,
                       QPixmap (*picture)(int), const QString& tip, bool firstChosen = false) {
    // The parent gets its layout here, so it must be a frame of its own without one. That frame
    // also keeps this array's choice apart from other radio buttons on the panel.
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // Up to four pictures stand in one row. With N = 8 there are 4 columns, so index 5 lands in
    // row 5 / 4 = 1 and column 5 % 4 = 1.
    const int columns = N > 4 ? 4 : int(N);
    for (std::size_t i = 0; i < N; ++i) {
        auto* button = fncControl<QRadioButton>(parent, fncArrayName(name, int(i)), {});
        const QPixmap shown = picture(int(i));
        button->setIcon(QIcon(shown));
        // Without this the icon would be drawn at the style's usual icon size, and a larger
        // picture would be shrunk to it.
        button->setIconSize(shown.size());
        // An empty tip leaves the naming to the caller, as the text panel does for its orientation
        // and alignment buttons. Otherwise the number counts from 1, so index 0 with "Frame %1"
        // reads "Frame 1".
        if (!tip.isEmpty())
            button->setToolTip(tip.arg(i + 1));
        grid->addWidget(button, int(i) / columns, int(i) % columns);
        array[i] = button;
    }
    // The column after the last picture is empty and takes the spare width, which keeps the
    // buttons packed at the left.
    grid->setColumnStretch(columns, 1);
    if (firstChosen)
        array[0]->setChecked(true);
}

}  // namespace

const QString TaskEditor::kNoTaskText =
    QStringLiteral("Select a task from above, or click finish button to exit edit mode.");
const QString TaskEditor::kNoOptionsText =
    QStringLiteral("No Options Available. Click 'Preview' or 'Confirm' below to continue.");

// The order matters. The create calls make the controls and install the layouts, which
// subSizePanels then reads without checking for null. The two connect calls come last, because
// they need the controls to exist and because the first ticks and texts should not run the
// handlers. The window is moved into window_, so the parameter must not be used in the body.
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
    subSizePanels();
    subConnectControls();
    subConnectMouseTools();
}

// The row under the panels: the back-colour row and the position pick (each shown only for
// some tasks; their place stays, so the buttons below do not jump), then Reset and Original,
// then Preview and Confirm.
void TaskEditor::subCreateButtonRow() {
    // The row's widgets are created first and placed in the grid at the end. Its cells are fixed
    // by number: the back colour in row 0, the position in row 1, and the two pairs of buttons in
    // rows 2 and 3.
    QWidget* row = p.picEditPanel;
    FrameBackColor = fncFrame(row, "FrameBackColor", {});
    auto* backRow = fncRow(FrameBackColor);
    auto* backLabel = fncLabel(FrameBackColor, "lblBackColor", QStringLiteral("Back Color"), {});
    picCropBackColor = fncSwatch(FrameBackColor, QStringLiteral("picCropBackColor"),
                                 QStringLiteral("Back colour: click to choose another"));
    // The buddy ties the label to the swatch, which has no caption of its own, so accessibility
    // tools can name it by the label.
    backLabel->setBuddy(picCropBackColor);
    chkCropBackColor = fncPicker(FrameBackColor, "chkCropBackColor",
                                 QStringLiteral("Pick the back colour from the preview"));
    backRow->addWidget(backLabel);
    backRow->addWidget(picCropBackColor);
    backRow->addWidget(chkCropBackColor);
    backRow->addStretch();
    subKeepPlace(FrameBackColor);
    FrameBackColor->hide();
    picLocation = fncFrame(row, "picLocation", {});
    auto* locationRow = fncRow(picLocation);
    chkSelectLocation = fncCheck(picLocation, "chkSelectLocation", "Pick a position", {});
    lblSelectLocation = fncLabel(picLocation, "lblSelectLocation", {}, {});
    // Room for five digits on each axis in the form subShowPickedLocation writes, so the label
    // does not change its width as the pointer moves. The label is empty until a position is
    // picked.
    lblSelectLocation->setMinimumWidth(fncTextWidth(lblSelectLocation, "X-99999; Y-99999"));
    locationRow->addWidget(chkSelectLocation);
    locationRow->addWidget(lblSelectLocation, 1);
    subKeepPlace(picLocation);
    picLocation->hide();
    cmdApply = fncButton(row, QStringLiteral("cmdApply"), QStringLiteral("Preview"), {});
    cmdOK = fncButton(row, QStringLiteral("cmdOK"), QStringLiteral("Confirm"), {});
    auto* grid = fncGrid(row);
    grid->addWidget(FrameBackColor, 0, 0, 1, 2);
    grid->addWidget(picLocation, 1, 0, 1, 2);
    // Reset and Original come from outside and may be null, so they are tested here and again
    // before they are placed. Blanks around the caption are not counted, since kPictureSpace
    // already holds the room for the picture.
    for (ui::CommandButton* picture : {p.cmdReset, p.cmdOriginalImage}) {
        // The picture at the left of the face and the caption beside it.
        if (picture)
            picture->setMinimumWidth(kPictureSpace + fncTextWidth(picture, picture->text().trimmed()) +
                                     kButtonPadding);
    }
    if (p.cmdReset)
        grid->addWidget(p.cmdReset, 2, 0);
    if (p.cmdOriginalImage)
        grid->addWidget(p.cmdOriginalImage, 2, 1);
    grid->addWidget(cmdApply, 3, 0);
    grid->addWidget(cmdOK, 3, 1);
    // Equal stretch shares the spare width evenly, so the buttons of both rows line up in two
    // columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void TaskEditor::subCreateCropPanel() {
    QWidget* panel = p.picCrop;
    const char* const modes[] = {"Mouse ", "Key-in"};
    subOptionArray(optCropSelect, panel, "optCropSelect", modes, false);
    // Key-in is the mode at the start. This has to agree with the frames below, where
    // frameCropFixed stays visible and frameCropMouse is hidden.
    optCropSelect[1]->setChecked(true);
    frameCropFixed = fncFrame(panel, "frameCropFixed", {});
    auto* fixed = fncGrid(frameCropFixed, 0);
    // Each entry points at the member that receives the new field, so the loop both creates and
    // stores it. The column is that of the label, and the field goes one to the right: "Bottom"
    // has its label in row 1, column 2 and its field in column 3.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int row, column;
    } fields[] = {{&txtCropTop, "txtCropTop", "Top", 0, 0},
                  {&txtCropLeft, "txtCropLeft", "Left", 0, 2},
                  {&txtCropRight, "txtCropRight", "Right", 1, 0},
                  {&txtCropBot, "txtCropBot", "Bottom", 1, 2}};
    for (const auto& field : fields) {
        auto* label = fncLabel(frameCropFixed, "", QString::fromLatin1(field.caption), {});
        *field.box = fncNumberBox(frameCropFixed, QString::fromLatin1(field.name), QStringLiteral("0"), 5);
        label->setBuddy(*field.box);
        fixed->addWidget(label, field.row, field.column);
        fixed->addWidget(*field.box, field.row, field.column + 1);
    }
    // Columns 0 to 3 hold the labels and fields; the empty column 4 takes the spare width so that
    // they stay together at the left.
    fixed->setColumnStretch(4, 1);
    frameCropMouse = fncFrame(panel, "frameCropMouse", {});
    auto* mouse = fncColumn(frameCropMouse);
    mouse->addWidget(fncWrapped(frameCropMouse, "lblCropMouse",
                                QStringLiteral("Click the button below and select the crop region "
                                               "from the image.")));
    // Ticking this runs chkCropMouse_Click, which arms the drag, and releasing the mouse on the
    // preview unticks it again. One tick therefore serves one drag.
    chkCropMouse = fncCheck(frameCropMouse, "chkCropMouse", "Select the region on the preview", {});
    mouse->addWidget(chkCropMouse);
    auto* region = new QHBoxLayout;
    // Both corners are empty until a drag starts. ibMain_OnMouseDown writes the first point into
    // both, and the moves and the release then update the end label alone.
    lblSelectRegionStart = fncLabel(frameCropMouse, "lblSelectRegionStart", {}, {});
    lblSelectRegionEnd = fncLabel(frameCropMouse, "lblSelectRegionEnd", {}, {});
    for (QLabel* corner : {lblSelectRegionStart, lblSelectRegionEnd}) {
        corner->setMinimumWidth(fncTextWidth(corner, "X-99999; Y-99999"));
        region->addWidget(corner);
    }
    mouse->addLayout(region);
    // This note follows from chkCropMouse_Click. When auto zoom shows the picture at another size
    // than its own, the box draws its own rectangle and the drag is merely recorded in the crop
    // points. Otherwise the editor draws the frame whose handles can be dragged afterwards.
    mouse->addWidget(fncWrapped(frameCropMouse, "lblCropMouseNote",
                                QStringLiteral("Note: To obtain an adjustable region, you need to "
                                               "view the actual size of the image. (Zoom:100%)")));
    frameCropMouse->hide();
    cmbCrop = fncControl<QComboBox>(panel, QStringLiteral("cmbCrop"), {});
    // The first item added to an empty combo box becomes the current one, so the shape starts as
    // "Rectangle". A change of the order changes that start as well.
    cmbCrop->addItems({QStringLiteral("Rectangle"), QStringLiteral("Ellipse")});
    auto* shape = fncLabel(panel, "lblCropShape", QStringLiteral("Shape"), {});
    shape->setBuddy(cmbCrop);

    auto* grid = fncGrid(panel);
    grid->addWidget(optCropSelect[0], 0, 0);
    grid->addWidget(optCropSelect[1], 0, 1);
    subSharePlace(grid, {frameCropFixed, frameCropMouse}, 1, 0, 1, 2);
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(shape);
    shapeRow->addWidget(cmbCrop, 1);
    grid->addLayout(shapeRow, 2, 0, 1, 2);
    // The empty last row takes the spare height. subSizePanels makes this panel as high as the
    // highest one, and without the stretch the controls would spread over it instead of staying at
    // the top. The other panels do the same, with a stretched row or a final addStretch.
    grid->setRowStretch(3, 1);
}

void TaskEditor::subCreateResizePanel() {
    QWidget* panel = p.picResize;
    const char* const modes[] = {"Resize", "Scale"};
    // "Resize" is chosen at the start, which must agree with frameResize being visible and
    // FrameScale hidden below.
    subOptionArray(optResize, panel, "optResize", modes, true);
    frameResize = fncFrame(panel, "frameResize", {});
    auto* size = fncGrid(frameResize, 0);
    auto* width = fncLabel(frameResize, "lblResizeWidth", QStringLiteral("Width"), {});
    txtResizeWidth = fncNumberBox(frameResize, QStringLiteral("txtResizeWidth"), {}, 6);
    width->setBuddy(txtResizeWidth);
    auto* height = fncLabel(frameResize, "lblResizeHeight", QStringLiteral("Height"), {});
    txtResizeHeight = fncNumberBox(frameResize, QStringLiteral("txtResizeHeight"), {}, 6);
    height->setBuddy(txtResizeHeight);
    chkResizeRatio = fncCheck(frameResize, "chkResizeRatio", "Retain Ratio", {});
    size->addWidget(width, 0, 0);
    size->addWidget(txtResizeWidth, 0, 1);
    size->addWidget(height, 1, 0);
    size->addWidget(txtResizeHeight, 1, 1);
    size->addWidget(chkResizeRatio, 2, 0, 1, 3);
    size->setColumnStretch(2, 1);
    FrameScale = fncFrame(panel, "FrameScale", {});
    auto* scale = fncRow(FrameScale);
    auto* percentage = fncLabel(FrameScale, "lblScale", QStringLiteral("Percentage"), {});
    txtScale = fncNumberBox(FrameScale, QStringLiteral("txtScale"), {}, 4);
    percentage->setBuddy(txtScale);
    scale->addWidget(percentage);
    scale->addWidget(txtScale);
    scale->addStretch();
    FrameScale->hide();
    // Placed on the panel itself and not in either frame, so it stays visible when the two modes
    // are switched.
    chkResizeResample = fncCheck(panel, "chkResizeResample", "Resample", {});

    auto* grid = fncGrid(panel);
    grid->addWidget(optResize[0], 0, 0);
    grid->addWidget(optResize[1], 0, 1);
    subSharePlace(grid, {frameResize, FrameScale}, 1, 0, 1, 2);
    grid->addWidget(chkResizeResample, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
}

// Canvas, flip, rotate, the panel for no options and the red-eye panel.
void TaskEditor::subCreateSimplePanels() {
    auto* canvas = fncGrid(p.picCanvas);
    const char* const fieldLabels[] = {"Y1", "X1", "X2", "Y2"};
    const char* const fieldTips[] = {"Top: pixels added above the image",
                                     "Left: pixels added left of the image",
                                     "Right: pixels added right of the image",
                                     "Bottom: pixels added below the image"};
    // The index fixes the side: 0 is top, 1 left, 2 right and 3 bottom, and the labels and tips
    // are listed in that order. Two sides stand in a row: index 3 gives row 3 / 2 = 1, the label
    // in column (3 % 2) * 2 = 2 and the field in column 3.
    for (int i = 0; i < 4; ++i) {
        auto* label = fncLabel(p.picCanvas, "", QString::fromLatin1(fieldLabels[i]), {});
        auto* box = fncNumberBox(p.picCanvas, fncArrayName("txtCanvasCustom", i), QStringLiteral("0"), 5);
        box->setToolTip(QString::fromLatin1(fieldTips[i]));
        label->setBuddy(box);
        txtCanvasCustom[std::size_t(i)] = box;
        canvas->addWidget(label, i / 2, (i % 2) * 2);
        canvas->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }
    canvas->setColumnStretch(4, 1);
    canvas->setRowStretch(2, 1);

    const char* const flips[] = {"Flip Horizontal", "Flip Vertical"};
    subOptionArray(optFlip, p.picFlip, "optFlip", flips, true);
    auto* flip = fncColumn(p.picFlip);
    flip->addWidget(optFlip[0]);
    flip->addWidget(optFlip[1]);
    flip->addStretch();

    auto* rotate = fncGrid(p.picRotate);
    auto* degrees = fncLabel(p.picRotate, "lblDegrees", QStringLiteral("Degrees"), {});
    txtDegrees = fncNumberBox(p.picRotate, QStringLiteral("txtDegrees"), QStringLiteral("0"), 5);
    degrees->setBuddy(txtDegrees);
    // A new scroll bar stands at 0, which lies inside this range, so it agrees with the "0" in the
    // field. A range without 0 would move the bar to its nearest end.
    sbDegrees = fncSpin(p.picRotate, "sbDegrees", -180, 180);
    auto* degreesRow = new QHBoxLayout;
    degreesRow->setSpacing(0);
    degreesRow->addWidget(txtDegrees);
    degreesRow->addWidget(sbDegrees);
    degreesRow->addStretch();
    rotate->addWidget(degrees, 0, 0);
    rotate->addLayout(degreesRow, 0, 1);
    // The degree sign is not ASCII, so these texts are read as UTF-8, both for the caption and for
    // the measured width. Reading them as Latin-1 would show a stray character before the sign.
    // The position in this list is also the index in cmdAngle.
    const char* const angles[] = {"-15º", "15º", "45º", "-45º"};
    auto* angleRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdAngle[std::size_t(i)] = fncButton(p.picRotate, fncArrayName("cmdAngle", i),
                                             QString::fromUtf8(angles[i]), {});
        cmdAngle[std::size_t(i)]->setMinimumWidth(
            fncTextWidth(cmdAngle[std::size_t(i)], QString::fromUtf8(angles[i])) + kButtonPadding);
        angleRow->addWidget(cmdAngle[std::size_t(i)]);
    }
    rotate->addLayout(angleRow, 1, 0, 1, 2);
    chkRotateResample = fncCheck(p.picRotate, "chkRotateResample", "Resample", {});
    rotate->addWidget(chkRotateResample, 2, 0, 1, 2);
    rotate->setRowStretch(3, 1);

    // The label starts with the text for no chosen task; kNoOptionsText is the other wording, for
    // a task without options.
    lblNothing = fncWrapped(p.picNothing, "lblNothing", kNoTaskText);
    auto* nothing = fncColumn(p.picNothing);
    nothing->addWidget(lblNothing);
    nothing->addStretch();

    auto* redEye = fncColumn(p.picRedEye);
    redEye->addWidget(fncWrapped(p.picRedEye, "lblRedEye",
                                 QStringLiteral("Click the button below to activate the Red-Eye "
                                                "selection tool and select the eye region from the "
                                                "preview.")));
    // Ticking this runs chkRedEye_Click, which drops any frame on the preview and starts the box's
    // own ellipse selection. Unticking it clears the frame as well.
    chkRedEye = fncCheck(p.picRedEye, "chkRedEye", "Select the eyes", {});
    redEye->addWidget(chkRedEye);
    redEye->addStretch();
}

// The panels of one slider each: brightness, contrast, blur, sharpen and the effects' slider.
void TaskEditor::subCreateSliderPanels() {
    const char* const channels[] = {"Red", "Green", "Blue"};
    // Each row names the panel, the members to fill and the texts to show. The slider and label
    // entries are addresses of members, so a row left out would leave its two members without a
    // control.
    const struct {
        QWidget* panel;
        QSlider** slider;
        const char* sliderName;
        QLabel** label;
        const char* labelName;
        const char* caption;
        const char* title;  // the label above the slider
    } sliders[] = {
        {p.picBrightness, &sldBrightness, "sldBrightness", &lblBrightessValue, "lblBrightessValue",
         "50", "Level"},
        {p.picContrast, &sldContrast, "sldContrast", &lblContrastValue, "lblContrastValue", "50",
         "Level"},
        {p.picBlur, &sldBlur, "sldBlur", &lblBlur, "lblBlur", "1", "Strength"},
        {p.picSharpen, &sldSharpen, "sldSharpen", &lblSharpen, "lblSharpen", "1", "Strength"},
        {p.picFilters, &sldFilters, "sldFilters", &lblFilters, "lblFilters", "0", "Specify a value:"},
    };
    // These two arrays, their name arrays and the channel captions share one index: 0 red, 1
    // green, 2 blue. A change of order must be made in all five, or a box would carry the caption
    // of another channel.
    QCheckBox** const brightness[] = {&chkBrRed, &chkBrGreen, &chkBrBlue};
    QCheckBox** const contrast[] = {&chkConRed, &chkConGreen, &chkConBlue};
    const char* const brNames[] = {"chkBrRed", "chkBrGreen", "chkBrBlue"};
    const char* const conNames[] = {"chkConRed", "chkConGreen", "chkConBlue"};
    for (const auto& s : sliders) {
        auto* grid = fncGrid(s.panel);
        // The effects' title gets an object name of its own; the titles of the other four sliders
        // share one, so a search by that name must start from the panel wanted.
        const QString titleName = s.panel == p.picFilters ? QStringLiteral("lblSpecify")
                                                          : QStringLiteral("lblSliderTitle");
        auto* title = fncLabel(s.panel, "", QString::fromLatin1(s.title), {});
        title->setObjectName(titleName);
        *s.slider = fncSlider(s.panel, s.sliderName, {});
        title->setBuddy(*s.slider);
        *s.label = fncLabel(s.panel, s.labelName, QString::fromLatin1(s.caption), {});
        // Room for the widest value of any range: "-255" or "512".
        (*s.label)->setMinimumWidth(fncTextWidth(*s.label, "-8888"));
        grid->addWidget(title, 0, 0, 1, 2);
        grid->addWidget(*s.slider, 1, 0);
        grid->addWidget(*s.label, 1, 1);
        grid->setColumnStretch(0, 1);
        // Brightness and contrast alone have a third row, with the three channels ticked at the
        // start. For the other panels row 2 stays empty and takes no height of its own.
        if (s.panel == p.picBrightness || s.panel == p.picContrast) {
            auto* row = new QHBoxLayout;
            for (int i = 0; i < 3; ++i) {
                const bool bright = s.panel == p.picBrightness;
                QCheckBox* box = fncCheck(s.panel, bright ? brNames[i] : conNames[i], channels[i], {}, true);
                *(bright ? brightness[i] : contrast[i]) = box;
                row->addWidget(box);
            }
            row->addStretch();
            grid->addLayout(row, 2, 0, 1, 2);
        }
        grid->setRowStretch(3, 1);
    }
}

// Frame, mask and shadow: their piece sets, shown as small pictures of what each looks like,
// and the frame's size and colour.
void TaskEditor::subCreateFramePanels() {
    const char* const styles[] = {"Image", "Color"};
    // These two buttons are children of the panel, while the pictures below have picFrameImage as
    // their parent. Choosing a picture therefore does not release the chosen style.
    subOptionArray(OptFrameStyle, p.picFrame, "OptFrameStyle", styles, true);
    picFrameImage = fncFrame(p.picFrame, "picFrameImage", {});
    // No picture is chosen here, because firstChosen is left at false; the same goes for the masks
    // and shadows below.
    subPictureChoices(OptFrameImage, picFrameImage, "OptFrameImage", TaskPanelPictures::fncFrame,
                      QStringLiteral("Frame %1"));
    picFrameColor = fncFrame(p.picFrame, "picFrameColor", {});
    auto* colourRow = fncColumn(picFrameColor);
    // This frame holds no colour control. The colour is chosen in the back-colour row under the
    // panels, which subCreateButtonRow makes.
    colourRow->addWidget(fncWrapped(picFrameColor, "lblFrameColor",
                                    QStringLiteral("A frame of the back colour below.")));
    colourRow->addStretch();
    picFrameColor->hide();
    auto* sizeLabel = fncLabel(p.picFrame, "lblFrameSize", QStringLiteral("Size"), {});
    txtFrameSize = fncNumberBox(p.picFrame, QStringLiteral("txtFrameSize"), QStringLiteral("0"), 5);
    sizeLabel->setBuddy(txtFrameSize);
    vsFrameSize = fncSpin(p.picFrame, "vsFrameSize", 0, 360);
    chkFrameImageResizeCanvas =
        fncCheck(p.picFrame, "chkFrameImageResizeCanvas", "Use canvas space", {});
    auto* frame = fncGrid(p.picFrame);
    frame->addWidget(OptFrameStyle[0], 0, 0);
    frame->addWidget(OptFrameStyle[1], 0, 1);
    subSharePlace(frame, {picFrameImage, picFrameColor}, 1, 0, 1, 2);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(0);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addSpacing(6);
    sizeRow->addWidget(txtFrameSize);
    sizeRow->addWidget(vsFrameSize);
    sizeRow->addStretch();
    frame->addLayout(sizeRow, 2, 0, 1, 2);
    frame->addWidget(chkFrameImageResizeCanvas, 3, 0, 1, 2);
    frame->setRowStretch(4, 1);

    // The masks get a frame of their own because subPictureChoices installs a layout on its
    // parent, while the panel itself needs its own grid for the slider and the check box.
    auto* masks = fncFrame(p.picMask, "picMaskChoices", {});
    subPictureChoices(OptMask, masks, "OptMask", TaskPanelPictures::fncMask,
                      QStringLiteral("Mask %1"));
    auto* transparency = fncLabel(p.picMask, "lblMaskTransparency", QStringLiteral("Transparency"), {});
    sldMask = fncSlider(p.picMask, "sldMask", {});
    transparency->setBuddy(sldMask);
    lblMask = fncLabel(p.picMask, "lblMask", QStringLiteral("50"), {});
    lblMask->setMinimumWidth(fncTextWidth(lblMask, "-8888"));
    chkMaskTransparent = fncCheck(p.picMask, "chkMaskTransparent", "Transparent", {}, true);
    auto* mask = fncGrid(p.picMask);
    mask->addWidget(masks, 0, 0, 1, 2);
    mask->addWidget(transparency, 1, 0, 1, 2);
    mask->addWidget(sldMask, 2, 0);
    mask->addWidget(lblMask, 2, 1);
    mask->addWidget(chkMaskTransparent, 3, 0, 1, 2);
    mask->setColumnStretch(0, 1);
    mask->setRowStretch(4, 1);

    auto* shadows = fncFrame(p.picShadow, "picShadowChoices", {});
    subPictureChoices(OptShadow, shadows, "OptShadow", TaskPanelPictures::fncShadow,
                      QStringLiteral("Shadow %1"));
    auto* shadow = fncColumn(p.picShadow);
    shadow->addWidget(shadows);
    shadow->addStretch();
}

void TaskEditor::subCreateWatermarkPanel() {
    QWidget* panel = p.picWatermark;
    auto* placing = fncLabel(panel, "lblMergeStyle", QStringLiteral("Placement"), {});
    // The placement list is made outside this class and handed in. Adding it to the layout below
    // makes it a child of this panel.
    placing->setBuddy(p.cboMergeStyle);
    cmdSelectMerge = fncButton(panel, QStringLiteral("cmdSelectMerge"),
                               QStringLiteral("Select Image"), {});
    cmdSelectMerge->setMinimumWidth(fncTextWidth(cmdSelectMerge, cmdSelectMerge->text()) +
                                    kButtonPadding);
    picWatermarkImageContainer = fncFrame(panel, "picWatermarkImageContainer", {});
    // The container has a fixed size and no layout, and the picture box is placed in it by its
    // coordinates. If the box changes its size, the panel's layout is not affected, and whatever
    // extends beyond 120 by 90 is cut off.
    picWatermarkImageContainer->setFixedSize(120, 90);
    picWatermarkImage = fncControl<ui::PictureBox>(
        picWatermarkImageContainer, QStringLiteral("picWatermarkImage"), {0, 0, 120, 90});
    // Tracking reports moves with no button held, and the filter passes the picture's events
    // through this editor first. Together they let the editor follow the pointer over the
    // watermark picture.
    picWatermarkImage->setMouseTracking(true);
    picWatermarkImage->installEventFilter(this);
    lblWatermarkResolution = fncLabel(panel, "lblWatermarkResolution", {}, {});
    lblWatermarkResolution->setMinimumWidth(fncTextWidth(lblWatermarkResolution, "99999 x 99999"));
    lblWatermarkResolution->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* transparency =
        fncLabel(panel, "lblWatermarkTransparencyTitle", QStringLiteral("Transparency"), {});
    sldWatermarkTransparency = fncSlider(panel, "sldWatermarkTransparency", {});
    transparency->setBuddy(sldWatermarkTransparency);
    lblWatermarkTransparency =
        fncLabel(panel, "lblWatermarkTransparency", QStringLiteral("50"), {});
    lblWatermarkTransparency->setMinimumWidth(fncTextWidth(lblWatermarkTransparency, "-8888"));
    chkWatermarkTransparent = fncCheck(panel, "chkWatermarkTransparent", "Transparent", {}, true);
    // The swatch and the picker share one frame, so both can be shown or hidden in one step. The
    // frame starts visible, in keeping with the ticked "Transparent" box.
    picTransparentOptions = fncFrame(panel, "picTransparentOptions", {});
    auto* transparentRow = fncRow(picTransparentOptions);
    picWatermarkTransparentColor = fncSwatch(picTransparentOptions,
                                             QStringLiteral("picWatermarkTransparentColor"),
                                             QStringLiteral("Transparent colour: click to choose another"));
    chkWatermarkTransparentColor =
        fncPicker(picTransparentOptions, "chkWatermarkTransparentColor",
                  QStringLiteral("Pick the transparent colour from the picture above"));
    transparentRow->addWidget(picWatermarkTransparentColor);
    transparentRow->addWidget(chkWatermarkTransparentColor);
    transparentRow->addStretch();

    auto* grid = fncGrid(panel);
    auto* top = new QHBoxLayout;
    top->addWidget(placing);
    top->addWidget(p.cboMergeStyle, 1);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(cmdSelectMerge, 1, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(picWatermarkImageContainer, 2, 0);
    grid->addWidget(lblWatermarkResolution, 2, 1);
    grid->addWidget(transparency, 3, 0, 1, 2);
    auto* slider = new QHBoxLayout;
    slider->addWidget(sldWatermarkTransparency, 1);
    slider->addWidget(lblWatermarkTransparency);
    grid->addLayout(slider, 4, 0, 1, 2);
    auto* transparent = new QHBoxLayout;
    transparent->addWidget(chkWatermarkTransparent);
    transparent->addWidget(picTransparentOptions, 1);
    grid->addLayout(transparent, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
}

void TaskEditor::subCreateTextPanel() {
    QWidget* panel = p.picText;
    auto* textLabel = fncLabel(panel, "lblDraw", QStringLiteral("Text"), {});
    txtDraw = fncControl<QTextEdit>(panel, QStringLiteral("txtDraw"), {});
    // Pasted text loses its formatting, so what is drawn takes its look from the font controls and
    // not from the clipboard.
    txtDraw->setAcceptRichText(false);
    // Room for three lines and a margin: with a line spacing of 16 pixels the height is 3 * 16 +
    // 10 = 58.
    txtDraw->setFixedHeight(3 * txtDraw->fontMetrics().lineSpacing() + 10);
    textLabel->setBuddy(txtDraw);
    auto* fontLabel = fncLabel(panel, "lblFont", QStringLiteral("Font"), {});
    fontLabel->setBuddy(p.ComboFontFamily);
    // An editable list lets the user type a size it does not offer, so whoever reads it must be
    // ready for any text, even an empty one.
    p.comboFontSize->setEditable(true);
    p.comboFontSize->setToolTip(QStringLiteral("Font size in points"));
    p.comboFontSize->setMinimumContentsLength(3);
    // With this policy the width follows the minimum length and not the longest entry. A long font
    // name would otherwise widen this panel, and subSizePanels would pass that width on to the
    // other panels.
    p.comboFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    p.ComboFontFamily->setMinimumContentsLength(12);
    p.ComboFontFamily->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
        const char* tip;
    } styles[] = {{&chkTextBold, "chkTextBold", "B", "Bold"},
                  {&chkTextItalic, "chkTextItalic", "I", "Italic"},
                  {&chkTextUnderline, "chkTextUnderline", "U", "Underline"}};
    auto* styleRow = new QHBoxLayout;
    for (const auto& style : styles) {
        *style.box = fncCheck(panel, style.name, style.caption, {});
        (*style.box)->setToolTip(QString::fromLatin1(style.tip));
        styleRow->addWidget(*style.box);
    }
    cmdTextColor = fncSwatch(panel, QStringLiteral("cmdTextColor"),
                             QStringLiteral("Text colour: click to choose another"));
    styleRow->addWidget(cmdTextColor);
    styleRow->addStretch();
    chkTransparent = fncCheck(panel, "chkTransparent", "Transparent background", {}, true);
    cmdTextBackground = fncSwatch(panel, QStringLiteral("cmdTextBackground"),
                                  QStringLiteral("Background colour: click to choose another"));
    // The swatch starts hidden because the background starts transparent. Its place is kept, so
    // the row does not change when it appears.
    subKeepPlace(cmdTextBackground);
    cmdTextBackground->hide();
    auto* positionLabel = fncLabel(panel, "lblPosition", QStringLiteral("Position"), {});
    positionLabel->setBuddy(p.cboPosition);
    // Neither this list nor chkAntiAlias is added to the grid below. Showing one of them would
    // first need a place for it there.
    p.ComboFilter->hide();
    chkAntiAlias = fncCheck(panel, "chkAntiAlias", "Anti-Alias", {});
    chkAntiAlias->hide();
    picTextOrientation = fncFrame(panel, "picTextOrientation", {});
    // The tip is empty because the two buttons get their own wording below. The first of each
    // picture set is chosen, so text starts horizontal and aligned left.
    subPictureChoices(OptTextOrientation, picTextOrientation, "OptTextOrientation",
                      TaskPanelPictures::fncTextOrientation, {}, true);
    OptTextOrientation[0]->setToolTip(QStringLiteral("Horizontal text"));
    OptTextOrientation[1]->setToolTip(QStringLiteral("Vertical text"));
    picTextAlignment = fncFrame(panel, "picTextAlignment", {});
    subPictureChoices(OptTextAlignment, picTextAlignment, "OptTextAlignment",
                      TaskPanelPictures::fncTextAlignment, {}, true);
    OptTextAlignment[0]->setToolTip(QStringLiteral("Align left"));
    OptTextAlignment[1]->setToolTip(QStringLiteral("Centre"));
    OptTextAlignment[2]->setToolTip(QStringLiteral("Align right"));
    picTextOrientationCustom = fncFrame(panel, "picTextOrientationCustom", {});
    auto* angleRow = fncRow(picTextOrientationCustom);
    // No spacing, so the spin bar touches its field; the gap after the label is then added by
    // hand.
    angleRow->setSpacing(0);
    auto* angle = fncLabel(picTextOrientationCustom, "lblTextAngle", QStringLiteral("Angle"), {});
    txtTextAngle = fncNumberBox(picTextOrientationCustom, QStringLiteral("txtTextAngle"),
                                QStringLiteral("0"), 5);
    angle->setBuddy(txtTextAngle);
    vsbTextAngle = fncSpin(picTextOrientationCustom, "vsbTextAngle", -180, 180);
    angleRow->addWidget(angle);
    angleRow->addSpacing(6);
    angleRow->addWidget(txtTextAngle);
    angleRow->addWidget(vsbTextAngle);
    angleRow->addStretch();
    picTextOrientationCustom->hide();

    auto* grid = fncGrid(panel);
    grid->addWidget(textLabel, 0, 0, 1, 2);
    grid->addWidget(txtDraw, 1, 0, 1, 2);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(p.ComboFontFamily, 1);
    fontRow->addWidget(p.comboFontSize);
    grid->addLayout(fontRow, 2, 0, 1, 2);
    grid->addLayout(styleRow, 3, 0, 1, 2);
    auto* backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(chkTransparent);
    backgroundRow->addWidget(cmdTextBackground);
    backgroundRow->addStretch();
    grid->addLayout(backgroundRow, 4, 0, 1, 2);
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(positionLabel);
    positionRow->addWidget(p.cboPosition, 1);
    grid->addLayout(positionRow, 5, 0, 1, 2);
    // The two picture groups are wrapped in one widget so that they can share a cell with the
    // angle row as a single frame.
    auto* pictures = new QWidget(panel);
    pictures->setObjectName(QStringLiteral("picTextPictures"));
    auto* picturesRow = fncRow(pictures);
    picturesRow->addWidget(picTextOrientation);
    picturesRow->addSpacing(12);
    picturesRow->addWidget(picTextAlignment);
    picturesRow->addStretch();
    // Each group can also be hidden by itself while the wrapper shows. Keeping its place stops the
    // other group from moving and the measured width from shrinking.
    subKeepPlace(picTextOrientation);
    subKeepPlace(picTextAlignment);
    subSharePlace(grid, {pictures, picTextOrientationCustom}, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
}

// Every panel as large as the largest, so that they lie stacked in the task options at one
// size; the button row below them; the task options as large as both.
void TaskEditor::subSizePanels() {
    // A panel missing from this list would keep its own size. Each one listed must have its layout
    // by now, since the loops use it without a test.
    QWidget* const panels[] = {p.picContrast, p.picBrightness, p.picSharpen, p.picBlur,
                               p.picFlip,     p.picResize,     p.picRotate,  p.picCrop,
                               p.picWatermark, p.picText,      p.picNothing, p.picCanvas,
                               p.picFrame,    p.picMask,       p.picShadow,  p.picFilters,
                               p.picRedEye};
    // The width is settled first, starting from the present width of the task options and the need
    // of the button row. With 200 and 190 there and panels that need 180 and 230, it becomes 230.
    int width = std::max(p.picDialog->width(), p.picEditPanel->layout()->minimumSize().width());
    for (QWidget* panel : panels)
        width = std::max(width, panel->layout()->minimumSize().width());
    int height = 0;
    for (QWidget* panel : panels) {
        QLayout* layout = panel->layout();
        // Wrapped labels need more lines when narrow, so their layouts are asked for the height at
        // the width just found. Layouts without such labels give their preferred height. With
        // heights of 140 and 170, the panels all become 170 high.
        const int h = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                  : layout->totalSizeHint().height();
        height = std::max(height, h);
    }
    for (QWidget* panel : panels) {
        panel->setFixedSize(width, height);
        // Lays the controls out at once instead of waiting for the event loop, so their positions
        // are right as soon as the constructor is done.
        panel->layout()->activate();
    }
    QLayout* row = p.picEditPanel->layout();
    const int rowHeight = row->hasHeightForWidth() ? row->totalHeightForWidth(width)
                                                   : row->totalSizeHint().height();
    // The row starts where the panels end. With panels 170 high and a row of 90, it lies at y =
    // 170 and the task options become 260 high.
    p.picEditPanel->setGeometry(0, height, width, rowHeight);
    p.picEditPanel->setFixedSize(width, rowHeight);
    row->activate();
    p.picDialog->setFixedSize(width, height + rowHeight);
}

}  // namespace pixmoor
