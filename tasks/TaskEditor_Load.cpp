// The panel switch: settling a pending preview, the panel and caption of each task, and the
// loader that fills the panel with the values last confirmed.
#include "tasks/TaskEditor.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "controls/taskpane/zuZudozodiDid.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tasks/EditGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

#include <algorithm>

namespace pixmoor {
namespace {

// Runs the switch from one editing task to another off a single table that gives each listed task
// its caption, panel and way of being filled. subLoadFilters first settles a preview still pending
// for the old task, then hides all panels, shows the one of the new row and records it in
// lngPanelTask_. It then calls subLoadTaskPanel, which puts flags, frames and buttons back to
// their defaults, and subLoadPanelFor, which copies values from gEdit into the controls. That
// order matters, because the last step turns some of those defaults back on or off. Slider tasks
// share one panel and go through ChangeControls, while Own tasks have a branch or a helper each.
enum class PanelFill { Own, Slider, NoOptions, Nothing };

using ValueRef = std::int16_t& (*)();
using ColorRef = std::int32_t& (*)();

// One task of the panel table: its id, pane caption, panel and what the loader fills; for the
// slider rows the range and the stored value (and back colour) of "Edit.Filter".
struct PanelRow {
    std::int32_t id;
    const char* caption;
    // Pointer to a member of Panels rather than a widget, so the table can be constant and still
    // be applied to the panels of the editor at hand through p.*.
    QWidget* TaskEditor::Panels::*panel;
    PanelFill fill;
    // Range given to the shared slider. Only Slider rows use it; the other rows keep 0 and 0.
    std::int16_t min = 0;
    std::int16_t max = 0;
    // A function instead of an address, so gEdit is reached at the moment of the call. It is null
    // in rows without a stored number of their own and must be tested before use.
    ValueRef value = nullptr;
    // Set only for the slider tasks that also take a colour. A non-null entry is what makes the
    // loader fill the colour button and show its frame.
    ColorRef color = nullptr;
};

// A lambda without captures converts to the plain function pointer ValueRef. It returns a
// reference, so the same entry serves for reading the stored value and for writing it.
#define PIXMOOR_FILTER(member) []() -> std::int16_t& { return gEdit.Filter.member.iValue; }
#define PIXMOOR_FILTER_COLOR(member) []() -> std::int32_t& { return gEdit.Filter.member.iColor; }

using TaskPanels = TaskEditor::Panels;
// Rows are found by id, so their order carries no meaning, but an id must appear once because the
// first match wins. A new slider task needs a row with a range and a stored value; tfSaturation,
// for example, runs from -255 to 512. A new Own task needs a branch in subLoadPanelFor as well.
const PanelRow kPanelRows[] = {
    {tfNone, "", &TaskPanels::picNothing, PanelFill::Own},
    {tfCrop, "Crop", &TaskPanels::picCrop, PanelFill::Own},
    {tfResize, "Resize", &TaskPanels::picResize, PanelFill::Own},
    {tfCanvas, "Canvas", &TaskPanels::picCanvas, PanelFill::Own},
    {tfOrientation, "Flip", &TaskPanels::picFlip, PanelFill::Own},
    {tfRotate, "Rotate", &TaskPanels::picRotate, PanelFill::Own},
    {tfSaturation, "Saturation", &TaskPanels::picFilters, PanelFill::Slider, -255, 512,
     PIXMOOR_FILTER(SATURATION)},
    {tfBrightness, "Brightness", &TaskPanels::picBrightness, PanelFill::Own},
    {tfContrast, "Contrast", &TaskPanels::picContrast, PanelFill::Own},
    {tfBlur, "Blur", &TaskPanels::picBlur, PanelFill::Own},
    {tfGamma, "Gamma Correction", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(Gamma)},
    {tfSharpen, "Sharpen", &TaskPanels::picSharpen, PanelFill::Own},
    {tfColorBalance, "Color Balance", &TaskPanels::picFilters, PanelFill::Slider, -255, 255,
     PIXMOOR_FILTER(ColorBalance)},
    {tfHueAdjustment, "Hue Adjustment", &TaskPanels::picFilters, PanelFill::Slider, 0, 350,
     PIXMOOR_FILTER(HueAdjustment)},
    {tfReduceColors, "Reduce Colors", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(ReduceColors)},
    {tfShiftEffect, "Shift Effect", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(ShiftEffect)},
    {tfTonesEffect, "Tones Effect", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(TonesEffect)},
    {tfBlurSimple, "Blur - Simple", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfBlurSmart, "Blur - Smart", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfBlurHeavy, "Blur - Heavy", &TaskPanels::picFilters, PanelFill::Slider, 0, 10,
     PIXMOOR_FILTER(BlurHeavy)},
    {tfBlurSoft, "Blur - Soft", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfBlurMotion, "Blur - Motion", &TaskPanels::picFilters, PanelFill::Slider, 0, 360,
     PIXMOOR_FILTER(BlurMotion)},
    {tfBlurFar, "Blur - Far", &TaskPanels::picFilters, PanelFill::Slider, 0, 50,
     PIXMOOR_FILTER(BlurFar)},
    {tfBlurRadial, "Blur - Radial", &TaskPanels::picFilters, PanelFill::Slider, 0, 30,
     PIXMOOR_FILTER(BlurRadial)},
    {tfBlurZoom, "Blur - Zoom", &TaskPanels::picFilters, PanelFill::Slider, 0, 200,
     PIXMOOR_FILTER(BlurZoom)},
    {tfTonesGray, "Gray Tone", &TaskPanels::picFilters, PanelFill::Slider, -255, 255,
     PIXMOOR_FILTER(TonesGray)},
    {tfTonesSepia, "Sepia", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfTonesAmbient, "Ambient light", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(TonesAmbient), PIXMOOR_FILTER_COLOR(TonesAmbient)},
    {tfTonesAdjustment, "Tones Adjustment", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(TonesAdjustment), PIXMOOR_FILTER_COLOR(TonesAdjustment)},
    {tfWavesSimple, "Waves Simple", &TaskPanels::picFilters, PanelFill::Slider, 0, 20,
     PIXMOOR_FILTER(WaveSimple)},
    {tfWavesBlock, "Waves Block", &TaskPanels::picFilters, PanelFill::Slider, 0, 20,
     PIXMOOR_FILTER(WaveBlock)},
    {tfWavesCircular, "Waves Circular", &TaskPanels::picFilters, PanelFill::Slider, 0, 20,
     PIXMOOR_FILTER(WaveCircular)},
    {tfWavesEnhanced, "Waves Enhanced", &TaskPanels::picFilters, PanelFill::Slider, 0, 20,
     PIXMOOR_FILTER(WaveEnhanced)},
    {tfBorderEmboss, "Emboss/Engrave", &TaskPanels::picFilters, PanelFill::Slider, -255, 255,
     PIXMOOR_FILTER(BordersEmboss)},
    {tfBorderNeon, "Neon", &TaskPanels::picFilters, PanelFill::Slider, 0, 5,
     PIXMOOR_FILTER(BordersNeon)},
    {tfBorderEdges, "Find Edges", &TaskPanels::picFilters, PanelFill::Slider, 0, 5,
     PIXMOOR_FILTER(BordersEdges)},
    {tfMetallic, "Metallic", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(Metallic)},
    {tfMetallicGold, "Metallic Gold", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(MetallicGold)},
    {tfMetallicIce, "Metallic Ice", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(MetallicIce)},
    {tfInvertion, "Invertion", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(Invertion)},
    {tfMonochrome, "Monochrome", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(Monochrome)},
    {tfRandomPoints, "Random Points", &TaskPanels::picFilters, PanelFill::Slider, 2, 102,
     PIXMOOR_FILTER(RandomPoints), PIXMOOR_FILTER_COLOR(RandomPoints)},
    {tfSolarize, "Solarize", &TaskPanels::picFilters, PanelFill::NoOptions},
    // The range ends at the preview's width and the value starts at 0 (see the loader).
    {tfCanvasAdjustment, "Canvas Adjustment", &TaskPanels::picFilters, PanelFill::Slider, 0, 0,
     nullptr},
    {tfRelief, "Relief", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfTile, "Tile", &TaskPanels::picFilters, PanelFill::Slider, 0, 100, PIXMOOR_FILTER(TILE)},
    {tfFragment, "Fragment", &TaskPanels::picFilters, PanelFill::Slider, 0, 50,
     PIXMOOR_FILTER(Fragment)},
    {tfFog, "Fog", &TaskPanels::picFilters, PanelFill::Slider, 0, 127, PIXMOOR_FILTER(Fog)},
    {tfOilPaint, "Oil Paint", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(OilPaint)},
    {tfFrostGlass, "Frost Glass", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfRainDrop, "Rain Drop", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfInvert, "Negative", &TaskPanels::picNothing, PanelFill::Nothing},
    {tfFrame, "Frame", &TaskPanels::picFrame, PanelFill::Own},
    {tfMask, "Mask", &TaskPanels::picMask, PanelFill::Own},
    {tfShadow, "Shadow", &TaskPanels::picShadow, PanelFill::Own},
    {tfWatermark, "Watermark/merge", &TaskPanels::picWatermark, PanelFill::Own},
    {tfText, "Add Text", &TaskPanels::picText, PanelFill::Own},
    {tfDiffuse, "Diffuse", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfRock, "Rock", &TaskPanels::picFilters, PanelFill::Slider, 0, 6, PIXMOOR_FILTER(Rock)},
    {tfNoise, "Noise", &TaskPanels::picFilters, PanelFill::Slider, -255, 255,
     PIXMOOR_FILTER(Noise)},
    {tfMelt, "Melt", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfFishEye, "Fish Eye", &TaskPanels::picFilters, PanelFill::Slider, -255, 255,
     PIXMOOR_FILTER(FishEye)},
    {tfTwirl, "Twirl", &TaskPanels::picFilters, PanelFill::Slider, -100, 100,
     PIXMOOR_FILTER(TWIRL)},
    {tfSwirl, "Swirl", &TaskPanels::picFilters, PanelFill::Slider, -255, 255,
     PIXMOOR_FILTER(swirl)},
    {tfMake3D, "Make 3D", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfFourCorners, "Four Corners", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfCaricature, "Caricature", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfRoll360, "Roll 360", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfPolarCoordinates, "Polar Coordinates", &TaskPanels::picFilters, PanelFill::NoOptions},
    {tfCylindrical, "Cylindrical", &TaskPanels::picFilters, PanelFill::Slider, -30, 30,
     PIXMOOR_FILTER(Cylindrical)},
    {tfMosaic, "Mosaic", &TaskPanels::picFilters, PanelFill::Slider, 0, 255,
     PIXMOOR_FILTER(Mosaic)},
    {tfRedEye, "Red Eye Correction", &TaskPanels::picRedEye, PanelFill::Own},
};

#undef PIXMOOR_FILTER
#undef PIXMOOR_FILTER_COLOR

// Returns a pointer into the constant table, valid for the life of the program, or null for an id
// without a row. Callers have to test for null.
const PanelRow* fncPanelRow(std::int32_t id) {
    for (const PanelRow& row : kPanelRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Each panel named in kPanelRows has to be listed here too. One left out would stay visible under
// the next task, since the switch hides only these.
QWidget* const TaskEditor::Panels::*const kAllPanels[] = {
    &TaskPanels::picBlur,       &TaskPanels::picSharpen, &TaskPanels::picContrast,
    &TaskPanels::picBrightness, &TaskPanels::picFlip,    &TaskPanels::picResize,
    &TaskPanels::picRotate,     &TaskPanels::picCrop,    &TaskPanels::picWatermark,
    &TaskPanels::picText,       &TaskPanels::picNothing, &TaskPanels::picCanvas,
    &TaskPanels::picFrame,      &TaskPanels::picMask,    &TaskPanels::picShadow,
    &TaskPanels::picFilters,    &TaskPanels::picRedEye};

// Stored values go into their controls clamped to what the control can hold, so that a value
// edited outside the program still opens the panel.
template <std::size_t N>
void subSelectOption(std::array<QRadioButton*, N>& options, int index) {
    // With two options a stored 7 selects option 1 and a stored -3 selects option 0, so the array
    // is not indexed outside its bounds.
    options[std::size_t(std::clamp(index, 0, int(N) - 1))]->setChecked(true);
}

// An empty list is left alone: its upper bound would be -1, below the lower bound 0, and
// std::clamp is undefined for that.
void subSetListIndex(QComboBox* combo, int index) {
    if (combo->count() > 0)
        combo->setCurrentIndex(std::clamp(index, 0, combo->count() - 1));
}


// Skips the write when the text is already right, because setText would drop the selection and the
// undo history and move the cursor.
void subSetText(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

}  // namespace

// Maps the state to the stored numbers 0 clear, 1 checked, 2 partly checked. A plain cast would
// not do, as Qt numbers partly checked 1 and checked 2.
int TaskEditor::fncCheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void TaskEditor::subSetCheckValue(QCheckBox* box, int value) {
    // Indexed by the stored number, so the order must mirror fncCheckValue. A stored 5 is clamped
    // to 2 and shows as partly checked.
    static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked,
                                                 Qt::PartiallyChecked};
    box->setCheckState(kStates[std::clamp(value, 0, 2)]);
}

std::int16_t* TaskEditor::fncStoredFilterValue(std::int32_t id) {
    // This task has no value function in its row, so the general lookup below would return null
    // for it. Its stored number is handed out here instead.
    if (id == tfCanvasAdjustment)
        return &gEdit.Filter.CanvasAdjustment.iValue;
    const PanelRow* row = fncPanelRow(id);
    // Null means the task keeps no slider value: an unknown id, a panel of its own or a task
    // without options. Otherwise the pointer leads straight into gEdit, and a write through it
    // changes the stored setting.
    return row && row->fill == PanelFill::Slider && row->value ? &row->value() : nullptr;
}

std::int32_t* TaskEditor::fncStoredFilterColor(std::int32_t id) {
    const PanelRow* row = fncPanelRow(id);
    // Null for each task without a colour, including slider tasks that have only a number.
    return row && row->fill == PanelFill::Slider && row->color ? &row->color() : nullptr;
}

QWidget* TaskEditor::fncTaskPanel(std::int32_t id) const {
    const PanelRow* row = fncPanelRow(id);
    return row ? p.*(row->panel) : nullptr;
}

QString TaskEditor::fncTaskCaption(std::int32_t id) {
    const PanelRow* row = fncPanelRow(id);
    return row ? QString::fromLatin1(row->caption) : QString();
}

// On entry gCurrentTask.functionID already holds the newly chosen task, while lngPanelTask_ still
// names the one whose panel is on screen. The two differ until the switch is complete.
void TaskEditor::subLoadFilters() {
    MainWindowBaskets& w = frmMainBaskets();
    try {
        if (w.blnPreviewed) {
            const int answer = vb::MsgBox(
                QStringLiteral("The image has been modified!\r\nDo you want to confirm the "
                               "changes made to the image?"),
                vb::vbYesNoCancel | vb::vbInformation);
            // The choice is put aside while the question is settled. If blur was previewed and
            // crop is picked, functionID goes from crop to blur for the confirm or reset handler,
            // then back to crop. On the early returns it stays at blur, matching the panel still
            // shown.
            const std::int32_t chosen = gCurrentTask.functionID;
            // The question settles the previewed task under its own id.
            gCurrentTask.functionID = lngPanelTask_;
            if (answer == vb::vbYes) {
                // The handler is optional. Without one nothing clears blnPreviewed, so the test
                // below ends the switch just as a failed confirmation does.
                if (window_.cmdOK_Click)
                    window_.cmdOK_Click();
                // A confirmation that failed keeps the previewed task and its panel.
                if (w.blnPreviewed)
                    return;
            } else if (answer == vb::vbNo) {
                // No test of blnPreviewed follows a reset: the switch goes on, and
                // subLoadTaskPanel clears the flag.
                if (window_.cmdReset_Click)
                    window_.cmdReset_Click();
            } else {
                // Cancel leaves the preview, the panel and the flag untouched, so the same
                // question comes up at the next switch.
                return;
            }
            gCurrentTask.functionID = chosen;
        }
        const std::int32_t id = gCurrentTask.functionID;
        if (id != tfNone) {
            cmdOK->setText(QStringLiteral("Confirm"));
            subEnableTaskButtons(true);
        } else {
            cmdOK->setText(QStringLiteral("Finish"));
            subEnableTaskButtons(false);
        }
        // Hiding comes before showing because many tasks share picFilters. Hiding after the show
        // could take away the panel just opened.
        for (QWidget* const Panels::*panel : kAllPanels)
            (p.*panel)->hide();
        // Parameters of the previous task are emptied so that they cannot be carried into the new
        // one.
        for (QString& parameter : gCurrentTask.p)
            parameter.clear();
        gCurrentTask.tag = modProcessAllTasks::fncTaskName(id).toLower();
        if (const PanelRow* row = fncPanelRow(id)) {
            if (id != tfNone)
                window_.eb->SetGroupCaption(QStringLiteral("Dialog"),
                                            QString::fromLatin1(row->caption));
            // picNothing serves both the state without a task and the inversion, so its label has
            // to be set for each. Effects of the NoOptions kind get their text later, in
            // subShowNoOptions.
            if (id == tfNone)
                lblNothing->setText(kNoTaskText);
            else if (id == tfInvert)
                lblNothing->setText(kNoOptionsText);
            (p.*(row->panel))->show();
            if (row->color)
                FrameBackColor->show();
        }
        // Recorded only once the old preview is settled and the new panel is up, since the next
        // question relies on it to know whose preview is pending.
        lngPanelTask_ = id;
        subLoadTaskPanel();
    } catch (...) {
        // Errors from the handlers and the loader end here and do not reach the caller. functionID
        // keeps whatever it held when the error was thrown.
        modGlobalErrorHandling::subHandleCurrentException(0, "subLoadFilters");
    }
}

void TaskEditor::subLoadTaskPanel() {
    // Cleared before the panel is filled, because subLoadPanelFor decides at its end whether the
    // new task starts out as changed.
    blnSettingsChanged = false;
    frmMainBaskets().blnPreviewed = false;
    if (window_.blnPanelFresh)
        *window_.blnPanelFresh = true;
    // The flag is set by hand next to each box, since a box that is already clear emits no toggled
    // signal when it is cleared again.
    chkSelectLocation->setChecked(false);
    blnSelectLocation = false;
    chkCropMouse->setChecked(false);
    blnCropMouse = false;
    if (window_.CancelSelection)
        window_.CancelSelection();
    if (window_.subClearSelection)
        window_.subClearSelection();
    lngSelectionType = 0;
    // Both frames start hidden for every task. The branches that need the colour or the location
    // show them again further on.
    FrameBackColor->hide();
    picLocation->hide();
    p.cmdReset->setEnabled(false);
    // repaint draws the button at once instead of waiting for the event loop.
    p.cmdReset->repaint();
    // The default is enabled and has to come before subLoadPanelFor, which switches the buttons
    // off again for no task, crop and red eye.
    subEnableTaskButtons(true);
    ui::ListView* lvEdit = frmMainBaskets().lvEdit;
    // A missing list counts like an empty one: there is no original image to go back to.
    p.cmdOriginalImage->setEnabled(lvEdit && lvEdit->listItems().Count() > 0);
    p.cmdOriginalImage->repaint();
    subLoadPanelFor(gCurrentTask.functionID);
}

// Settles the kinds the table can describe first and leaves the Own panels to the second switch.
// There, break leads to the last line, which marks the settings as changed, while return means the
// branch has decided that for itself.
void TaskEditor::subLoadPanelFor(std::int32_t id) {
    const PanelRow* row = fncPanelRow(id);
    if (!row || id == tfLevels)
        return;
    switch (row->fill) {
        case PanelFill::Slider: {
            std::int16_t min = row->min, max = row->max, value = 0, frame = 0;
            if (id == tfCanvasAdjustment) {
                BatchImageBox* box = frmMainBaskets().ibMain;
                // The slider ends at the width of the preview, held to what 16 bits can store: a
                // width of 800 gives 0 to 800, a width of 40000 gives 0 to 32767, and no image box
                // gives 0 to 0. The value stays 0, not the stored one.
                max = std::int16_t(std::clamp<std::int32_t>(box ? box->ImageWidth() : 0, 0, 32767));
            } else {
                value = row->value();
            }
            if (row->color) {
                picCropBackColor->setBackColor(row->color());
                // subLoadTaskPanel has hidden the colour frame, so this 1 tells ChangeControls to
                // bring it back.
                frame = 1;
            }
            ChangeControls(min, max, value, frame);
            // A slider task counts as changed as soon as it opens, even if the slider is never
            // moved.
            blnSettingsChanged = true;
            return;
        }
        case PanelFill::NoOptions:
            subShowNoOptions();
            blnSettingsChanged = true;
            return;
        case PanelFill::Nothing:
            // The panel and its text were already put up by subLoadFilters, so only the flag
            // remains to be set.
            blnSettingsChanged = true;
            return;
        case PanelFill::Own:
            break;
    }
    switch (id) {
        case tfNone:
            subEnableTaskButtons(false);
            // Enabled after the call above, so that Finish can be pressed whatever that call did
            // to the button.
            cmdOK->setEnabled(true);
            return;
        case tfCrop:
            subLoadCrop();
            break;
        case tfResize:
            subLoadResize();
            return;
        case tfCanvas:
            FrameBackColor->show();
            picCropBackColor->setBackColor(gEdit.Canvas.BackColor);
            // The boxes run top, left, right, bottom. Code that reads them by index must keep to
            // that order.
            subSetText(txtCanvasCustom[0], QString::number(gEdit.Canvas.Top));
            subSetText(txtCanvasCustom[1], QString::number(gEdit.Canvas.Left));
            subSetText(txtCanvasCustom[2], QString::number(gEdit.Canvas.Right));
            subSetText(txtCanvasCustom[3], QString::number(gEdit.Canvas.Bottom));
            break;
        case tfOrientation:
            subSelectOption(optFlip, gEdit.Flip.OptionType);
            break;
        case tfRotate:
            FrameBackColor->show();
            subSetText(txtDegrees, QString::number(gEdit.Rotate.Degree));
            sbDegrees->setValue(gEdit.Rotate.Degree);
            subSetCheckValue(chkRotateResample, gEdit.Rotate.Resample);
            picCropBackColor->setBackColor(gEdit.Rotate.BackColor);
            // The text as it stands after filling decides: a rotation by 0 degrees is no change,
            // while a stored 90 marks the settings as changed at once.
            if (txtDegrees->text() != QLatin1String("0"))
                blnSettingsChanged = true;
            return;
        case tfBrightness:
            sldBrightness->setValue(gEdit.Brightness.Value);
            // Read back from the slider rather than from gEdit, because the slider holds the value
            // to its own range and the label must agree with it.
            lblBrightessValue->setText(QString::number(sldBrightness->value()));
            subSetCheckValue(chkBrRed, gEdit.Brightness.AllowRed);
            subSetCheckValue(chkBrGreen, gEdit.Brightness.AllowGreen);
            subSetCheckValue(chkBrBlue, gEdit.Brightness.AllowBlue);
            break;
        case tfContrast:
            sldContrast->setValue(gEdit.Contrast.Value);
            lblContrastValue->setText(QString::number(sldContrast->value()));
            subSetCheckValue(chkConRed, gEdit.Contrast.AllowRed);
            subSetCheckValue(chkConGreen, gEdit.Contrast.AllowGreen);
            subSetCheckValue(chkConBlue, gEdit.Contrast.AllowBlue);
            break;
        case tfBlur:
            sldBlur->setValue(gEdit.Blur.Value);
            lblBlur->setText(QString::number(sldBlur->value()));
            break;
        case tfSharpen:
            sldSharpen->setValue(gEdit.Sharpen.Value);
            lblSharpen->setText(QString::number(sldSharpen->value()));
            break;
        case tfFrame:
            subLoadFrame();
            break;
        case tfMask:
            sldMask->setValue(gEdit.Mask.Transparency);
            subSetCheckValue(chkMaskTransparent, gEdit.Mask.AllowTransparent);
            subSelectOption(OptMask, gEdit.Mask.MaskIndex);
            // Masks use 0 to 7 of intFrameStyle, so a stored 9 becomes 7, the same option that
            // subSelectOption picks.
            intFrameStyle = std::int16_t(std::clamp<int>(gEdit.Mask.MaskIndex, 0, 7));
            break;
        case tfShadow:
            subSelectOption(OptShadow, gEdit.Shadow.ShadowIndex);
            // Shadows sit above the masks at 8 to 15: shadow 3 is kept as 11.
            intFrameStyle = std::int16_t(std::clamp<int>(gEdit.Shadow.ShadowIndex, 0, 7) + 8);
            break;
        case tfWatermark:
            subLoadWatermark();
            return;
        case tfText:
            subLoadText();
            return;
        case tfRedEye:
            // Red eye opens with the task buttons off and returns without marking a change.
            subEnableTaskButtons(false);
            return;
        default:
            return;
    }
    blnSettingsChanged = true;
}

// The rows of these tasks name picFilters, which subLoadFilters has just shown. It is swapped here
// for the panel with the message.
void TaskEditor::subShowNoOptions() {
    p.picFilters->hide();
    lblNothing->setText(kNoOptionsText);
    p.picNothing->show();
}

void TaskEditor::subLoadCrop() {
    BatchImageBox* box = frmMainBaskets().ibMain;
    const QString width = QString::number(box ? box->ImageWidth() : 0);
    const QString height = QString::number(box ? box->ImageHeight() : 0);
    // The crop starts as the whole preview, not as a stored rectangle: an image of 800 by 600
    // gives 0, 0, 800 and 600. Without an image box the right and bottom are 0 too.
    subSetText(txtCropTop, QStringLiteral("0"));
    subSetText(txtCropLeft, QStringLiteral("0"));
    subSetText(txtCropRight, width);
    subSetText(txtCropBot, height);
    const int index = std::clamp<int>(gEdit.Crop.OptionType, 0, 1);
    subSelectOption(optCropSelect, index);
    // Both frames are hidden first so that exactly one is shown, whichever was open before.
    frameCropFixed->hide();
    frameCropMouse->hide();
    if (index == 1) {
        frameCropFixed->show();
        subSetText(txtCropRight, width);
        subSetText(txtCropBot, height);
    } else {
        frameCropMouse->show();
    }
    subSetListIndex(cmbCrop, gEdit.Crop.RegionType);
    // Overrides the enabled default of subLoadTaskPanel. The caller still marks the settings as
    // changed afterwards.
    subEnableTaskButtons(false);
}

void TaskEditor::subLoadResize() {
    BatchImageBox* box = frmMainBaskets().ibMain;
    subSetText(txtResizeWidth, QString::number(box ? box->ImageWidth() : 0));
    subSetText(txtResizeHeight, QString::number(box ? box->ImageHeight() : 0));
    subSetText(txtScale, QString::number(gEdit.Resize.percentage));
    const int index = std::clamp<int>(gEdit.Resize.OptionType, 0, 1);
    subSelectOption(optResize, index);
    subSetCheckValue(chkResizeRatio, gEdit.Resize.RetainRatio);
    subSetCheckValue(chkResizeResample, gEdit.Resize.Resample);
    // Only option 1 with a scale other than 100 counts as a change on opening: 50 does, 100 does
    // not, and option 0 never does here, as its boxes start at the present size.
    if (index == 1 && txtScale->text() != QLatin1String("100"))
        blnSettingsChanged = true;
}

void TaskEditor::subLoadFrame() {
    const int style = std::clamp<int>(gEdit.Frame.Style, 0, 1);
    subSelectOption(OptFrameStyle, style);
    subSelectOption(OptFrameImage, gEdit.Frame.FrameImage);
    intFrameStyle = std::int16_t(std::clamp<int>(gEdit.Frame.FrameImage, 0, 7));
    // Held to the range of the scroll bar before either control is set, so that the text box and
    // the bar show the same size.
    const int size =
        std::clamp<int>(gEdit.Frame.FrameSize, vsFrameSize->minimum(), vsFrameSize->maximum());
    subSetText(txtFrameSize, QString::number(size));
    vsFrameSize->setValue(size);
    subSetCheckValue(chkFrameImageResizeCanvas, gEdit.Frame.ResizeCanvas);
    picCropBackColor->setBackColor(gEdit.Frame.FrameColor);
    picFrameImage->hide();
    picFrameColor->hide();
    // Style 1 draws on the colour controls and needs the colour frame; style 0 shows the image
    // choices instead.
    if (style == 1) {
        picFrameColor->show();
        FrameBackColor->show();
    } else {
        picFrameImage->show();
        FrameBackColor->hide();
    }
}

void TaskEditor::subLoadWatermark() {
    const int style = std::clamp<int>(gEdit.Watermark.Style, 0, p.cboMergeStyle->count() - 1);
    subSetListIndex(p.cboMergeStyle, style);
    // The location frame belongs to style 0 only.
    picLocation->setVisible(style == 0);
    sldWatermarkTransparency->setValue(gEdit.Watermark.Transparency);
    subSetCheckValue(chkWatermarkTransparent, gEdit.Watermark.AllowTransparent);
    picWatermarkTransparentColor->setBackColor(gEdit.Watermark.Backgroundcolor);
    const QString& lastFile = gEdit.Watermark.lastFile;
    // With no remembered file, or one that has since gone, the panel opens without an image being
    // loaded and without being marked as changed.
    if (!lastFile.isEmpty() && modFileSystem::fncFileExists(lastFile)) {
        // An image is loaded only while the tag is empty, so a picture already there is kept when
        // the task is opened again.
        if (picWatermarkImage->Tag().isEmpty())
            subLoadWatermarkImage(lastFile);
        blnSettingsChanged = true;
    }
}

void TaskEditor::subLoadText() {
    subSetCheckValue(chkTextBold, gEdit.Text.AllowFontBold);
    // As with the line edits, equal text is not written again, which keeps the cursor and the undo
    // history.
    if (txtDraw->toPlainText() != gEdit.Text.Text)
        txtDraw->setPlainText(gEdit.Text.Text);
    subSetCheckValue(chkTransparent, gEdit.Text.AllowTransparent);
    // The background colour is offered only when the box is fully clear; a partly checked box
    // hides the button as well.
    cmdTextBackground->setVisible(chkTransparent->checkState() == Qt::Unchecked);
    cmdTextBackground->setBackColor(gEdit.Text.Backgroundcolor);
    subSetListIndex(p.ComboFontFamily, gEdit.Text.fontFamily);
    // Written as text rather than chosen by index, so a stored size that is not in the list can
    // still be shown.
    if (p.comboFontSize->currentText() != QString::number(gEdit.Text.Fontsize))
        p.comboFontSize->setEditText(QString::number(gEdit.Text.Fontsize));
    subSetListIndex(p.cboPosition, gEdit.Text.TextPosition);
    // Entry 9 of the position list is the one that needs the location frame. The index is read
    // back from the list, after clamping.
    picLocation->setVisible(p.cboPosition->currentIndex() == 9);
    subSelectOption(OptTextOrientation, gEdit.Text.OptTextOrientation);
    cmdTextColor->setBackColor(gEdit.Text.FontColor);
    subSetListIndex(p.ComboFilter, gEdit.Text.Filter);
    subSelectOption(OptTextAlignment, gEdit.Text.OptTextAlignment);
    subSetText(txtTextAngle, QString::number(gEdit.Text.Angle));
    vsbTextAngle->setValue(gEdit.Text.Angle);
    // Without text there is nothing to draw, so an empty box leaves the settings unchanged.
    if (!txtDraw->toPlainText().isEmpty())
        blnSettingsChanged = true;
}

void TaskEditor::ChangeControls(std::int16_t Min, std::int16_t Max, std::int16_t Value,
                                std::int16_t iDFrame) {
    // The range has to be set before the value, because a slider forces its value into the range
    // it has at that moment. Coming from 0 to 5, a value of 200 set first would be cut to 5 and
    // stay there.
    sldFilters->setEnabled(true);
    sldFilters->setMinimum(Min);
    sldFilters->setMaximum(Max);
    sldFilters->setValue(Value);
    // Any other number leaves the frame as it is and does not hide it; the hiding is done in
    // subLoadTaskPanel.
    if (iDFrame == 1)
        FrameBackColor->show();
}

}  // namespace pixmoor
