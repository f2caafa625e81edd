// The mouse tools on the preview: the crop frame with its handles, the crop points of a zoomed
// view, the red-eye ellipse, the position pick and the back-colour pick, the check boxes that
// arm them, and the "File" popup of the right button.
//
// The frame and its handles are figures on the preview box's overlay, drawn in the inverting
// way (drawing one again takes it away); they never become pixels of the picture, so nothing
// that is previewed, confirmed, saved, printed or copied carries them.
#include "tasks/TaskEditor.h"

#include "batch/tasks/TaskCatalogue.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/vb/Conversions.h"
#include "tasks/EditGlobals.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

#include <cmath>
#include <limits>

namespace pixmoor {
namespace {

using imagebox::ImageBox;

// The pointer of the whole application: one override at a time, the arrow none.
void subSetMousePointer(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

// "X : 10 ; Y : 20", the crop point labels.
QString fncRegionText(std::int32_t x, std::int32_t y) {
    return QStringLiteral("X : %1 ; Y : %2").arg(x).arg(y);
}

// A picture pixel of a preview position on one axis: the ratio of the picture's size to its
// shown size first, then the position, rounded half to even.
std::int32_t fncPicturePixel(std::int32_t position, std::int32_t size, std::int32_t shown) {
    const double value = vb::roundHalfEven(double(size) / double(shown) * double(position));
    if (!(value >= std::numeric_limits<std::int32_t>::min() &&
          value <= std::numeric_limits<std::int32_t>::max()))
        return -1;
    return std::int32_t(value);
}

std::int32_t fncBoxValue(ImageBox& box, ImageBox::HRESULT (ImageBox::*get)(std::int32_t&)) {
    std::int32_t value = 0;
    (box.*get)(value);
    return value;
}

}  // namespace

std::int16_t& TaskEditor::fncSelectionState() {
    return window_.intSelectionState ? *window_.intSelectionState : intSelectionStateOwn_;
}

void TaskEditor::subConnectMouseTools() {
    if (!window_.subClearSelection)
        window_.subClearSelection = [this] { subClearSelection(); };
    connect(chkCropMouse, &QCheckBox::toggled, this, [this] { chkCropMouse_Click(); });
    connect(chkRedEye, &QCheckBox::toggled, this, [this] { chkRedEye_Click(); });
    connect(chkSelectLocation, &QCheckBox::toggled, this, [this] { chkSelectLocation_Click(); });
    connect(chkCropBackColor, &QCheckBox::toggled, this, [this] { chkCropBackColor_Click(); });
}

// The frame ------------------------------------------------------------------------------------

SelectionFrame TaskEditor::fncSelectionFrame() const {
    return {intSelX1, intSelY1, intSelX2, intSelY2};
}

void TaskEditor::subSetFrame(const SelectionFrame& frame) {
    intSelX1 = frame.X1;
    intSelY1 = frame.Y1;
    intSelX2 = frame.X2;
    intSelY2 = frame.Y2;
}

// The frame in the current (dashed) pen style; the +1 makes the second corner part of it.
void TaskEditor::subDrawFrame() {
    if (!window_.ibMainBox)
        return;
    window_.ibMainBox->OverlayRectangle(intSelX1, intSelY1, intSelX2 + 1, intSelY2 + 1);
    blnFrameShown_ = !blnFrameShown_;
}

void TaskEditor::subEraseFrame() {
    if (blnFrameShown_)
        subDrawFrame();
}

void TaskEditor::subComputeSelectionHandles() {
    atHandles = fncSelectionFrame().fncHandles();
}

// Two nested squares for every visible handle, in a solid pen; the pen style is kept.
void TaskEditor::subDrawSelectionHandles() {
    ImageBox* box = window_.ibMainBox;
    if (!box)
        return;
    imagebox::TxPenStyle style = imagebox::psDash;
    box->Get_PenStyle(style);
    box->Set_PenStyle(imagebox::psSolid);
    for (const tSelectionHandle& h : atHandles) {
        if (!h.blnVisible)
            continue;
        box->OverlayRectangle(h.intX - 1, h.intY - 1, h.intX + 2, h.intY + 2);
        box->OverlayRectangle(h.intX - 2, h.intY - 2, h.intX + 3, h.intY + 3);
    }
    box->Set_PenStyle(style);
    blnHandlesShown_ = !blnHandlesShown_;
}

void TaskEditor::subEraseHandles() {
    if (blnHandlesShown_)
        subDrawSelectionHandles();
}

void TaskEditor::subClearSelection() {
    subEraseHandles();
    subEraseFrame();
    fncSelectionState() = 0;
    intSelX1 = intSelY1 = intSelX2 = intSelY2 = 0;
    for (tSelectionHandle& h : atHandles)
        h.blnVisible = false;
}

// Picks ---------------------------------------------------------------------------------------

// The colour of the picture pixel under the pointer becomes the "Back Color" and the box's
// BGColor. Outside the picture (the pointer captured beyond it) the colour stays as it was.
void TaskEditor::subSampleBackColor(std::int32_t x, std::int32_t y) {
    ImageBox* box = window_.ibMainBox;
    if (!box)
        return;
    const std::int32_t width = fncBoxValue(*box, &ImageBox::Get_ImageWidth);
    const std::int32_t height = fncBoxValue(*box, &ImageBox::Get_ImageHeight);
    const std::int32_t shownWidth = fncBoxValue(*box, &ImageBox::Get_ZoomedWidth);
    const std::int32_t shownHeight = fncBoxValue(*box, &ImageBox::Get_ZoomedHeight);
    if (shownWidth <= 0 || shownHeight <= 0)
        return;
    lngPickX = fncPicturePixel(x, width, shownWidth);
    lngPickY = fncPicturePixel(y, height, shownHeight);
    if (lngPickX < 0 || lngPickY < 0 || lngPickX >= width || lngPickY >= height)
        return;
    com::OleColor colour{};
    if (box->Get_PixelColor(lngPickX, lngPickY, colour) < 0)
        return;
    picCropBackColor->setBackColor(std::int32_t(colour.Value));
    box->Set_BGColor(colour);
    blnSettingsChanged = true;
    subEnableTaskButtons(true);
}

// The text or watermark position follows the pointer; other tasks pick nothing.
void TaskEditor::subShowPickedLocation(std::int32_t x, std::int32_t y) {
    if (gCurrentTask.functionID == tfWatermark) {
        lngMergeLeft = x;
        lngMergeTop = y;
    } else if (gCurrentTask.functionID == tfText) {
        lngTextX = x;
        lngTextY = y;
    } else {
        return;
    }
    lblSelectLocation->setText(QStringLiteral("X-%1; Y-%2").arg(x).arg(y));
}

// Mouse handlers --------------------------------------------------------------------------------

void TaskEditor::ibMain_OnMouseDown(std::int16_t Button, std::int16_t, std::int32_t X,
                                    std::int32_t Y) {
    if (Button == 2) {
        subSetMousePointer(Qt::ArrowCursor);
        if (window_.subPopupFileMenu)
            window_.subPopupFileMenu();
        return;
    }
    if (blnCropMouse) {
        lngCropX1 = lngCropX2 = X;
        lngCropY1 = lngCropY2 = Y;
        lblSelectRegionStart->setText(fncRegionText(X, Y));
        lblSelectRegionEnd->setText(fncRegionText(X, Y));
    }
    std::int16_t& state = fncSelectionState();
    switch (state) {
        case 0:
            if (lngSelectionType == 4)
                subSampleBackColor(X, Y);
            break;
        case 1:
            subSetFrame({X, Y, X, Y});
            state = 2;  // nothing is drawn before the pointer moves
            break;
        case 3:
            subEraseHandles();
            if (intHandleHit == SelectionFrame::kInside) {
                intDragOffsetX = X - intSelX1;
                intDragOffsetY = Y - intSelY1;
                subSetMousePointer(Qt::SizeAllCursor);
                state = 5;
            } else {
                state = 4;  // with nothing hit, the moves change nothing
            }
            break;
        default:
            break;
    }
}

void TaskEditor::ibMain_OnMouseMove(std::int16_t, std::int32_t X, std::int32_t Y) {
    if (blnCropMouse) {
        lngCropX2 = X;
        lngCropY2 = Y;
        lblSelectRegionEnd->setText(fncRegionText(X, Y));
    }
    if (blnSelectLocation &&
        (gCurrentTask.functionID == tfWatermark || gCurrentTask.functionID == tfText)) {
        subShowPickedLocation(X, Y);
        subSetMousePointer(Qt::IBeamCursor);
    }
    SelectionFrame frame = fncSelectionFrame();
    switch (fncSelectionState()) {
        case 0:
            if (lngSelectionType == 4)
                subSampleBackColor(X, Y);  // the button follows the pointer
            break;
        case 1:
            subSetMousePointer(Qt::CrossCursor);
            break;
        case 2:
            subSetMousePointer(Qt::CrossCursor);
            subEraseFrame();
            intSelX2 = X;
            intSelY2 = Y;
            subDrawFrame();
            break;
        case 3:
            intHandleHit = frame.fncHitTest(atHandles, X, Y);
            subSetMousePointer(frame.fncPointer(intHandleHit));
            break;
        case 4:
            subEraseFrame();
            frame.subResize(intHandleHit, X, Y);
            subSetFrame(frame);
            subDrawFrame();
            break;
        case 5:
            subEraseFrame();
            frame.subMove(X, Y, intDragOffsetX, intDragOffsetY);
            subSetFrame(frame);
            subDrawFrame();
            break;
        default:
            break;
    }
}

void TaskEditor::ibMain_OnMouseUp(std::int16_t, std::int16_t, std::int32_t X, std::int32_t Y) {
    if (blnCropMouse) {
        lngCropX2 = X;
        lngCropY2 = Y;
        lblSelectRegionEnd->setText(fncRegionText(X, Y));
        blnSettingsChanged = true;
        subEnableTaskButtons(true);
        blnCropMouse = false;
        chkCropMouse->setChecked(false);
    }
    if (blnSelectLocation) {
        subShowPickedLocation(X, Y);
        blnSettingsChanged = true;
        subEnableTaskButtons(true);
        blnSelectLocation = false;
        chkSelectLocation->setChecked(false);
    }
    std::int16_t& state = fncSelectionState();
    if (state == 2 || state == 4 || state == 5) {
        state = 3;
        subComputeSelectionHandles();
        subDrawSelectionHandles();
    }
    // Each tool serves one drag: releasing the boxes ends the back-colour pick and the
    // red-eye tool through their handlers.
    subSetMousePointer(Qt::ArrowCursor);
    chkCropBackColor->setChecked(false);
    chkRedEye->setChecked(false);
    blnSettingsChanged = true;
}

// Arming ---------------------------------------------------------------------------------------

void TaskEditor::chkCropMouse_Click() {
    if (!chkCropMouse->isChecked()) {
        blnCropMouse = false;
        blnSettingsChanged = false;
        return;
    }
    // A preview not yet confirmed goes first; its panel reload also releases this box, and
    // arming goes on all the same.
    fncResetPreview(false);
    blnCropMouse = true;
    ImageBox* box = window_.ibMainBox;
    if (!box)
        return;
    bool autoZoom = false;
    box->Get_AutoZoom(autoZoom);
    const bool zoomed = autoZoom && (fncBoxValue(*box, &ImageBox::Get_ZoomedWidth) !=
                                         fncBoxValue(*box, &ImageBox::Get_ImageWidth) ||
                                     fncBoxValue(*box, &ImageBox::Get_ZoomedHeight) !=
                                         fncBoxValue(*box, &ImageBox::Get_ImageHeight));
    box->CancelSelection();
    subClearSelection();
    if (zoomed) {
        // The box draws and keeps its own rectangle; the crop points record the drag.
        fncSelectionState() = 0;
        lngSelectionType = 0;
        // The wait runs the event loop: the window may close meanwhile.
        const QPointer<QCheckBox> alive(chkCropMouse);
        box->MouseSelectRectangle();
        if (!alive)
            return;
    } else {
        fncSelectionState() = 1;
        lngSelectionType = 2;
    }
    blnSettingsChanged = true;
}

void TaskEditor::chkRedEye_Click() {
    subClearSelection();
    lngSelectionType = 0;
    if (!chkRedEye->isChecked())
        return;
    fncResetPreview(false);
    ImageBox* box = window_.ibMainBox;
    if (!box)
        return;
    box->CancelSelection();
    fncSelectionState() = 0;
    const QPointer<QCheckBox> alive(chkRedEye);
    box->MouseSelectEllipse();
    if (alive)
        subEnableTaskButtons(true);
}

void TaskEditor::chkSelectLocation_Click() {
    blnSelectLocation = chkSelectLocation->isChecked();
}

void TaskEditor::chkCropBackColor_Click() {
    if (chkCropBackColor->isChecked()) {
        fncSelectionState() = 0;
        lngSelectionType = 4;
    } else {
        lngSelectionType = 0;
    }
}

}  // namespace pixmoor
