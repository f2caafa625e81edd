/*
 * Opens the preferences form on known settings, works its controls and checks what ends up in the
 * global settings records. The form reads those records when it is built and writes them on Save,
 * then calls the function it was given; Cancel leaves them alone, except that the RAW reset has
 * already written its defaults. Between the two, the tests cover the rules of the fields: clamping
 * when the focus leaves, refilling when emptied, the keys accepted and the link to the spin bars.
 * The form works on globals, so the fixture saves and restores them around each test.
 */
#include "core/forms/frmPreferences.h"
#include "core/settings/SettingsRecords.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace pixmoor;

namespace {

// Gives each test the same starting records, chosen so that a value which gets lost or mixed up
// shows: the basket's thumbnail size, 50 by 60, differs from the folder's, 120 by 90, and most
// values are not zero.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order here must match the tuple's type and the tie in TearDown, or a record would be
        // restored from the wrong place.
        savedRecords = {gGeneral, gFolder, gQueue, gMetadata, gCapture, gTwain, gRawSetting};
        gGeneral.allowTip = 1;
        gFolder = {};
        gFolder.view = 3;
        gFolder.columnWidth2 = 1500;
        gFolder.ThumbnailWidth = 120;
        gFolder.ThumbnailHeight = 90;
        gFolder.FileSize = 1;
        gFolder.ShowGrid = 0;
        gQueue = {};
        gQueue.ThumbnailWidth = 50;
        gQueue.ThumbnailHeight = 60;
        gQueue.Compression = 4;
        gQueue.savedPath = "/home/u/basket.ibf";
        gQueue.ShowGrid = 1;
        gMetadata = {};
        gMetadata.EXIFcolumnWidth1 = 2000;
        gMetadata.ShowGrid = 1;
        gCapture = {2, "shot", "/home/u/Captures"};
        gTwain = {};
        gTwain.GenericName = "scan";
        gTwain.folderPath = "/home/u/Scans";
        gTwain.Overwrite = 1;
        // These values are positional. The first test sees 3.0 in cboRedM, 1.5 in txtBrightness
        // and -1 in txtBlackPoint, so a change in the order of the record's fields has to be
        // followed here.
        gRawSetting = {2, 3.0f, 0.0f, 1.5f, -1.0f, 1, 3, 1, 2.0f, 0.5f, 1};
    }
    void TearDown() override {
        std::tie(gGeneral, gFolder, gQueue, gMetadata, gCapture, gTwain, gRawSetting) =
            savedRecords;
    }

    // Leaves a number field as the focus moving on would.
    static void leave(QLineEdit* field) {
        // The event is sent directly, because the form is not shown and its fields never hold the
        // real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    static void type(QLineEdit* field, Qt::Key key, const QString& text) {
        // Sent as a key press rather than through setText, so that the field's filter for typed
        // keys takes part.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }

    std::tuple<tGeneral, tFolder, tQueue, tMetadata, tCapture, tTwain, tRawSetting> savedRecords;
    int updates = 0;
    // Handed to the form as its callback; the count shows whether a save was announced, and how
    // often.
    std::function<void()> countUpdates = [this] { ++updates; };
};

}  // namespace

TEST_F(PreferencesTest, OpenAndSaveKeepsEveryValueButTheBasketThumbnailSize) {
    // The copies are taken before the form opens, since Save writes into the very globals they are
    // compared with.
    const tFolder folder = gFolder;
    const tQueue queue = gQueue;
    const tMetadata metadata = gMetadata;
    const tCapture capture = gCapture;
    const tTwain twain = gTwain;
    const tRawSetting raw = gRawSetting;
    {
        frmPreferences form(countUpdates);
        EXPECT_EQ(form.txtBrightness->text(), "1.5");
        EXPECT_EQ(form.txtBlackPoint->text(), "-1");
        EXPECT_EQ(form.cboRedM->currentText(), "3.0");
        EXPECT_TRUE(form.optRAW[1]->isChecked());
        form.cmdSave->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(gGeneral.allowTip, 1);
    EXPECT_EQ(std::tie(gFolder.view, gFolder.columnWidth2, gFolder.ThumbnailWidth,
                       gFolder.ThumbnailHeight, gFolder.FileSize, gFolder.ShowGrid),
              std::tie(folder.view, folder.columnWidth2, folder.ThumbnailWidth,
                       folder.ThumbnailHeight, folder.FileSize, folder.ShowGrid));
    // The basket's thumbnails take the folder list's size; the rest of its record stays.
    EXPECT_EQ(gQueue.ThumbnailWidth, 120);
    EXPECT_EQ(gQueue.ThumbnailHeight, 90);
    EXPECT_EQ(std::tie(gQueue.Compression, gQueue.savedPath, gQueue.ShowGrid),
              std::tie(queue.Compression, queue.savedPath, queue.ShowGrid));
    EXPECT_EQ(std::tie(gMetadata.EXIFcolumnWidth1, gMetadata.ShowGrid),
              std::tie(metadata.EXIFcolumnWidth1, metadata.ShowGrid));
    EXPECT_EQ(std::tie(gCapture.ScreenType, gCapture.GenericName, gCapture.folderPath),
              std::tie(capture.ScreenType, capture.GenericName, capture.folderPath));
    EXPECT_EQ(std::tie(gTwain.GenericName, gTwain.folderPath, gTwain.Overwrite),
              std::tie(twain.GenericName, twain.folderPath, twain.Overwrite));
    EXPECT_EQ(std::tie(gRawSetting.iAutoWB, gRawSetting.sRedM, gRawSetting.sBlueM,
                       gRawSetting.sBrightness, gRawSetting.sBlack, gRawSetting.iDocumentMode,
                       gRawSetting.iInteroplationQuality, gRawSetting.iHalfSize,
                       gRawSetting.sBFDomain, gRawSetting.sBFRange, gRawSetting.bUseRAW),
              std::tie(raw.iAutoWB, raw.sRedM, raw.sBlueM, raw.sBrightness, raw.sBlack,
                       raw.iDocumentMode, raw.iInteroplationQuality, raw.iHalfSize, raw.sBFDomain,
                       raw.sBFRange, raw.bUseRAW));
}

TEST_F(PreferencesTest, EditedControlsAreStoredOnSaveAndNothingOnCancel) {
    // One set of edits serves both halves, so the only difference between them is the button that
    // closes the form.
    const auto edit = [](frmPreferences& form) {
        form.chkAllowTip->setChecked(false);
        form.chkGridFolderView->setChecked(true);
        form.chkGridImageBasket->setChecked(false);
        form.chkGridMetadata->setChecked(false);
        form.optFileSize[0]->setChecked(true);
        form.txtCaptureGeneric->setText("grab");
        form.txtTwainGeneric->setText("page");
        form.cboAutoBW->setCurrentIndex(1);
        form.cboBlueM->setCurrentIndex(4);
        form.cboHalfSize->setCurrentIndex(0);
        form.optRAW[0]->setChecked(true);
        // Within the limits of 30 and 300, so Save stores 200 unchanged.
        form.txtFolderThumbnailWidth->setText("200");
        form.txtInteropolationQuality->setText("-1");
    };
    {
        frmPreferences form(countUpdates);
        edit(form);
        form.cmdCancel->click();
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(gGeneral.allowTip, 1);
    EXPECT_EQ(gRawSetting.bUseRAW, 1);
    EXPECT_EQ(gFolder.ThumbnailWidth, 120);
    {
        frmPreferences form(countUpdates);
        edit(form);
        form.cmdSave->click();
    }
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(gGeneral.allowTip, 0);
    EXPECT_EQ(gFolder.ShowGrid, 1);
    EXPECT_EQ(gQueue.ShowGrid, 0);
    EXPECT_EQ(gMetadata.ShowGrid, 0);
    EXPECT_EQ(gFolder.FileSize, 0);
    EXPECT_EQ(gCapture.GenericName, "grab");
    EXPECT_EQ(gTwain.GenericName, "page");
    EXPECT_EQ(gRawSetting.iAutoWB, 1);
    // The fifth entry, index 4, stands for 4.0, so in this list the index and the value agree.
    EXPECT_EQ(gRawSetting.sBlueM, 4.0f);
    EXPECT_EQ(gRawSetting.iHalfSize, 0);
    EXPECT_EQ(gRawSetting.bUseRAW, 0);
    EXPECT_EQ(gRawSetting.iInteroplationQuality, -1);
    EXPECT_EQ(gFolder.ThumbnailWidth, 200);
    // A single width field feeds both records.
    EXPECT_EQ(gQueue.ThumbnailWidth, 200);
}

TEST_F(PreferencesTest, ThumbnailFieldsClampOnLeavingAndRefillWhenEmptied) {
    frmPreferences form(countUpdates);
    QLineEdit* width = form.txtFolderThumbnailWidth;
    // Each pair is the text typed and the text left after the focus moves on. The limits are 30
    // and 300: 12 rises to 30, 500 drops to 300, and 150 lies between them and stays.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "30"}, {"500", "300"}, {"0", "30"}, {"99999", "300"}, {"150", "150"}};
    for (const auto& [typed, left] : cases) {
        // Setting the text does not clamp it yet; that waits for the focus to leave, so that a
        // number can be typed digit by digit.
        width->setText(typed);
        leave(width);
        EXPECT_EQ(width->text(), left) << typed;
    }
    // Emptying refills the stored width (not the text shown before), selected.
    width->setText("77");
    // The refill happens on the text change itself, without leaving the field. It takes 120 from
    // the settings record, not the 77 just replaced, and selecting it lets the next key overwrite
    // it.
    width->setText("");
    EXPECT_EQ(width->text(), "120");
    EXPECT_EQ(width->selectedText(), "120");
}

TEST_F(PreferencesTest, MinusIsTypedOnlyInTheBlackPointAndInterpolationFields) {
    frmPreferences form(countUpdates);
    const std::pair<QLineEdit*, bool> fields[] = {
        {form.txtBrightness, false}, {form.txtBlackPoint, true},       {form.txtBFDomain, false},
        {form.txtBFRange, false},    {form.txtInteropolationQuality, true},
        {form.txtFolderThumbnailWidth, false}, {form.txtFolderThumbnailHeight, false}};
    for (const auto& [field, takesMinus] : fields) {
        field->setText("4");
        // A minus makes sense only in front of the number, so the cursor goes there first.
        field->setCursorPosition(0);
        type(field, Qt::Key_Minus, "-");
        type(field, Qt::Key_A, "a");
        type(field, Qt::Key_Period, ".");
        // By now the field holds "-4" or "4", since the letter and the period were refused. Typing
        // 7 at the end gives "-47" or "47", and Backspace, which must pass the filter, takes it
        // off again.
        field->end(false);
        type(field, Qt::Key_7, "7");
        EXPECT_EQ(field->text(), takesMinus ? "-47" : "47") << field->text().toStdString();
        type(field, Qt::Key_Backspace, {});
        EXPECT_EQ(field->text(), takesMinus ? "-4" : "4");
    }
}

TEST_F(PreferencesTest, SpinBarsStartAtZeroAndFollowTheirFieldOnceLeft) {
    frmPreferences form(countUpdates);
    // The bar does not take over the stored -1 when the form opens. One step up therefore goes
    // from 0 to 1, and the field jumps from -1 to 1 instead of to 0.
    EXPECT_EQ(form.txtBlackPointD->value(), 0);
    EXPECT_EQ(form.txtBlackPoint->text(), "-1");
    form.txtBlackPointD->setValue(form.txtBlackPointD->value() + 1);
    EXPECT_EQ(form.txtBlackPoint->text(), "1");

    // Leaving the field clamps 5000 to 4096 and moves the bar along with it, so later steps start
    // from what the field shows.
    form.txtBlackPoint->setText("5000");
    leave(form.txtBlackPoint);
    EXPECT_EQ(form.txtBlackPoint->text(), "4096");
    EXPECT_EQ(form.txtBlackPointD->value(), 4096);
    form.txtBlackPoint->setText("250");
    leave(form.txtBlackPoint);
    // The bar was brought to 250 when the field was left, so one step down gives 249.
    form.txtBlackPointD->setValue(form.txtBlackPointD->value() - 1);
    EXPECT_EQ(form.txtBlackPoint->text(), "249");

    // An emptied RAW field takes its spin bar's value.
    form.txtBrightness->setText("");
    // The bar still stands at 0, so that is the refill, not the stored 1.5. Once the bar is set to
    // 6, emptying the field gives 6.
    EXPECT_EQ(form.txtBrightness->text(), "0");
    form.txtBrightness->setText("");
    form.txtBrightnessD->setValue(6);
    form.txtBrightness->setText("");
    EXPECT_EQ(form.txtBrightness->text(), "6");
}

TEST_F(PreferencesTest, ResetRawThenCancelKeepsTheDefaultsButNotBUseRAW) {
    {
        frmPreferences form(countUpdates);
        form.txtBrightnessD->setValue(4);
        // The reset writes the defaults to the global record at once, which is why the Cancel
        // below cannot take them back.
        form.cmdDefaultRaw->click();
        EXPECT_EQ(form.txtInteropolationQuality->text(), "-1");
        EXPECT_EQ(form.txtBrightness->text(), "1");
        EXPECT_EQ(form.txtBlackPoint->text(), "-1");
        EXPECT_EQ(form.cboAutoBW->currentIndex(), 0);
        EXPECT_EQ(form.cboRedM->currentText(), "1.0");
        EXPECT_EQ(form.txtBrightnessD->value(), 4);  // spin bars untouched
        form.cmdCancel->click();
    }
    // The callback belongs to Save, so the reset changes the record without announcing it.
    EXPECT_EQ(updates, 0);
    const tRawSetting& r = gRawSetting;
    EXPECT_EQ(std::tie(r.iInteroplationQuality, r.iAutoWB, r.iDocumentMode, r.iHalfSize),
              std::make_tuple(-1, 0, 0, 0));
    EXPECT_EQ(std::tie(r.sBFDomain, r.sBFRange, r.sBlack, r.sBrightness, r.sRedM, r.sBlueM),
              std::make_tuple(0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 1.0f));
    // The reset leaves this choice as it was, at 1.
    EXPECT_EQ(r.bUseRAW, 1);
}

TEST_F(PreferencesTest, StoredValuesOutsideTheirListsAndUnreadableFieldsAreSavedInRange) {
    // Each value lies outside its list, and the form picks the nearest end: 5 becomes index 2, 7.6
    // becomes 5, the negative values become 0, and 9 becomes 1.
    gRawSetting.iAutoWB = 5;
    gRawSetting.sRedM = 7.6f;
    gRawSetting.sBlueM = -2.0f;
    gRawSetting.iDocumentMode = -1;
    gRawSetting.iHalfSize = 9;
    {
        frmPreferences form(countUpdates);
        EXPECT_EQ(form.cboAutoBW->currentIndex(), 2);
        EXPECT_EQ(form.cboRedM->currentIndex(), 5);
        EXPECT_EQ(form.cboBlueM->currentIndex(), 0);
        EXPECT_EQ(form.cboDocumentMode->currentIndex(), 0);
        EXPECT_EQ(form.cboHalfSize->currentIndex(), 1);
        // Save by the Enter key while a field still holds what cannot be stored.
        form.txtBlackPoint->setText("-");
        form.txtBFRange->setText("12");
        form.txtFolderThumbnailHeight->setText("5");
        // Called directly, so no field loses the focus first and the save has to bring the values
        // into range by itself.
        form.subSaveSettings();
    }
    EXPECT_EQ(gRawSetting.iAutoWB, 2);
    EXPECT_EQ(gRawSetting.sRedM, 5.0f);
    EXPECT_EQ(gRawSetting.sBlueM, 0.0f);
    EXPECT_EQ(gRawSetting.iDocumentMode, 0);
    EXPECT_EQ(gRawSetting.iHalfSize, 1);
    // A lone minus is not a number, and what gets stored for it is the upper limit, 4096, not
    // zero. The readable 12 and 5 go to their nearest limits, 10 and 30.
    EXPECT_EQ(gRawSetting.sBlack, 4096.0f);
    EXPECT_EQ(gRawSetting.sBFRange, 10.0f);
    EXPECT_EQ(gFolder.ThumbnailHeight, 30);
    EXPECT_EQ(gQueue.ThumbnailHeight, 30);
}

TEST_F(PreferencesTest, GroupsShowTheirFrameAndBrowseFillsTheReadOnlyFolders) {
    frmPreferences form(countUpdates);
    // An assertion that stops the test here, because item(3) below would be null in a shorter
    // list.
    ASSERT_EQ(form.lstGroups->count(), 4);
    EXPECT_EQ(form.lstGroups->item(3)->text(), "Raw Photos");
    QGroupBox* frames[] = {form.frameExplorer, form.frameCapture, form.frameTwain, form.frameRaw};
    // The rows are visited out of order, so that each step has to hide the frame shown before and
    // not just its neighbour.
    for (int chosen : {0, 3, 1, 2}) {
        form.lstGroups->setCurrentRow(chosen);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!frames[i]->isHidden(), i == chosen) << chosen << " " << i;
    }
    EXPECT_TRUE(form.txtCaptureFolder->isReadOnly());
    EXPECT_TRUE(form.txtTwainFolder->isReadOnly());

    QString startedAt;
    QString answer = "/home/u/Pictures/Grabs";
    // The picker is shared by all forms and this one refers to local variables, so the previous
    // one must be put back before the test ends.
    const auto previous = frmPreferences::setFolderPicker([&](QWidget*, const QString& current) {
        startedAt = current;
        return answer;
    });
    form.cmdCaptureBrowse->click();
    EXPECT_EQ(startedAt, "/home/u/Captures");
    EXPECT_EQ(form.txtCaptureFolder->text(), "/home/u/Pictures/Grabs");
    // An empty answer means that the user cancelled, and the folder shown must then stay.
    answer.clear();  // cancelled
    form.cmdTwainBrowse->click();
    EXPECT_EQ(form.txtTwainFolder->text(), "/home/u/Scans");
    frmPreferences::setFolderPicker(previous);
    form.cmdSave->click();
    EXPECT_EQ(gCapture.folderPath, "/home/u/Pictures/Grabs");
    EXPECT_EQ(gTwain.folderPath, "/home/u/Scans");
}
