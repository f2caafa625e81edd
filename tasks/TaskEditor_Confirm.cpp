// Confirm: the previewed task joins the task basket, the panel's values become the task's
// last-used values and the preview becomes the confirmed image. Every value is converted before
// anything is written, so a failed confirmation changes nothing. Reset drops an unconfirmed
// preview.
#include "tasks/TaskEditor.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"
#include "tasks/EditGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

namespace pixmoor {
namespace {

using SettingWrites = std::vector<std::function<void()>>;
// The format number passed to WriteBinary on confirming and to ReadBinary on resetting. Both calls
// must use the same number, since the bytes written by cmdOK_Click are the ones fncResetPreview
// reads back.
constexpr std::int32_t kConfirmJpeg = 2;

// Stored values: converted now (a value that does not fit its setting is an overflow error),
// written later.
void confirmPut(SettingWrites& writes, std::uint8_t& target, double value) {
    // The conversion sits in the capture, so it runs while the list is being built and not when
    // the write is run: 300 meant for a byte fails here, with the target untouched. The target is
    // held by reference and must outlive the list.
    writes.push_back([&target, v = vb::CByte(value)] { target = v; });
}
void confirmPut(SettingWrites& writes, std::int16_t& target, double value) {
    writes.push_back([&target, v = vb::CInt(value)] { target = v; });
}
void confirmPut(SettingWrites& writes, std::int32_t& target, double value) {
    writes.push_back([&target, v = vb::CLng(value)] { target = v; });
}
void confirmPut(SettingWrites& writes, QString& target, const QString& value) {
    // The text is captured by value, so the write stores what the control held when the list was
    // built, even if the control has changed since.
    writes.push_back([&target, value] { target = value; });
}
// A number field's text as a whole number.
template <typename T>
void confirmPutText(SettingWrites& writes, T& target, const QString& text) {
    // The type of the target picks the confirmPut overload, and with it the range check. The same
    // text "300" fits a 16-bit setting but is an overflow for a byte.
    confirmPut(writes, target, vb::CDbl(text));
}

double confirmCheck(const QCheckBox* box) {
    return TaskEditor::fncCheckValue(box);
}

// The index of the chosen option; with none chosen the stored value stays.
template <std::size_t N>
void confirmPutOption(SettingWrites& writes, std::uint8_t& target,
                      const std::array<QRadioButton*, N>& options) {
    // Stops at the first checked button, so at most one write is queued. With the third button
    // checked the value is 2; with none checked the list gets no entry.
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked())
            return confirmPut(writes, target, double(i));
}

}  // namespace

// Reads the controls of the current task's panel and returns the writes without running them. The
// caller decides when they happen: cmdOK_Click holds them back until the preview has succeeded. A
// task without stored settings gives an empty list.
std::vector<std::function<void()>> TaskEditor::fncTaskSettingWrites() const {
    SettingWrites w;
    tEdit& e = gEdit;
    const std::int32_t id = gCurrentTask.functionID;
    switch (id) {
        case tfCrop:
            confirmPutOption(w, e.Crop.OptionType, optCropSelect);
            confirmPut(w, e.Crop.RegionType, cmbCrop->currentIndex());
            break;
        case tfResize:
            confirmPutText(w, e.Resize.percentage, txtScale->text());
            confirmPutOption(w, e.Resize.OptionType, optResize);
            confirmPut(w, e.Resize.RetainRatio, confirmCheck(chkResizeRatio));
            confirmPut(w, e.Resize.Resample, confirmCheck(chkResizeResample));
            break;
        case tfCanvas:
            // The four canvas boxes are in the order top, left, right, bottom; exchanging two
            // indices would silently store the margins on the wrong sides.
            confirmPutText(w, e.Canvas.Top, txtCanvasCustom[0]->text());
            confirmPutText(w, e.Canvas.Left, txtCanvasCustom[1]->text());
            confirmPutText(w, e.Canvas.Right, txtCanvasCustom[2]->text());
            confirmPutText(w, e.Canvas.Bottom, txtCanvasCustom[3]->text());
            confirmPut(w, e.Canvas.BackColor, picCropBackColor->BackColor());
            break;
        case tfOrientation:
            confirmPutOption(w, e.Flip.OptionType, optFlip);
            break;
        case tfRotate:
            confirmPutText(w, e.Rotate.Degree, txtDegrees->text());
            confirmPut(w, e.Rotate.Resample, confirmCheck(chkRotateResample));
            confirmPut(w, e.Rotate.BackColor, picCropBackColor->BackColor());
            break;
        case tfBrightness:
            confirmPut(w, e.Brightness.Value, sldBrightness->value());
            confirmPut(w, e.Brightness.AllowRed, confirmCheck(chkBrRed));
            confirmPut(w, e.Brightness.AllowGreen, confirmCheck(chkBrGreen));
            confirmPut(w, e.Brightness.AllowBlue, confirmCheck(chkBrBlue));
            break;
        case tfContrast:
            confirmPut(w, e.Contrast.Value, sldContrast->value());
            confirmPut(w, e.Contrast.AllowRed, confirmCheck(chkConRed));
            confirmPut(w, e.Contrast.AllowGreen, confirmCheck(chkConGreen));
            confirmPut(w, e.Contrast.AllowBlue, confirmCheck(chkConBlue));
            break;
        case tfBlur:
            confirmPut(w, e.Blur.Value, sldBlur->value());
            break;
        case tfSharpen:
            confirmPut(w, e.Sharpen.Value, sldSharpen->value());
            break;
        case tfFrame:
            // intFrameStyle is shared by the frame, mask and shadow panels. It holds the index of
            // the option last chosen there, set by the handlers in subConnectChoices.
            confirmPut(w, e.Frame.FrameImage, intFrameStyle);
            confirmPut(w, e.Frame.FrameColor, picCropBackColor->BackColor());
            confirmPutText(w, e.Frame.FrameSize, txtFrameSize->text());
            confirmPut(w, e.Frame.ResizeCanvas, confirmCheck(chkFrameImageResizeCanvas));
            confirmPutOption(w, e.Frame.Style, OptFrameStyle);
            break;
        case tfMask:
            confirmPut(w, e.Mask.MaskIndex, intFrameStyle);
            confirmPut(w, e.Mask.AllowTransparent, confirmCheck(chkMaskTransparent));
            confirmPut(w, e.Mask.Transparency, sldMask->value());
            break;
        case tfShadow:
            // The shadow options are kept in intFrameStyle with 8 added, so the stored index takes
            // it off again: the third shadow is held as 10 and stored as 2.
            confirmPut(w, e.Shadow.ShadowIndex, intFrameStyle - 8);
            break;
        case tfWatermark:
            confirmPut(w, e.Watermark.Style, p.cboMergeStyle->currentIndex());
            confirmPut(w, e.Watermark.Transparency, sldWatermarkTransparency->value());
            confirmPut(w, e.Watermark.AllowTransparent, confirmCheck(chkWatermarkTransparent));
            confirmPut(w, e.Watermark.Backgroundcolor, picWatermarkTransparentColor->BackColor());
            // The picture's Tag holds the path that subLoadWatermarkImage last loaded, or an empty
            // text when the picture was cleared.
            confirmPut(w, e.Watermark.lastFile, picWatermarkImage->Tag());
            break;
        case tfText:
            confirmPut(w, e.Text.AllowFontBold, confirmCheck(chkTextBold));
            confirmPut(w, e.Text.Text, txtDraw->toPlainText());
            confirmPut(w, e.Text.AllowTransparent, confirmCheck(chkTransparent));
            confirmPut(w, e.Text.Backgroundcolor, cmdTextBackground->BackColor());
            confirmPut(w, e.Text.fontFamily, p.ComboFontFamily->currentIndex());
            // The size is taken from the text and not from the list index, because a size typed by
            // the user need not be in the list.
            confirmPutText(w, e.Text.Fontsize, p.comboFontSize->currentText());
            confirmPut(w, e.Text.TextPosition, p.cboPosition->currentIndex());
            confirmPutOption(w, e.Text.OptTextOrientation, OptTextOrientation);
            confirmPut(w, e.Text.FontColor, cmdTextColor->BackColor());
            confirmPut(w, e.Text.Filter, p.ComboFilter->currentIndex());
            confirmPutOption(w, e.Text.OptTextAlignment, OptTextAlignment);
            confirmPut(w, e.Text.Angle, vsbTextAngle->value());
            break;
        default:
            // The remaining effects share one slider and one colour button. A null pointer means
            // that the task keeps no such value, and nothing is queued for it. The colour is
            // looked up only for a task that has a stored value.
            if (std::int16_t* value = fncStoredFilterValue(id)) {
                confirmPut(w, *value, sldFilters->value());
                if (std::int32_t* colour = fncStoredFilterColor(id))
                    confirmPut(w, *colour, picCropBackColor->BackColor());
            }
            break;
    }
    return w;
}

// The list is complete before the loop starts, so a conversion that throws leaves all the settings
// as they were.
void TaskEditor::subStoreTaskSettings() {
    for (const auto& write : fncTaskSettingWrites())
        write();
}

// Has two roles, told apart by the current task. With no task chosen the button hands over to
// CmdPreviewEdit_Click; with one it confirms that task.
void TaskEditor::cmdOK_Click() {
    MainWindowBaskets& w = frmMainBaskets();
    const std::int32_t id = gCurrentTask.functionID;
    if (id == tfNone) {
        CmdPreviewEdit_Click();
        return;
    }
    try {
        // Converted first: a value that does not fit goes to the outer handler before the preview
        // is run or a row is added.
        const SettingWrites settings = fncTaskSettingWrites();
        // The panel has changed since the last preview, so the task is applied again; otherwise
        // the confirmed image would not match the parameters put into the basket.
        if (blnSettingsChanged) {
            try {
                subPreview();
            } catch (...) {
                // Undoes a half-finished preview, then passes the error on to the outer handler,
                // which skips the rest of the confirmation.
                subRestoreConfirmed();
                throw;
            }
        }
        // JPEG is lossy, and this image is the starting point after a reset, so it is written at
        // the highest quality.
        w.ibMain->setJPEGQuality(100);
        // Kept in a local until the steps below have succeeded. If one of them throws, the
        // previous confirmed image is still in place for Reset.
        QByteArray confirmed = w.ibMain->WriteBinary(kConfirmJpeg);

        w.blnPreviewed = false;
        // Red eye removal becomes part of the confirmed image but gets no basket row and stores no
        // settings.
        if (id != tfRedEye) {
            const QString name = modProcessAllTasks::fncTaskName(id);
            w.lvEdit->listItems().Add(0, {}, name, {}, QStringLiteral("generic"));
            w.lvEditPreview->listItems().Add(0, {}, name, {}, QStringLiteral("generic"));
            // The batch list gets a row together with the two visible lists, so the three stay in
            // step. This one carries the data: the task number as its text, the parameters as
            // sub-items and the tag.
            const ui::ListItemPtr row = w.lvEditBatch->listItems().Add(0, {}, QString::number(id));
            // Sub-items are filled from 1 while the parameters count from 0, so p[0] goes into
            // sub-item 1.
            for (int k = 0; k < kTaskParameterCount; ++k)
                row->setSubItems(k + 1, gCurrentTask.p[std::size_t(k)]);
            row->setTag(gCurrentTask.tag);
            for (const auto& write : settings)
                write();
        }
        // From here on there is no current task, so the next click on the button, now labelled
        // Finish, takes the branch at the top.
        gCurrentTask.functionID = tfNone;
        subLoadFilters();
        cmdOK->setText(QStringLiteral("Finish"));
        cmdOK->setEnabled(true);
        w.gvarConfirmedImage = std::move(confirmed);
        window_.subResize();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, "FrmMain.cmdOK");
    }
}

void TaskEditor::cmdReset_Click() {
    // Paints the button at once, before the image work below keeps the event loop busy.
    p.cmdReset->repaint();
    fncResetPreview(false);
}

// Puts the confirmed image back in place of the preview. With keepPanel the controls keep their
// values; without it the panel is loaded again.
void TaskEditor::fncResetPreview(bool keepPanel) {
    // While the flag is set, neither the image nor the panel is reloaded.
    if (*window_.blnPanelFresh)
        return;
    MainWindowBaskets& w = frmMainBaskets();
    w.ibMain->ReadBinary(kConfirmJpeg, w.gvarConfirmedImage);
    if (!keepPanel)
        subLoadTaskPanel();
    window_.subResize();
}

}  // namespace pixmoor
