// Confirm: the three task rows, the last-used values, all or nothing, "Finish", the question of
// a pending preview with the real confirmation; Reset.
#include "tests/tasks/TaskPreviewFixture.h"

#include "batch/tasks/EffectCall.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

#include <functional>

namespace pixmoor::test {
namespace {

// Confirms tasks from their panels and checks what that leaves behind: a row in each of three
// parallel lists, last-used values in gEdit and a new confirmed snapshot. A test opens a panel,
// sets its controls, may preview, and then calls cmdOK_Click, which confirms the open task or,
// when none is open, leaves edit mode. A confirmation that fails must leave rows, stored values
// and snapshot alone. These are globals that outlive a panel, so tests with several cases call
// restart() between them.
class TaskConfirmTest : public TaskPreviewTest {
protected:
    // Counts the batch list alone; a test that cares about the parallel lists has to check them
    // separately.
    int rows() { return frmMainBaskets().lvEditBatch->listItems().Count(); }
};

TEST_F(TaskConfirmTest, ConfirmAppendsThreeParallelRowsAndRenewsTheSnapshot) {
    open(tfBlur);
    ed->sldBlur->setValue(3);
    preview();
    // A change after the preview is previewed again by Confirm itself.
    ed->sldBlur->setValue(5);
    // Holds the snapshot from before both confirmations, to prove at the end that it was replaced.
    const QByteArray before = frmMainBaskets().gvarConfirmedImage;
    ed->cmdOK_Click();
    open(tfRotate);
    ed->txtDegrees->setText("-15");
    ed->chkRotateResample->setChecked(true);
    ed->cmdOK_Click();

    MainWindowBaskets& b = frmMainBaskets();
    ASSERT_EQ(rows(), 2);
    const struct {
        const char* name;
        const char* id;
        const char* tag;
        QStringList p;
    } expected[] = {
        {"Blur", "10", "blur", {"5"}},
        {"Rotate", "5", "rotate", {"True", "-15", QString::number(gEdit.Rotate.BackColor)}}};
    // List rows count from 1 and the expected array from 0, hence i + 1 for the rows.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        EXPECT_EQ(b.lvEdit->listItems().Item(i + 1)->Text(), e.name);
        EXPECT_EQ(b.lvEditPreview->listItems().Item(i + 1)->Text(), e.name);
        EXPECT_EQ(b.lvEdit->listItems().Item(i + 1)->SmallIcon().toString(), "generic");
        // The batch row carries what a replay needs: the task number as its text ("10" for Blur),
        // the tag, and the parameters as sub-items. The other two lists show the name.
        const ui::ListItemPtr row = b.lvEditBatch->listItems().Item(i + 1);
        EXPECT_EQ(row->Text(), e.id);
        EXPECT_EQ(row->Tag(), e.tag);
        // Walks through every parameter column, so leftovers in unused ones are caught. For Blur,
        // k = 1 expects p[0], which is "5", and from k = 2 on the column must be empty.
        for (int k = 1; k <= kTaskParameterCount; ++k)
            EXPECT_EQ(row->SubItems(k), k <= e.p.size() ? e.p[k - 1] : QString()) << k;
    }
    EXPECT_EQ(gCurrentTask.functionID, tfNone);
    EXPECT_EQ(ed->cmdOK->text(), "Finish");
    EXPECT_TRUE(ed->cmdOK->isEnabled());
    EXPECT_FALSE(b.blnPreviewed);
    EXPECT_NE(b.gvarConfirmedImage, before);
    // Sizes are compared rather than pixels, which ties the snapshot to the picture on view
    // without demanding an exact match.
    EXPECT_EQ(decoded(b.gvarConfirmedImage).size(), shown().size());
    EXPECT_EQ(gEdit.Blur.Value, 5);
    EXPECT_EQ(gEdit.Rotate.Degree, -15);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
}

// Each case pairs a function that sets the controls with one that reads gEdit after the
// confirmation, so a new task is covered by adding one entry.
TEST_F(TaskConfirmTest, ConfirmStoresTheLastUsedValuesOfItsTask) {
    struct Case {
        const char* name;
        std::int32_t id;
        std::function<void(TaskEditor&)> set;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"crop", tfCrop,
         [](TaskEditor& e) {
             e.optCropSelect[1]->setChecked(true);
             e.cmbCrop->setCurrentIndex(1);
         },
         [] {
             EXPECT_EQ(gEdit.Crop.OptionType, 1);
             EXPECT_EQ(gEdit.Crop.RegionType, 1);
         }},
        {"resize", tfResize,
         [](TaskEditor& e) {
             e.optResize[1]->setChecked(true);
             e.txtScale->setText("80");
             e.chkResizeRatio->setChecked(true);
             e.chkResizeResample->setChecked(false);
         },
         [] {
             // Radio groups are stored as the index of the checked button, check boxes as 1 or 0.
             EXPECT_EQ(gEdit.Resize.OptionType, 1);
             EXPECT_EQ(gEdit.Resize.percentage, 80);
             EXPECT_EQ(gEdit.Resize.RetainRatio, 1);
             EXPECT_EQ(gEdit.Resize.Resample, 0);
         }},
        {"canvas", tfCanvas,
         [](TaskEditor& e) {
             // Gives the four boxes the distinct values 10, 11, 12 and 13, so the checks also fix
             // their order: top, left, right, bottom. Equal values would hide a swap.
             for (int i = 0; i < 4; ++i)
                 e.txtCanvasCustom[std::size_t(i)]->setText(QString::number(10 + i));
             e.picCropBackColor->setBackColor(0x112233);
         },
         [] {
             EXPECT_EQ(gEdit.Canvas.Top, 10);
             EXPECT_EQ(gEdit.Canvas.Left, 11);
             EXPECT_EQ(gEdit.Canvas.Right, 12);
             EXPECT_EQ(gEdit.Canvas.Bottom, 13);
             EXPECT_EQ(gEdit.Canvas.BackColor, 0x112233);
         }},
        {"flip", tfOrientation, [](TaskEditor& e) { e.optFlip[1]->setChecked(true); },
         [] { EXPECT_EQ(gEdit.Flip.OptionType, 1); }},
        {"contrast", tfContrast,
         [](TaskEditor& e) {
             e.sldContrast->setValue(-12);
             e.chkConGreen->setChecked(false);
         },
         [] {
             EXPECT_EQ(gEdit.Contrast.Value, -12);
             EXPECT_EQ(gEdit.Contrast.AllowGreen, 0);
         }},
        {"sharpen", tfSharpen, [](TaskEditor& e) { e.sldSharpen->setValue(6); },
         [] { EXPECT_EQ(gEdit.Sharpen.Value, 6); }},
        {"frame", tfFrame,
         [](TaskEditor& e) {
             e.OptFrameStyle[1]->setChecked(true);
             e.txtFrameSize->setText("7");
             // This field is assigned directly, so no control signals the change. It is separate
             // from the style radio buttons: 5 ends up in FrameImage while the checked button
             // gives Style.
             e.intFrameStyle = 5;
             e.chkFrameImageResizeCanvas->setChecked(true);
         },
         [] {
             EXPECT_EQ(gEdit.Frame.Style, 1);
             EXPECT_EQ(gEdit.Frame.FrameSize, 7);
             EXPECT_EQ(gEdit.Frame.FrameImage, 5);
             EXPECT_EQ(gEdit.Frame.ResizeCanvas, 1);
         }},
        {"mask", tfMask,
         [](TaskEditor& e) {
             // The field set for frames also serves masks and shadows. A mask stores it unchanged,
             // 2 as 2, but the shadow case below expects 13 to be stored as 5, so the stored index
             // is not always the raw field.
             e.intFrameStyle = 2;
             e.sldMask->setValue(33);
             e.chkMaskTransparent->setChecked(true);
         },
         [] {
             EXPECT_EQ(gEdit.Mask.MaskIndex, 2);
             EXPECT_EQ(gEdit.Mask.Transparency, 33);
             EXPECT_EQ(gEdit.Mask.AllowTransparent, 1);
         }},
        {"shadow", tfShadow, [](TaskEditor& e) { e.intFrameStyle = 13; },
         [] { EXPECT_EQ(gEdit.Shadow.ShadowIndex, 5); }},
        {"text", tfText,
         [](TaskEditor& e) {
             e.txtDraw->setPlainText("Hello");
             // The size is typed as text into an editable combo box and must come out as the
             // number 18.
             e.p.comboFontSize->setEditText("18");
             e.p.cboPosition->setCurrentIndex(2);
             e.OptTextAlignment[1]->setChecked(true);
             e.OptTextOrientation[1]->setChecked(true);
             e.chkTextBold->setChecked(true);
             e.vsbTextAngle->setValue(25);
         },
         [] {
             EXPECT_EQ(gEdit.Text.Text, "Hello");
             EXPECT_EQ(gEdit.Text.Fontsize, 18);
             EXPECT_EQ(gEdit.Text.TextPosition, 2);
             EXPECT_EQ(gEdit.Text.OptTextAlignment, 1);
             EXPECT_EQ(gEdit.Text.OptTextOrientation, 1);
             EXPECT_EQ(gEdit.Text.AllowFontBold, 1);
             EXPECT_EQ(gEdit.Text.Angle, 25);
         }},
        {"ambient light: value and colour", tfTonesAmbient,
         [](TaskEditor& e) {
             // The filter slider is shared with the canvas adjustment case, but each task keeps
             // its value in its own record under gEdit.Filter.
             e.sldFilters->setValue(44);
             e.picCropBackColor->setBackColor(0x0A0B0C);
         },
         [] {
             EXPECT_EQ(gEdit.Filter.TonesAmbient.iValue, 44);
             EXPECT_EQ(gEdit.Filter.TonesAmbient.iColor, 0x0A0B0C);
         }},
        {"canvas adjustment", tfCanvasAdjustment, [](TaskEditor& e) { e.sldFilters->setValue(9); },
         [] { EXPECT_EQ(gEdit.Filter.CanvasAdjustment.iValue, 9); }},
    };
    // Effects are replaced by a plain copy from source to destination, so the cases depend on how
    // values are stored and not on what an effect computes. The call returns the library it
    // replaces.
    const EffectsLibrary previous =
        setEffectsLibrary([](const EffectCall&, QImage& d, const QImage& s) { d = s; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with empty lists; otherwise the row count of 1 below would hold for the
        // first case only.
        restart();
        open(c.id);
        c.set(*ed);
        // Set by hand because a case may assign fields without touching a control. Without the
        // flag, Confirm could skip its preview and add the task with empty parameters.
        ed->blnSettingsChanged = true;
        ed->cmdOK_Click();
        EXPECT_EQ(rows(), 1);
        c.check();
    }
    // The library is global, so it has to be put back before other tests run. The loop uses EXPECT
    // for that reason: a failing ASSERT would return early and skip this line.
    setEffectsLibrary(previous);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();

    // The alignment chosen last is offered again.
    open(tfText);
    EXPECT_TRUE(ed->OptTextAlignment[1]->isChecked());
}

TEST_F(TaskConfirmTest, AFailedConfirmationChangesNothing) {
    // Read once for all cases, which relies on restart() bringing back the same starting picture.
    const QByteArray confirmed = frmMainBaskets().gvarConfirmedImage;
    gEdit.Resize.percentage = 100;
    struct Case {
        const char* name;
        std::int32_t id;
        std::function<void(TaskEditor&)> set;
    };
    const Case cases[] = {
        {"an emptied percentage", tfResize,
         [](TaskEditor& e) {
             // Scaling by percentage is option 1, yet with option 0 chosen the percentage text
             // must still be a valid number for the confirmation to succeed.
             e.optResize[0]->setChecked(true);
             e.txtScale->setText("");
         }},
        {"a percentage beyond its setting", tfResize,
         [](TaskEditor& e) {
             e.optResize[0]->setChecked(true);
             e.txtScale->setText("40000");
         }},
        {"a preview that fails", tfResize,
         [](TaskEditor& e) {
             e.optResize[0]->setChecked(true);
             e.chkResizeRatio->setChecked(false);
             // A valid percentage that differs from the stored 100: if values were stored before
             // the failing preview, gEdit would show 77 afterwards.
             e.txtScale->setText("77");
             e.txtResizeHeight->setText("tall");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Copied before the panel opens, so the comparison is with the values the case started
        // from.
        const tEdit stored = gEdit;
        open(c.id);
        c.set(*ed);
        ed->blnSettingsChanged = true;
        // Drops anything reported while the controls were being set, so the exact comparison below
        // covers the click alone.
        reports_.clear();
        ed->cmdOK_Click();
        EXPECT_EQ(reports_, QStringList{"FrmMain.cmdOK"});
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(frmMainBaskets().lvEdit->listItems().Count(), 0);
        EXPECT_EQ(gEdit.Resize.percentage, stored.Resize.percentage);
        EXPECT_EQ(frmMainBaskets().gvarConfirmedImage, confirmed);
        // The picture on view has to match the snapshot as well, so a failed attempt leaves no
        // half-done result on screen.
        EXPECT_EQ(shown(), decoded(confirmed));
        EXPECT_EQ(gCurrentTask.functionID, c.id) << "the panel stays";
    }
}

TEST_F(TaskConfirmTest, FinishLeavesEditModeAndAnUnpreviewedTaskIsAddedWithEmptyParameters) {
    // Opened twice, the Rotate panel's controls already show the stored "0": nothing to preview.
    gEdit.Rotate.Degree = 0;
    open(tfRotate);
    open(tfRotate);
    // A precondition: with the flag set, Confirm would preview first and fill in the parameters,
    // and the empty columns checked below would not occur.
    ASSERT_FALSE(ed->blnSettingsChanged);
    ed->cmdOK_Click();
    ASSERT_EQ(rows(), 1);
    const ui::ListItemPtr row = frmMainBaskets().lvEditBatch->listItems().Item(1);
    for (int k = 1; k <= kTaskParameterCount; ++k)
        EXPECT_TRUE(row->SubItems(k).isEmpty()) << k;

    ASSERT_EQ(ed->cmdOK->text(), "Finish");
    // No task is open after the confirmation, so this second click on the same button leaves edit
    // mode and adds no row.
    ed->cmdOK_Click();
    EXPECT_EQ(frmMainBaskets().glngEditMode, 0);
    EXPECT_EQ(rows(), 1);
}

TEST_F(TaskConfirmTest, ResetShowsTheConfirmedPictureAndTheLastUsedValues) {
    gEdit.Brightness.Value = 5;
    open(tfBrightness);
    const QImage confirmed = shown();
    // Without a preview, Reset changes nothing.
    ed->sldBrightness->setValue(60);
    ed->cmdReset_Click();
    EXPECT_EQ(ed->sldBrightness->value(), 60);

    preview();
    // Makes sure the preview really altered the picture; otherwise the next check would pass even
    // if Reset did nothing.
    ASSERT_NE(shown(), confirmed);
    ed->cmdReset_Click();
    EXPECT_EQ(shown(), decoded(frmMainBaskets().gvarConfirmedImage));
    // Back to the stored 5, not to the 60 that was previewed.
    EXPECT_EQ(ed->sldBrightness->value(), 5);
    EXPECT_FALSE(frmMainBaskets().blnPreviewed);
    EXPECT_FALSE(w->cmdReset->isEnabled());
    EXPECT_EQ(gEdit.Brightness.Value, 5) << "Reset stores nothing";
}

TEST_F(TaskConfirmTest, APendingPreviewIsSettledByTheRealConfirmation) {
    // Yes: the blur joins the basket with its previewed value, then Brightness opens.
    answer_ = vb::vbYes;
    open(tfBlur);
    ed->sldBlur->setValue(4);
    preview();
    // Opening another task while a preview is pending raises the question; answering Yes confirms
    // the blur before this panel opens.
    open(tfBrightness);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(frmMainBaskets().lvEdit->listItems().Item(1)->Text(), "Blur");
    EXPECT_EQ(frmMainBaskets().lvEditBatch->listItems().Item(1)->SubItems(1), "4");
    EXPECT_EQ(gCurrentTask.functionID, tfBrightness);
    EXPECT_EQ(gCurrentTask.tag, "brightness");

    // No: the preview is dropped.
    restart();
    answer_ = vb::vbNo;
    open(tfBlur);
    preview();
    open(tfSharpen);
    EXPECT_EQ(rows(), 0);
    // The blurred picture is gone and the starting one is back, although Sharpen has opened
    // normally.
    EXPECT_EQ(shown(), decoded(base_));
    EXPECT_EQ(gCurrentTask.functionID, tfSharpen);

    // Yes, but the confirmation fails: the previewed task stays with its panel and preview.
    restart();
    answer_ = vb::vbYes;
    open(tfResize);
    ed->optResize[1]->setChecked(true);
    ed->txtScale->setText("50");
    preview();
    // Emptied only after a good preview, so the preview itself stands and it is the confirmation
    // that fails.
    ed->txtScale->setText("");
    open(tfBlur);
    EXPECT_EQ(reports_, QStringList{"FrmMain.cmdOK"});
    EXPECT_EQ(rows(), 0);
    // The switch to Blur is called off, since going on would lose the work that could not be
    // confirmed.
    EXPECT_EQ(gCurrentTask.functionID, tfResize);
    EXPECT_TRUE(frmMainBaskets().blnPreviewed);
    // The 50 percent preview is 80 wide and remains on view; here the failure does not fall back
    // to the snapshot.
    EXPECT_EQ(box().ImageWidth(), 80);
    EXPECT_FALSE(w->picResize->isHidden());
}

}  // namespace
}  // namespace pixmoor::test
