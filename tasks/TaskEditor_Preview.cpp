// Preview: the current task applied once to the confirmed image from the panel's controls, and
// the seventeen parameters that Confirm stores and every batch replays. Where the preview and
// the batch do the same, the executor's own routine draws the task from the parameters written
// here; crop by mouse, resize, watermark, text positions and red-eye are drawn here, as they
// read the preview's view or controls.
#include "tasks/TaskEditor.h"

#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/TaskSteps.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/MsgBox.h"
#include "tasks/EditGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

#include <algorithm>

namespace pixmoor {
namespace {

using Parameters = std::array<QString, kTaskParameterCount>;
// Both places that load the confirmed image into the box pass this same value, so it must match
// the form in which gvarConfirmedImage is held.
constexpr std::int32_t kPreviewJpeg = 2;

// Parameter encodings.
QString previewNumber(std::int32_t value) {
    return QString::number(value);
}
QString previewBoolean(bool value) {
    return vb::CStr(value);
}
QString previewCheck(const QCheckBox* box) {
    return QString::number(TaskEditor::fncCheckValue(box));
}
QString previewColour(const ui::CommandButton* button) {
    return QString::number(button->BackColor());
}
// Decimals are written with "." whatever the locale; they are read back with "." or ",".
QString previewDecimal(double value) {
    // The value is narrowed to single precision first, so whole numbers stay exact only up to
    // 16777216.
    return vb::CStr(float(value));
}

// Set unless unchecked; checked means exactly checked.
bool previewSet(const QCheckBox* box) {
    // A partially checked box counts as set here but not in previewChecked, so the two helpers
    // can't be swapped. The text options use this one; rotation, mask and watermark use the exact
    // test.
    return box->checkState() != Qt::Unchecked;
}
bool previewChecked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

// Gives the index of the first checked button, or -1 when none is checked, so a caller must test
// the result before using it as a setting.
template <std::size_t N>
int previewChosen(const std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked())
            return int(i);
    return -1;
}

// The real image box behind the preview, for the members the batch interface leaves out.
imagebox::ImageBox& previewImageBox(BatchImageBox& box) {
    // The address of a reference is never null, so a null result means that the box is some other
    // implementation of BatchImageBox. It is raised as an error, which ends the preview through
    // the handler in cmdApply_Click.
    auto* adapter = dynamic_cast<ImageBoxAdapter*>(&box);
    if (!adapter)
        throw vb::Err(vb::vbErrObjectNotSet);
    return adapter->box();
}

bool previewAutoZoom(BatchImageBox& box) {
    bool on = false;
    ImageBoxAdapter::check(previewImageBox(box).Get_AutoZoom(on));
    return on;
}

// A preview position in picture pixels: (size / zoomed size) x position, ratio first.
std::int32_t previewToPicture(std::int32_t size, std::int32_t zoomed, std::int32_t position) {
    // With a picture 2000 wide shown 500 wide, the ratio is 4, so position 120 in the view becomes
    // pixel 480.
    return vb::CLng(TaskSteps::ratio(size, zoomed) * position);
}

// The executor's routine for the task, stopping at the first failure.
void previewByExecutor(std::int32_t id, BatchImageBox& box, const Parameters& p) {
    // This object must be a named local: it lives until the routine returns and so covers the
    // whole call below. An unnamed temporary would be gone before the task started.
    TaskSteps::StrictSteps strict;
    modProcessAllTasks::subApplyTask(id, box, p);
}

}  // namespace

// Runs the preview and turns any exception into a reported error followed by a reload of the
// confirmed image, so a half-applied task doesn't stay on show. After a failure blnSettingsChanged
// is still set, so a second click tries again.
void TaskEditor::cmdApply_Click() {
    try {
        subPreview();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, "FrmMain.cmdApply_Click");
        subRestoreConfirmed();
    }
}

void TaskEditor::subRestoreConfirmed() {
    MainWindowBaskets& w = frmMainBaskets();
    // Without an image box or a confirmed image there is nothing to go back to, and the view is
    // left as it is.
    if (!w.ibMain || w.gvarConfirmedImage.isEmpty())
        return;
    // This runs inside the catch block of cmdApply_Click, so it needs its own handler; an
    // exception from the reload would otherwise leave the click handler.
    try {
        w.ibMain->ReadBinary(kPreviewJpeg, w.gvarConfirmedImage);
        w.blnPreviewed = false;
        window_.subResize();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, "FrmMain.cmdApply_Click");
    }
}

void TaskEditor::subPreview() {
    // When no setting has changed since the last successful preview, the picture on show already
    // matches the controls.
    if (!blnSettingsChanged)
        return;
    MainWindowBaskets& w = frmMainBaskets();
    // Unless the panel is fresh, the task starts again from the confirmed image. Without this
    // reload a second brightness preview would be added on top of the first.
    if (!*window_.blnPanelFresh)
        w.ibMain->ReadBinary(kPreviewJpeg, w.gvarConfirmedImage);
    // The parameters are written only when the whole task was applied.
    Parameters params = gCurrentTask.p;
    // params starts as a copy of the stored set, so slots the task doesn't write keep their
    // earlier values. Brightness, for example, fills slots 0 to 3 and leaves 4 to 16 alone.
    subPreviewTask(gCurrentTask.functionID, params);
    gCurrentTask.p = params;
    p.cmdReset->setEnabled(true);
    p.cmdReset->repaint();
    cmdApply->setEnabled(false);
    window_.subResize();
    *window_.blnPanelFresh = false;
    // The flags change only after the task has succeeded, since an exception skips these lines.
    // With blnPanelFresh now false, the next preview reloads the confirmed image.
    blnSettingsChanged = false;
    w.blnPreviewed = true;
}

// Fills the parameter slots from the controls and draws the task. A case that ends in break goes
// on to the executor call at the bottom; a case that returns has done its own drawing. A new task
// must take one of the two ways, or it will be drawn twice or not at all.
void TaskEditor::subPreviewTask(std::int32_t id, Parameters& par) {
    BatchImageBox& box = *frmMainBaskets().ibMain;
    switch (id) {
        case tfCrop:
            return subPreviewCrop(par);
        case tfResize:
            return subPreviewResize(par);
        case tfCanvas:
            par[0] = previewColour(picCropBackColor);
            // Slots 1 and 2 take the controls in swapped order, 1 then 0. The executor is given
            // slots, not controls, so this order is part of the parameter format.
            par[1] = txtCanvasCustom[1]->text();
            par[2] = txtCanvasCustom[0]->text();
            par[3] = txtCanvasCustom[2]->text();
            par[4] = txtCanvasCustom[3]->text();
            break;
        case tfOrientation:
            par[0] = optFlip[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case tfRotate:
            par[0] = previewBoolean(previewChecked(chkRotateResample));
            par[1] = txtDegrees->text();
            par[2] = previewColour(picCropBackColor);
            break;
        case tfBrightness:
        case tfContrast: {
            // Both tasks share one layout, the slider value and then the red, green and blue
            // checks; only the controls differ.
            const bool brightness = id == tfBrightness;
            par[0] = previewNumber((brightness ? sldBrightness : sldContrast)->value());
            par[1] = previewCheck(brightness ? chkBrRed : chkConRed);
            par[2] = previewCheck(brightness ? chkBrGreen : chkConGreen);
            par[3] = previewCheck(brightness ? chkBrBlue : chkConBlue);
            break;
        }
        case tfBlur:
            par[0] = previewNumber(sldBlur->value());
            break;
        case tfSharpen:
            par[0] = previewNumber(sldSharpen->value());
            break;
        case tfInvert:
            break;
        case tfFrame:
            par[0] = previewColour(picCropBackColor);
            // Slot 1 decides what slot 2 means: the typed frame size for "1", the chosen style
            // number for "0". Slot 3 is written only in the second case and otherwise keeps its
            // earlier value.
            if (OptFrameStyle[1]->isChecked()) {
                par[1] = QStringLiteral("1");
                par[2] = txtFrameSize->text();
            } else {
                par[1] = QStringLiteral("0");
                par[2] = previewNumber(intFrameStyle);
                par[3] = previewCheck(chkFrameImageResizeCanvas);
            }
            break;
        case tfMask:
            par[0] = previewBoolean(previewChecked(chkMaskTransparent));
            par[1] = previewNumber(sldMask->value());
            par[2] = previewNumber(intFrameStyle);
            break;
        case tfShadow:
            // intFrameStyle also serves frames and masks; for shadows the stored number starts at
            // 8, so style 8 is stored as 0 and style 11 as 3.
            par[0] = previewNumber(intFrameStyle - 8);
            break;
        case tfWatermark:
            return subPreviewWatermark(par);
        case tfText:
            return subPreviewText(par);
        case tfRedEye:
            return subPreviewRedEye();
        default: {
            const TaskCatalogueEntry* entry = fncFindTask(id);
            if (entry && entry->action == TaskAction::Effect) {
                par[0] = previewNumber(sldFilters->value());
                par[1] = previewColour(picCropBackColor);
                // subApplyFilter takes no arguments, so both values are put into gCurrentTask
                // before the call, earlier than for other tasks. subPreview later copies par over
                // the whole set, so par must hold the same values.
                gCurrentTask.p[0] = par[0];
                gCurrentTask.p[1] = par[1];
                subApplyFilter();
            }
            return;
        }
    }
    previewByExecutor(id, box, par);
}

// Crops either by typed values, through the executor, or by the rectangle dragged in the preview,
// drawn here. Slot 0 records which, and the meaning of the later slots depends on it.
void TaskEditor::subPreviewCrop(Parameters& par) {
    BatchImageBox& box = *frmMainBaskets().ibMain;
    const bool keyIn = optCropSelect[1]->isChecked();
    par[0] = previewBoolean(keyIn);
    if (keyIn) {
        par[1] = previewNumber(cmbCrop->currentIndex());
        par[2] = txtCropLeft->text();
        par[3] = txtCropTop->text();
        par[4] = txtCropRight->text();
        par[5] = txtCropBot->text();
        if (cmbCrop->currentIndex() != 0)
            par[6] = previewColour(picCropBackColor);
        previewByExecutor(tfCrop, box, par);
    } else {
        // The drag may run in either direction, so the corners are sorted: from (300, 200) to
        // (100, 50) is stored as 100, 50, 300, 200.
        par[1] = previewNumber(std::min(intSelX1, intSelX2));
        par[2] = previewNumber(std::min(intSelY1, intSelY2));
        par[3] = previewNumber(std::max(intSelX1, intSelX2));
        par[4] = previewNumber(std::max(intSelY1, intSelY2));
        const std::int32_t W = box.ImageWidth(), H = box.ImageHeight();
        const std::int32_t ZW = box.ZoomedWidth(), ZH = box.ZoomedHeight();
        // When the picture is shown scaled, the sorted corners are replaced by positions in the
        // view, with the control's size in slots 5 and 6. Only the call to Crop gets picture
        // pixels; the stored numbers stay in view units.
        if (previewAutoZoom(box) && (ZW != W || ZH != H)) {
            par[1] = previewNumber(lngCropX1);
            par[2] = previewNumber(lngCropY1);
            par[3] = previewNumber(lngCropX2);
            par[4] = previewNumber(lngCropY2);
            // If the window supplies no size function, the default QSize is used, whose width and
            // height are both -1.
            const QSize control =
                window_.fncPreviewControlSize ? window_.fncPreviewControlSize() : QSize();
            par[5] = previewDecimal(control.width());
            par[6] = previewDecimal(control.height());
            box.Crop(previewToPicture(W, ZW, lngCropX1), previewToPicture(H, ZH, lngCropY1),
                     previewToPicture(W, ZW, lngCropX2), previewToPicture(H, ZH, lngCropY2));
        } else {
            ImageBoxAdapter::check(previewImageBox(box).CancelSelection());
            if (window_.subClearSelection)
                window_.subClearSelection();
            // The numbers are read back from the slots, so the preview crops with exactly what is
            // stored.
            box.Crop(vb::CLng(par[1]), vb::CLng(par[2]), vb::CLng(par[3]), vb::CLng(par[4]));
        }
    }
    // Either kind of crop changes the picture, so the old selection no longer fits it and is
    // forgotten.
    lngSelectionType = 0;
    if (window_.intSelectionState)
        *window_.intSelectionState = 0;
}

// Slot 1 holds the width when slot 0 is true and the scale when it is false. Slot 2, the height,
// is written only for an exact size.
void TaskEditor::subPreviewResize(Parameters& par) {
    BatchImageBox& box = *frmMainBaskets().ibMain;
    const bool exact = optResize[0]->isChecked();
    par[0] = previewBoolean(exact);
    if (exact) {
        par[1] = txtResizeWidth->text();
        par[2] = txtResizeHeight->text();
        box.ResizeImage(vb::CLng(par[1]), vb::CLng(par[2]));
    } else {
        par[1] = txtScale->text();
        box.ScaleImage(vb::CSng(par[1]));
    }
}

void TaskEditor::subPreviewWatermark(Parameters& par) {
    BatchImageBox& box = *frmMainBaskets().ibMain;
    blnSelectLocation = false;
    strWatermarkFile = gEdit.Watermark.lastFile;
    if (previewChecked(chkWatermarkTransparent)) {
        box.setMergeTransparentColor(picWatermarkTransparentColor->BackColor());
        box.setMergeTransparent(true);
    } else {
        box.setMergeTransparent(false);
    }
    box.setMergeTransparency(sldWatermarkTransparency->value());

    const QString style = p.cboMergeStyle->currentText();
    // These start as positions in the view. Only "Single" converts them to picture pixels; the
    // other styles store them as they are.
    std::int32_t top = lngMergeTop, left = lngMergeLeft;
    // The style is chosen by the combo's text, so these words must match its items exactly, case
    // included. With other text the box keeps the merge style it had.
    if (style == QLatin1String("Single")) {
        left = previewToPicture(box.ImageWidth(), box.ZoomedWidth(), lngMergeLeft);
        top = previewToPicture(box.ImageHeight(), box.ZoomedHeight(), lngMergeTop);
        box.setMergeTop(top);
        box.setMergeLeft(left);
        box.setMergeStyle(1);
    } else if (style == QLatin1String("Centre")) {
        box.setMergeStyle(0);
    } else if (style == QLatin1String("Tile")) {
        box.setMergeStyle(2);
    } else if (style == QLatin1String("Wrap")) {
        box.setMergeStyle(3);
    }
    // The style is read back from the box, so slot 2 records the one in force even when no name
    // above matched.
    imagebox::ImageBox& real = previewImageBox(box);
    imagebox::TxWMStyle mergeStyle{};
    ImageBoxAdapter::check(real.Get_MergeStyle(mergeStyle));

    par[0] = previewBoolean(box.MergeTransparent());
    par[1] = previewNumber(sldWatermarkTransparency->value());
    par[2] = previewNumber(std::int32_t(mergeStyle));
    par[3] = strWatermarkFile;
    par[4] = previewColour(picWatermarkTransparentColor);
    par[5] = previewNumber(top);
    par[6] = previewNumber(left);
    par[7] = previewBoolean(previewAutoZoom(box));

    if (strWatermarkFile.isEmpty()) {
        vb::MsgBox(QStringLiteral("Please select an image/logo for watermarking the image."),
                   vb::vbInformation);
    } else if (!modFileSystem::fncFileExists(strWatermarkFile)) {
        vb::MsgBox(QStringLiteral("The last watermark image/logo file has either moved, renamed or "
                                  "deleted.\r\nPlease select an image/logo from disk."),
                   vb::vbInformation);
    } else {
        box.MergeFile(strWatermarkFile);
    }
}

void TaskEditor::subPreviewText(Parameters& par) {
    BatchImageBox& box = *frmMainBaskets().ibMain;
    const bool antialias = previewSet(chkAntiAlias);
    const bool transparent = previewSet(chkTransparent);
    box.setAntialias(antialias);
    box.setTextTransparent(transparent);

    // The box's current font is the starting point, so font properties that the panel doesn't
    // offer are kept.
    QFont font = box.TextFont();
    font.setFamily(p.ComboFontFamily->currentText());
    const std::int16_t size = vb::CInt(p.comboFontSize->currentText());
    // Qt needs a point size above zero, so the font gets at least 1. The value in size itself
    // isn't raised.
    font.setPointSize(std::max<int>(1, size));
    font.setBold(previewSet(chkTextBold));
    font.setItalic(previewSet(chkTextItalic));
    font.setUnderline(previewSet(chkTextUnderline));
    box.setTextFont(font);
    box.setPenColor(cmdTextColor->BackColor());
    box.setBrushColor(cmdTextBackground->BackColor());

    const QString text = txtDraw->toPlainText();
    const int position = p.cboPosition->currentIndex();
    const bool vertical = OptTextOrientation[1]->isChecked();
    std::int32_t x = 0, y = 0;
    // Position 9 is the free placement: the point comes from the view and the angle from the text
    // box. Positions 0 to 8 are anchored by the executor's routine.
    if (position == 9) {
        box.setTextAngle(float(vb::CInt(txtTextAngle->text())));
        box.setTextJustify(0);
        x = previewToPicture(box.ImageWidth(), box.ZoomedWidth(), lngTextX);
        y = previewToPicture(box.ImageHeight(), box.ZoomedHeight(), lngTextY);
        // The text moves up by half the font size, so y = 200 with size 24 becomes 188.
        y = vb::CLng(y - size / 2.0);
    } else if (position >= 0 && position <= 8) {
        std::int32_t justify = 0;
        if (vertical) {
            box.setTextAngle(-90);
            box.setTextJustify(0);
        } else {
            const int alignment = previewChosen(OptTextAlignment);
            if (alignment >= 0)
                box.setTextJustify(alignment);
            box.setTextAngle(0);
            // With no alignment chosen the anchor is that of right alignment.
            justify = alignment >= 0 ? alignment : 2;
        }
        // Font, angle and justification are set on the box before this call, which receives the
        // box and the text and gives the drawing point back in x and y.
        modProcessAllTasks::subTextAnchor(vertical ? 1 : 0, std::int16_t(position), justify, box,
                                          text, x, y);
    }
    box.DrawText(x, y, text);

    // Angle and justification are read back from the box, so the slots hold what the text was
    // drawn with, whichever branch set it.
    float angle = 0;
    ImageBoxAdapter::check(previewImageBox(box).Get_TextAngle(angle));
    par[0] = previewBoolean(antialias);
    par[1] = previewBoolean(previewAutoZoom(box));
    par[2] = previewBoolean(transparent);
    par[3] = previewDecimal(angle);
    par[4] = previewNumber(box.TextJustify());
    par[5] = font.family();
    par[6] = previewDecimal(size);
    par[7] = previewBoolean(font.bold());
    par[8] = previewBoolean(font.italic());
    par[9] = previewBoolean(font.underline());
    par[10] = previewColour(cmdTextColor);
    par[11] = previewColour(cmdTextBackground);
    // At position 9 the typed angle alone decides the direction, so the vertical flag is stored as
    // "0" there.
    par[12] = vertical && position != 9 ? QStringLiteral("1") : QStringLiteral("0");
    par[13] = previewNumber(position);
    par[14] = text;
    par[15] = previewNumber(x);
    par[16] = previewNumber(y);
}

// Works on the area selected in the preview and writes no parameters. Use of the selection must be
// on before the reduction runs; afterwards the selection is dropped and the setting turned off, so
// later tasks aren't limited to that area.
void TaskEditor::subPreviewRedEye() {
    imagebox::ImageBox& box = previewImageBox(*frmMainBaskets().ibMain);
    ImageBoxAdapter::check(box.Set_UseSelection(true));
    ImageBoxAdapter::check(box.ReduceRedEye());
    ImageBoxAdapter::check(box.CancelSelection());
    ImageBoxAdapter::check(box.Set_UseSelection(false));
}

}  // namespace pixmoor
