/*
 * Checks the options form embedded in the preview's save dialog. The form loads its fields from
 * the global preview settings when it is constructed and writes each change back at once, without
 * waiting for the dialog to be accepted. Tests set those settings first, build the form, then act
 * on it directly or inside a real modal file dialog run by a callback. They cover which panel each
 * file type shows, and how text, slider and spin button stay in step and within range.
 */
#include "batch/dialogs/frmDialogExtension.h"
#include "core/dialogs/FileDialogSupport.h"
#include "core/dialogs/modDialogBox.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/CommandButton.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <functional>

using namespace pixmoor;
using test::whenModal;

namespace {

// The first-run values of the SavePreview section.
void firstRunPreviewSettings() {
    // The whole record is reset before single values are set, so a field not named below is zero
    // or empty in every test.
    gSavePreview = {};
    tPreviewFormatSetting& f = gSavePreview.iFormat;
    f.JPG = {0, 80, 0};
    f.JPG2000 = {1, 20};
    // The literal is too large for a signed 32-bit integer, and brace initialisation refuses such
    // a narrowing, hence the explicit cast.
    f.GIFF = {0, 0, std::int32_t(0x8000000E), 1};
    f.PNG = {0, 0, std::int32_t(0x8000000E)};
    f.PNM.bType = 1;
    f.Ico = {0, 3, 255, 255, 1, 1};
    gSavePreview.sFormatExt = "tif";
    gSavePreview.bProcessTaskBasket = 1;
}

class DialogExtension : public testing::Test {
protected:
    // Must come before a form is built, because the form takes its values from the record during
    // construction.
    void SetUp() override { firstRunPreviewSettings(); }
    void TearDown() override { gSavePreview = {}; }
};

// The preview's save dialog with `form` embedded; `drive` acts in it.
QString runFileDialog(frmDialogExtension& form, bool append,
                      const std::function<void(QFileDialog&)>& drive) {
    // Arranged before the dialog is shown, since the call below returns only once the dialog has
    // closed. The callback therefore has to close it, or the test would hang.
    whenModal<QFileDialog>([drive](QFileDialog& dialog) { drive(dialog); });
    // The order fixes the numbers used with chooseType: 0 is all files, 1 TIFF, 2 PDF, 3 JPEG and
    // 4 PNG.
    QString filter = "All supported files (*.*)|*.bmp;*.tif|TIF - Tag Image File (*.tif;*.tiff)|"
                     "*.tif;*.tiff|PDF - Portable Document (*.pdf)|*.pdf|JPG - JPEG Group "
                     "(*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|PNG - Portable Network (*.png)|*.png";
    std::int32_t index = 0;
    // The append flag is passed as -1 for true and 0 for false.
    return modDialogBox::fncShowFileDialog("", filter, index, "Save preview to an image format", 0,
                                           &form, append ? -1 : 0);
}

void chooseType(QFileDialog& dialog, int index) {
    QComboBox* types = FileDialogSupport::fncFileTypeBox(dialog);
    types->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is raised by hand to make the dialog react.
    emit types->activated(index);
}

}  // namespace

TEST_F(DialogExtension, LoadingShowsTheStoredValuesWithEveryPanelHidden) {
    gSavePreview.iFormat.JPG.iJPGQuality = 67;
    gSavePreview.iFormat.JPG.iColorDepth = 1;
    gSavePreview.iFormat.GIFF.blnTransparent = 1;
    gSavePreview.iFormat.GIFF.lngTransparentColor = 0x00FF00;
    gSavePreview.iFormat.JPG2000.bCompression = 0;
    gSavePreview.iFormat.Tiff.iCompression = 4;
    gSavePreview.bOutputMode = 1;
    frmDialogExtension form;
    for (QFrame* panel : form.panels())
        EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(form.picFrameTiffOnly->isHidden());
    EXPECT_TRUE(form.picAppendMode->isHidden());
    EXPECT_EQ(form.sldJPGQuality->value(), 67);
    EXPECT_EQ(form.txtJPGQuality->text(), "67");
    EXPECT_EQ(form.txtJPGQualityD->value(), 67);
    EXPECT_TRUE(form.optJPGColorDepth[1]->isChecked());
    EXPECT_TRUE(form.optPNMFormat[1]->isChecked());
    // The colour button is shown only for a format with transparency switched on: GIF has it here,
    // PNG does not, so its button stays hidden.
    EXPECT_FALSE(form.cmdGIFTransparentColor->isHidden());
    EXPECT_EQ(form.cmdGIFTransparentColor->BackColor(), 0x00FF00);
    EXPECT_TRUE(form.cmdPNGtransprentColor->isHidden());
    // The stored compression mode 0 is lossless, so the row with the lossy rate is not shown,
    // although its field still holds 20.
    EXPECT_TRUE(form.picFrameJPG2000Lossy->isHidden());
    EXPECT_EQ(form.cboTIFFCompression->currentText(), "LZW");
    EXPECT_EQ(form.cboOutputMode->currentText(), "New File");
    EXPECT_EQ(form.txtJPG2000Compression->text(), "20");
}

TEST_F(DialogExtension, EveryChangeIsWrittenAtOnceAndStaysAfterCancel) {
    // A reference, so the checks below read the live settings and not a copy taken before the
    // changes.
    const tPreviewFormatSetting& f = gSavePreview.iFormat;
    // Each entry pairs an action on the form with a check of the one setting it should alter. The
    // JPEG 2000 rate, for example, goes from 20 to 33.
    struct Change {
        const char* what;
        std::function<void(frmDialogExtension&)> act;
        std::function<bool()> written;
    } changes[] = {
        {"TIFF compression", [](auto& x) { x.cboTIFFCompression->setCurrentIndex(5); },
         [&] { return f.Tiff.iCompression == 5; }},
        {"JPEG quality", [](auto& x) { x.sldJPGQuality->setValue(55); },
         [&] { return f.JPG.iJPGQuality == 55; }},
        {"JPEG colour depth", [](auto& x) { x.optJPGColorDepth[1]->click(); },
         [&] { return f.JPG.iColorDepth == 1; }},
        {"JPEG encoding", [](auto& x) { x.optJPGEncoding[1]->click(); },
         [&] { return f.JPG.bEncoding == 1; }},
        {"PNG colour depth", [](auto& x) { x.optPNGColorDepth[1]->click(); },
         [&] { return f.PNG.iColorDepth == 1; }},
        {"PNG transparency", [](auto& x) { x.chkPNGTransparent->click(); },
         [&] { return f.PNG.bTransparent == 1; }},
        {"GIF compression", [](auto& x) { x.optGIFCompression[1]->click(); },
         [&] { return f.GIFF.bCompression == 1; }},
        {"JPEG 2000 lossless", [](auto& x) { x.optJPG2000Compression[0]->click(); },
         [&] { return f.JPG2000.bCompression == 0; }},
        {"JPEG 2000 rate", [](auto& x) { x.sldJPEG2000Compression->setValue(33); },
         [&] { return f.JPG2000.iJPG2000Quality == 33; }},
        {"PNM type", [](auto& x) { x.optPNMFormat[0]->click(); },
         [&] { return f.PNM.bType == 0; }},
        {"icon depth", [](auto& x) { x.cboICOColorDepth->setCurrentIndex(4); },
         [&] { return f.Ico.iColorDepth == 4; }},
        {"icon resample", [](auto& x) { x.chkICOResample->click(); },
         [&] { return f.Ico.bResample == 0; }},
        {"icon ratio", [](auto& x) { x.chkICOResizeFit->click(); },
         [&] { return f.Ico.bResizeFit == 0; }},
        {"append mode", [](auto& x) { x.cboAppendMode->setCurrentIndex(1); },
         [&] { return gSavePreview.bAppendMode == 1; }},
        {"output mode", [](auto& x) { x.cboOutputMode->setCurrentIndex(1); },
         [&] { return gSavePreview.bOutputMode == 1; }},
    };
    frmDialogExtension form;
    // Run in append mode so that the append row is shown as well.
    runFileDialog(form, true, [&](QFileDialog& dialog) {
        chooseType(dialog, 1);
        for (const Change& change : changes) {
            change.act(form);
            // Checked straight after the action and while the dialog is open, which proves that
            // the value does not wait for Save.
            EXPECT_TRUE(change.written()) << change.what;
        }
        dialog.reject();
    });
    // A second pass over all checks after the dialog is rejected. It also shows that no later
    // change disturbed an earlier one.
    for (const Change& change : changes)
        EXPECT_TRUE(change.written()) << change.what << " after Cancel";
    EXPECT_EQ(f.JPG.iJPGQuality, 55);
}

TEST_F(DialogExtension, TheTypeShowsItsPanelAndTheAppendRowOnlyForAppending) {
    for (bool append : {false, true}) {
        frmDialogExtension form;
        runFileDialog(form, append, [&](QFileDialog& dialog) {
            // PDF comes last on purpose: the checks after the loop look at the panel it leaves
            // open.
            for (int type : {1, 3, 4, 2}) {
                chooseType(dialog, type);
                // The row depends on the append flag alone; it stays as it is through every change
                // of type.
                EXPECT_EQ(form.picAppendMode->isHidden(), !append) << type;
            }
            // PDF, the last type chosen: the TIFF panel without its compression row.
            EXPECT_FALSE(form.picFrameTiff->isHidden());
            EXPECT_TRUE(form.picFrameTiffOnly->isHidden());
            chooseType(dialog, 1);
            EXPECT_FALSE(form.picFrameTiffOnly->isHidden());
            chooseType(dialog, 3);
            EXPECT_FALSE(form.picFrameJPG->isHidden());
            EXPECT_TRUE(form.picFrameTiff->isHidden());
            dialog.reject();
        });
        EXPECT_TRUE(form.isHidden());
        // The dialog gives the form back without a parent. A form still attached would be deleted
        // together with the dialog, although the test owns it.
        EXPECT_EQ(form.parentWidget(), nullptr);
    }
}

TEST_F(DialogExtension, AFixedIconSizeWritesItsSideIntoBothCustomSizes) {
    gSavePreview.iFormat.Ico.iSize = 5;
    gSavePreview.iFormat.Ico.iCustomWidth = 200;
    gSavePreview.iFormat.Ico.iCustomHeight = 150;
    // Merely building the form applies the fixed size: entry 5 is 32 x 32, so the stored 200 by
    // 150 is overwritten before the user does anything.
    frmDialogExtension form;
    EXPECT_EQ(form.cboICOSize->currentText(), "32 x 32");
    EXPECT_TRUE(form.picICOCustom->isHidden());
    EXPECT_EQ(gSavePreview.iFormat.Ico.iCustomWidth, 32);
    EXPECT_EQ(gSavePreview.iFormat.Ico.iCustomHeight, 32);

    form.cboICOSize->setCurrentIndex(0);
    EXPECT_FALSE(form.picICOCustom->isHidden());
    // Switching to a custom size starts from the last fixed size, as the earlier width of 200 is
    // gone.
    EXPECT_EQ(form.txtICOWidth->text(), "32");
    EXPECT_EQ(form.txtICOHeight->text(), "32");
    EXPECT_EQ(gSavePreview.iFormat.Ico.iSize, 0);
}

TEST_F(DialogExtension, IconFieldsWriteWhatIsTypedAndClampWhenLeft) {
    struct Case {
        QString typed;
        // The value stored after the last key, before the field is left. Typing 300 stores 300 at
        // first, and leaving brings it into the range 10 to 255.
        std::int16_t whileTyping;
        QString shownAfter;
        std::int16_t writtenAfter;
    } cases[] = {{"300", 300, "255", 255}, {"5", 5, "10", 10}, {"12a8", 128, "128", 128},
                 {"99999", 9999, "255", 255}};  // no 16-bit number: the last one stays
    // Size 0 is the custom one. A fixed size would write its own side into the width when the form
    // is built.
    gSavePreview.iFormat.Ico.iSize = 0;
    frmDialogExtension form;
    for (const Case& c : cases) {
        test::focusIn(form.txtICOWidth);
        test::typeInto(form.txtICOWidth, c.typed);
        EXPECT_EQ(gSavePreview.iFormat.Ico.iCustomWidth, c.whileTyping) << c.typed.toStdString();
        test::leave(form.txtICOWidth);
        EXPECT_EQ(form.txtICOWidth->text(), c.shownAfter);
        EXPECT_EQ(gSavePreview.iFormat.Ico.iCustomWidth, c.writtenAfter);
        // The spin button has to follow the corrected value too, or its next step would start from
        // the wrong number.
        EXPECT_EQ(form.txtICOWidthD->value(), c.writtenAfter);
    }
    // Emptied, the field gets "255" back, selected, and writes it.
    test::typeInto(form.txtICOHeight, "40");
    form.txtICOHeight->selectAll();
    QTest::keyClick(form.txtICOHeight, Qt::Key_Backspace);
    EXPECT_EQ(form.txtICOHeight->text(), "255");
    // The text is selected so that the next digit typed replaces the 255 instead of being added to
    // it.
    EXPECT_EQ(form.txtICOHeight->selectedText(), "255");
    EXPECT_EQ(gSavePreview.iFormat.Ico.iCustomHeight, 255);
}

TEST_F(DialogExtension, JpegQualityFollowsSliderSpinAndText) {
    frmDialogExtension form;
    // "0" left becomes 1 everywhere and is written.
    test::typeInto(form.txtJPGQuality, "0");
    test::leave(form.txtJPGQuality);
    EXPECT_EQ(form.txtJPGQuality->text(), "1");
    EXPECT_EQ(form.txtJPGQualityD->value(), 1);
    EXPECT_EQ(form.sldJPGQuality->value(), 1);
    EXPECT_EQ(gSavePreview.iFormat.JPG.iJPGQuality, 1);

    // Dragging the slider moves the text and the spin button and writes the value.
    form.sldJPGQuality->setSliderDown(true);
    form.sldJPGQuality->setSliderPosition(42);
    EXPECT_EQ(form.txtJPGQuality->text(), "42");
    EXPECT_EQ(form.txtJPGQualityD->value(), 42);
    EXPECT_EQ(gSavePreview.iFormat.JPG.iJPGQuality, 42);
    form.sldJPGQuality->setSliderDown(false);

    // The spin button moves text and slider; letters, signs and separators are not typed.
    form.txtJPGQualityD->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form.txtJPGQuality->text(), "47");
    EXPECT_EQ(form.sldJPGQuality->value(), 47);
    // Only the digits 9 and 5 pass the key filter, which leaves "95".
    test::typeInto(form.txtJPGQuality, "-9.x5,");
    EXPECT_EQ(form.txtJPGQuality->text(), "95");
    test::typeInto(form.txtJPGQuality, "1000");
    EXPECT_EQ(form.txtJPGQuality->text(), "100");  // three characters at most

    // Emptied, the field gets the stored quality back.
    form.txtJPGQuality->selectAll();
    QTest::keyClick(form.txtJPGQuality, Qt::Key_Backspace);
    // The typed 95 and 100 were not stored, because the field was not left: the value that comes
    // back is the 47 set by the spin button. The icon fields differ, as they store on every key.
    EXPECT_EQ(form.txtJPGQuality->text(), "47");
}
