// The panel controls' handlers: number fields, the resize proportion, colour buttons, the
// watermark picture and the choices that show and hide parts of a panel.
#include "tests/tasks/TaskEditingFixture.h"

#include "core/settings/SettingsRecords.h"
#include "platform/ui/PictureBox.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace pixmoor::test {
namespace {

// Runs the panel handlers in edit mode on an 800 x 600 image. Several expected numbers come from
// that size: the crop and canvas limits, the 4:3 resize proportion and the right crop edge.
class TaskPanelControlsTest : public TaskEditingTest {
protected:
    void SetUp() override {
        TaskEditingTest::SetUp();
        // The base SetUp has to run first because it creates w and ed, and the image has to be
        // loaded before the click that enters edit mode.
        loadImage(800, 600);
        w->CmdPreviewEdit_Click();
    }
    // Sends the focus-out event straight to the control, so its leave handler runs even if the
    // control never held the focus. sendEvent delivers before it returns, so the event can live on
    // the stack.
    static void leave(QWidget* control) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(control, &out);
    }
    // Loads the panel of a task and then wipes the traces of loading. The loader can mark the
    // panel changed and enable buttons, so both are reset to let later checks see only what the
    // test itself does.
    void open(std::int32_t id) {
        gCurrentTask.functionID = id;
        w->subLoadFilters();
        ed->blnSettingsChanged = false;
        ed->subEnableTaskButtons(false);
    }
};

TEST_F(TaskPanelControlsTest, NumberFieldsFilterKeysRefillWhenEmptiedAndClampOnLeaving) {
    struct Case {
        QLineEdit* field;
        // Null for a field without a scroll bar; barValue is then ignored.
        QScrollBar* bar;
        const char* typed;
        const char* afterLeaving;
        int barValue;
    };
    // Out-of-range numbers move to the nearest limit, so 250 degrees becomes 180 and a frame size
    // of 800 becomes 360. A lone minus sign is no number and gives 180 in the text angle. The top
    // crop field stops at the image height of 600, while the left one keeps 9000.
    const Case cases[] = {
        {ed->txtDegrees, ed->sbDegrees, "250", "180", 180},
        {ed->txtDegrees, ed->sbDegrees, "-40", "-40", -40},
        {ed->txtTextAngle, ed->vsbTextAngle, "-200", "-180", -180},
        {ed->txtTextAngle, ed->vsbTextAngle, "-", "180", 180},
        {ed->txtFrameSize, ed->vsFrameSize, "800", "360", 360},
        {ed->txtCanvasCustom[0], nullptr, "900", "800", 0},
        {ed->txtCropTop, nullptr, "700", "600", 0},
        {ed->txtCropLeft, nullptr, "9000", "9000", 0},
    };
    for (const Case& c : cases) {
        // setText involves no key presses, so values that the key filter would refuse can still
        // reach the leave handler.
        c.field->setText(QString::fromLatin1(c.typed));
        ed->blnSettingsChanged = false;
        leave(c.field);
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.afterLeaving)) << c.typed;
        if (c.bar) {
            EXPECT_EQ(c.bar->value(), c.barValue) << c.typed;
        }
    }
    // Emptied fields take their default, selected.
    ed->txtDegrees->setText(QString());
    EXPECT_EQ(ed->txtDegrees->text(), QStringLiteral("45"));
    // The selection lets the next typed key replace the default instead of being added to it.
    EXPECT_EQ(ed->txtDegrees->selectedText(), QStringLiteral("45"));
    ed->txtFrameSize->setText(QString());
    EXPECT_EQ(ed->txtFrameSize->text(), QStringLiteral("0"));
    ed->txtScale->setText(QString());
    // The scale field has no such default and stays empty.
    EXPECT_EQ(ed->txtScale->text(), QString());
    // Keys: digits pass, letters never, the minus sign only in the angle fields.
    ed->txtDegrees->clear();
    ed->txtDegrees->setText(QString());
    // Emptying the field has just refilled it with 45, so that text is selected for the typed keys
    // to replace.
    ed->txtDegrees->selectAll();
    QTest::keyClicks(ed->txtDegrees, "-1x5");
    EXPECT_EQ(ed->txtDegrees->text(), QStringLiteral("-15"));
    ed->txtFrameSize->selectAll();
    QTest::keyClicks(ed->txtFrameSize, "-7a");
    EXPECT_EQ(ed->txtFrameSize->text(), QStringLiteral("7"));
    // At most three characters typed into the degrees.
    ed->txtDegrees->selectAll();
    QTest::keyClicks(ed->txtDegrees, "1234");
    EXPECT_EQ(ed->txtDegrees->text(), QStringLiteral("123"));
}

TEST_F(TaskPanelControlsTest, SpinBarsAndAngleButtonsWriteTheFieldAndMarkThePanel) {
    open(tfRotate);
    ed->cmdAngle[3]->click();
    // The button's angle reaches both the bar and the field, so the two stay in step.
    EXPECT_EQ(ed->sbDegrees->value(), -45);
    EXPECT_EQ(ed->txtDegrees->text(), QStringLiteral("-45"));
    EXPECT_TRUE(ed->blnSettingsChanged);
    EXPECT_TRUE(ed->cmdApply->isEnabled());
    open(tfText);
    // Moves relative to the loaded value, because a bar set to the value it already has emits no
    // signal and would leave the flag alone.
    ed->vsbTextAngle->setValue(ed->vsbTextAngle->value() + 5);
    EXPECT_TRUE(ed->blnSettingsChanged);
}

TEST_F(TaskPanelControlsTest, TheResizeProportionFollowsTheSizeAtEditModeEntry) {
    open(tfResize);
    ed->chkResizeRatio->setChecked(true);
    // At 800 x 600, a width of 300 gives 300 * 600 / 800 = 225, and a height of 301 gives 401.33,
    // rounded to 401. The field typed into must not be recalculated from its partner: a height of
    // 100 would turn the width 134 into 133.
    const struct {
        QLineEdit* typedInto;
        const char* typed;
        const char* width;
        const char* height;
    } cases[] = {
        {ed->txtResizeWidth, "300", "300", "225"},
        {ed->txtResizeHeight, "301", "401", "301"},
        {ed->txtResizeWidth, "134", "134", "100"},  // 100.5: halves to even
        {ed->txtResizeWidth, "", "0", "0"},
    };
    for (const auto& c : cases) {
        c.typedInto->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(ed->txtResizeWidth->text(), QString::fromLatin1(c.width)) << c.typed;
        EXPECT_EQ(ed->txtResizeHeight->text(), QString::fromLatin1(c.height)) << c.typed;
    }
    ed->chkResizeRatio->setChecked(false);
    ed->blnSettingsChanged = false;
    // With the proportion off, the height keeps the 0 left by the last row while the width changes
    // alone.
    ed->txtResizeWidth->setText(QStringLiteral("50"));
    EXPECT_EQ(ed->txtResizeHeight->text(), QStringLiteral("0"));
    EXPECT_TRUE(ed->blnSettingsChanged);
}

TEST_F(TaskPanelControlsTest, ColourButtonsChangeOnlyWhenTheDialogIsConfirmed) {
    open(tfText);
    ed->cmdTextBackground->setBackColor(0x123456);
    // The response has to be arranged before the click, since the click opens a modal dialog and
    // does not return until that closes.
    whenModal<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
    ed->cmdTextBackground->click();
    EXPECT_EQ(ed->cmdTextBackground->BackColor(), 0x123456);
    EXPECT_FALSE(ed->blnSettingsChanged);
    EXPECT_FALSE(ed->cmdApply->isEnabled());
    whenModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(0x11, 0x22, 0x33));
        pressOk(dialog);
    });
    ed->cmdTextBackground->click();
    // Colours are held with red in the lowest byte, so red 0x11, green 0x22 and blue 0x33 read as
    // 0x332211.
    EXPECT_EQ(ed->cmdTextBackground->BackColor(), 0x332211);
    EXPECT_TRUE(ed->blnSettingsChanged);
    EXPECT_TRUE(ed->cmdApply->isEnabled());
}

TEST_F(TaskPanelControlsTest, TheWatermarkFileIsStoredAtOnceAndCancelWithNoneLoadsNothing) {
    BatchServices& services = batchServices();
    // The services are shared beyond this test, so a copy is kept to put back at the end.
    const BatchServices saved = services;
    QString offered;
    QStringList loaded;
    // The stub captures offered by reference, so changing that string changes the next answer. An
    // empty path plays the cancelled dialog.
    services.subShowOpen = [&](const FileDialogRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Load Image for Merging"));
        EXPECT_EQ(request.flags, 5);
        return FileDialogResult{offered, 1};
    };
    // Returns a plain picture of the requested size without reading a file. The reported 1024 x
    // 768 is separate from that size, so the resolution label can be checked against the file's
    // dimensions and not the drawn ones.
    services.LoadPic = [&](const QString& path, std::int32_t mode, std::int32_t width,
                           std::int32_t height, std::uint32_t, std::int32_t& actualWidth,
                           std::int32_t& actualHeight) {
        loaded << path;
        EXPECT_EQ(mode, 2);
        actualWidth = 1024;
        actualHeight = 768;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(200, 10, 10));
        return gdi::Picture::fromImage(image);
    };
    open(tfWatermark);
    ed->cmdSelectMerge->click();
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(ed->picWatermarkImage->Picture(), nullptr);

    offered = dir_.file("logo.png");
    ed->cmdSelectMerge->click();
    // The path is stored by the selection itself, with no click on Apply.
    EXPECT_EQ(gEdit.Watermark.lastFile, offered);
    EXPECT_EQ(loaded, QStringList{offered});
    EXPECT_EQ(ed->picWatermarkImage->Tag(), offered);
    EXPECT_EQ(ed->lblWatermarkResolution->text(), QStringLiteral("1024 x 768"));
    EXPECT_TRUE(ed->blnSettingsChanged);

    // The transparent colour is sampled from the picture while armed; outside it nothing changes.
    ed->picWatermarkTransparentColor->setBackColor(0);
    ed->chkWatermarkTransparentColor->setChecked(true);
    ed->picWatermarkImage_MouseMove(5000, 5000);
    EXPECT_EQ(ed->picWatermarkTransparentColor->BackColor(), 0);
    ed->picWatermarkImage_MouseMove(2.5, 3);
    // The stub's fill of red 200, green 10, blue 10 becomes 0x0A0AC8 with red in the lowest byte.
    // The fractional coordinate is accepted.
    EXPECT_EQ(ed->picWatermarkTransparentColor->BackColor(), 0x0A0AC8);
    // Releasing the button ends the sampling, so later mouse moves are not meant to pick a colour.
    ed->picWatermarkImage_MouseUp();
    EXPECT_FALSE(ed->blnPickTransparentColor);
    EXPECT_FALSE(ed->chkWatermarkTransparentColor->isChecked());

    // Cancelling afterwards reloads the chosen picture.
    offered.clear();
    ed->cmdSelectMerge->click();
    // Two loads in all: the first cancel added none because no picture had been chosen by then.
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.last(), dir_.file("logo.png"));
    // The stubs refer to local variables of this test, so leaving them installed would let later
    // calls reach destroyed objects. The checks above are all EXPECT, which do not return early,
    // so this line is reached after a failed one too.
    services = saved;
}

TEST_F(TaskPanelControlsTest, ChoicesShowTheirDependentParts) {
    open(tfWatermark);
    w->cboMergeStyle->setCurrentIndex(0);
    ed->chkSelectLocation->setChecked(true);
    // Confirms that location picking is armed, so the later false is a real change.
    ASSERT_TRUE(ed->blnSelectLocation);
    // Style 2 has no location part, so the switch hides it and also disarms picking and clears its
    // check box.
    w->cboMergeStyle->setCurrentIndex(2);
    EXPECT_TRUE(ed->picLocation->isHidden());
    EXPECT_FALSE(ed->blnSelectLocation);
    EXPECT_FALSE(ed->chkSelectLocation->isChecked());
    w->cboMergeStyle->setCurrentIndex(0);
    EXPECT_FALSE(ed->picLocation->isHidden());

    open(tfText);
    // Index 9 is the custom position: it swaps the preset orientation and alignment for the custom
    // orientation and the location part, which the watermark panel uses as well.
    w->cboPosition->setCurrentIndex(9);
    EXPECT_TRUE(ed->picTextOrientation->isHidden());
    EXPECT_TRUE(ed->picTextAlignment->isHidden());
    EXPECT_FALSE(ed->picTextOrientationCustom->isHidden());
    EXPECT_FALSE(ed->picLocation->isHidden());
    w->cboPosition->setCurrentIndex(4);
    EXPECT_FALSE(ed->picTextOrientation->isHidden());
    EXPECT_TRUE(ed->picTextOrientationCustom->isHidden());
    EXPECT_TRUE(ed->picLocation->isHidden());
    ed->chkTransparent->setChecked(false);
    EXPECT_FALSE(ed->cmdTextBackground->isHidden());

    open(tfCrop);
    ed->optCropSelect[0]->setChecked(true);
    // The crop choice reaches the stored settings as soon as it is clicked.
    EXPECT_EQ(gEdit.Crop.OptionType, 0);
    EXPECT_FALSE(ed->frameCropMouse->isHidden());
    ed->optCropSelect[1]->setChecked(true);
    EXPECT_EQ(gEdit.Crop.OptionType, 1);
    EXPECT_EQ(ed->txtCropRight->text(), QStringLiteral("800"));
    // Index 1 comes first so that the row is visible before index 0 has to hide it.
    ed->cmbCrop->setCurrentIndex(1);
    EXPECT_FALSE(ed->FrameBackColor->isHidden());
    ed->cmbCrop->setCurrentIndex(0);
    EXPECT_TRUE(ed->FrameBackColor->isHidden());
}

}  // namespace
}  // namespace pixmoor::test
