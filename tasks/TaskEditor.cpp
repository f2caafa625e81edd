// Edit mode: entering and leaving it by the splitter wiring, going back to the original image,
// and the clicks on task rows that replay the task basket up to the clicked row.
#include "tasks/TaskEditor.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "controls/splitter/Splitter.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/MsgBox.h"
#include "tasks/EditGlobals.h"

#include <QByteArray>
#include <QLineEdit>

namespace pixmoor {
namespace {

constexpr std::int32_t kJpegFormat = 2;

// Runs one step of a procedure that ignores its errors statement by statement.
template <class Step>
void subIgnoringErrors(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

TaskEditor::~TaskEditor() = default;

bool TaskEditor::fncInEditMode() const {
    return !window_.splView->LeftOrTopControl() && !window_.splMain->LeftOrTopControl();
}

void TaskEditor::CmdPreviewEdit_Click() {
    BatchImageBox* box = frmMainBaskets().ibMain;
    if (!box || !box->ImageLoaded())
        return;
    try {
        if (fncInEditMode())
            subLeaveEditMode();
        else
            subEnterEditMode();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, "FrmMain.CmdPreviewEdit_Click");
    }
}

void TaskEditor::subEnterEditMode() {
    MainWindowBaskets& w = frmMainBaskets();
    window_.splMain->setLeftOrTopControl(nullptr);
    window_.splRight->setRightOrBottomControl(nullptr);
    window_.splView->setLeftOrTopControl(nullptr);
    window_.picToolbarFilters->show();
    w.glngEditMode = 1;
    // The edit size goes into the resize fields before the panel is loaded, which then
    // starts with no settings changed.
    subTakeEditSize();
    window_.cmdPreviewType->setEnabled(false);
    window_.cmdPreviewType->repaint();
    gCurrentTask.functionID = 0;
    subLoadFilters();
    subConfirmLoadedImage();
    window_.CmdPreviewEdit->setText(QStringLiteral("     Finish"));
    window_.subResize();
}

void TaskEditor::subEditLoadedImage() {
    subTakeEditSize();
    subConfirmLoadedImage();
}

void TaskEditor::subTakeEditSize() {
    const BatchImageBox& box = *frmMainBaskets().ibMain;
    lngEditWidth = box.ImageWidth();
    lngEditHeight = box.ImageHeight();
    txtResizeWidth->setText(QString::number(lngEditWidth));
    txtResizeHeight->setText(QString::number(lngEditHeight));
}

void TaskEditor::subConfirmLoadedImage() {
    MainWindowBaskets& w = frmMainBaskets();
    BatchImageBox& box = *w.ibMain;
    w.blnPreviewed = false;
    // In the Original view the preview shows the image as loaded: every task of the basket is
    // applied, so that the confirmed image is what the batch will make of it.
    if (!window_.blnOptimizedView()) {
        modProcessAllTasks::subProcessPages(w.lvEdit, *w.lvEditBatch, box, w.lvEditPreview, -1);
        window_.subResize();
    }
    box.setJPEGQuality(100);
    w.gvarConfirmedImage = box.WriteBinary(kJpegFormat);
}

void TaskEditor::subLeaveEditMode() {
    MainWindowBaskets& w = frmMainBaskets();
    window_.splMain->setLeftOrTopControl(window_.splRight);
    window_.splRight->setRightOrBottomControl(window_.splView);
    window_.picToolbarFilters->hide();
    if (window_.splView->RightOrBottomControl())
        window_.splView->setLeftOrTopControl(window_.picView);
    w.glngEditMode = 0;
    window_.CmdPreviewEdit->setText(QStringLiteral("     Edit"));
    window_.CmdPreviewEdit->repaint();
    if (window_.cmdReset_Click)
        window_.cmdReset_Click();
    w.gvarConfirmedImage.clear();
    window_.cmdPreviewType->setEnabled(true);
    window_.cmdPreviewType->repaint();
    if (!window_.blnOptimizedView()) {
        const QByteArray& original = w.gvarOriginalImage;
        w.ibMain->ReadBinary(kJpegFormat, original);
    }
    window_.subResize();
}

void TaskEditor::cmdOriginalImage_Click() {
    p.cmdOriginalImage->repaint();
    MainWindowBaskets& w = frmMainBaskets();
    if (!w.lvEdit || w.lvEdit->listItems().Count() == 0)
        return;
    const int answer = vb::MsgBox(
        QStringLiteral("Resetting to original image will erase all editing functions from the "
                       "batch list!\r\n Do you want to continue?"),
        vb::vbYesNo | vb::vbInformation);
    if (answer != vb::vbYes)
        return;
    modSaveOpenImageList::subTaskBasket(0);
    subLoadTaskPanel();
}

void TaskEditor::lvEdit_ItemClick(const ui::ListItemPtr&) {
    subTaskRowClick(false);
}

void TaskEditor::lvEditPreview_ItemClick(const ui::ListItemPtr&) {
    subTaskRowClick(true);
}

void TaskEditor::subTaskRowClick(bool fromPreviewList) {
    MainWindowBaskets& w = frmMainBaskets();
    ui::ListView* clicked = fromPreviewList ? w.lvEditPreview : w.lvEdit;
    if (!clicked || clicked->listItems().Count() == 0 || !w.ibMain)
        return;
    subIgnoringErrors([&] {
        const QByteArray& original = w.gvarOriginalImage;
        w.ibMain->ReadBinary(kJpegFormat, original);
    });
    subIgnoringErrors([&] {
        modProcessAllTasks::subProcessPages(w.lvEdit, *w.lvEditBatch, *w.ibMain, w.lvEditPreview,
                                            0);
    });
    subIgnoringErrors([&] { window_.subResize(); });
    if (fromPreviewList)
        blnSettingsChanged = true;
}

}  // namespace pixmoor
