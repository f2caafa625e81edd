/*
 * Drives the batch output dialog through its own widgets and checks what it leaves in the global
 * gSaveSingle. The usual path is to put values into gSaveSingle, open the dialog, which reads them
 * while it is built, work the controls, then click cmdStarConversion to store or cmdCancel to
 * leave. Values must therefore be set before open(). Some choices reach gSaveSingle at once and
 * others wait for Save. The record is global, so a loop over cases carries values from one pass to
 * the next unless it sets them again. The last test hands the stored record to the batch driver
 * and looks at the image files.
 */
#include "batch/dialogs/frmSaveSinglePage.h"
#include "batch/modCommonPixmoor.h"
#include "core/dialogs/FileDialogSupport.h"
#include "core/settings/modFSO.h"
#include "core/settings/modINI.h"
#include "platform/ui/CommandButton.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/core/settings/SettingsTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <functional>

using namespace pixmoor;
using test::whenModal;

namespace {

// The dialog over the first-run settings of a private settings store; message boxes are
// answered and recorded.
class BatchOutputDialog : public test::SettingsStoreTest {
protected:
    void SetUp() override {
        // The base set-up comes first so that subLoadSetup works on the private store. Tests then
        // rely on the resulting values without setting them, such as JPEG quality 80 and an icon
        // width of 255.
        SettingsStoreTest::SetUp();
        modINI::subLoadSetup();
    }

    // The dialog as it opens now; `basketCount` images are in the basket.
    std::unique_ptr<frmSaveSinglePage> open(int basketCount = 3) {
        // The caller owns the dialog, as it has no parent. Save uses the count to check that the
        // counter can run through the whole basket.
        return std::make_unique<frmSaveSinglePage>(nullptr, basketCount);
    }

    QStringList entries(QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    // The panels not hidden, by name.
    QStringList shownPanels(frmSaveSinglePage& dialog) {
        QStringList names;
        // isHidden() tells whether the panel itself was hidden. isVisible() would be false for
        // every panel here, because a child cannot be visible while the dialog around it has not
        // been shown.
        for (QFrame* panel : dialog.panels())
            if (!panel->isHidden())
                names << panel->objectName();
        return names;
    }

    // Declared before answer_, so it is built first and destroyed last, and outlives the handler
    // that appends to it.
    std::vector<QString> messages_;
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        messages_.push_back(request.prompt);
        return int(vb::vbOK);
    }};
};

}  // namespace

TEST_F(BatchOutputDialog, EachFormatShowsItsPanelDepthsAndMetadataRows) {
    // The table rows cut their expected depths from this list, so its order matters: all.mid(1)
    // drops the true colour row for format 1, and all.mid(0, 3) keeps the first three rows for
    // format 13.
    const QStringList all = {"24 bit (true color)", "256 Colors",   "256 Grayscale", "16 Colors",
                             "16 Grayscale",        "Monochrome",   "Monochrome B/W"};
    struct Case {
        int format;
        QStringList depths;  // empty: no colour-depth area
        QStringList panels;
        bool iptc;
        bool exif;
    } cases[] = {
        {0, all, {}, false, false},
        {1, all.mid(1), {"picFrameGIF"}, false, false},
        {2, {}, {"picFrameJPG"}, true, true},
        {3, {}, {"picFrameJPG"}, true, true},
        {5, {}, {"picFrameJPG2000"}, false, false},
        {6, {}, {}, false, false},
        {7, {}, {"picFramePNG"}, false, false},
        {8, all, {"picFrameTiff"}, true, true},
        {10, {}, {}, true, false},
        {12, {}, {"picFrameICO"}, false, false},
        {13, all.mid(0, 3), {}, false, false},
        {15, {}, {"picFramePNM"}, false, false},
        {19, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        gSaveSingle.iFileFormat = std::int16_t(c.format);
        auto dialog = open();
        EXPECT_EQ(dialog->cboFormat->count(), 20);
        EXPECT_EQ(dialog->picColorDepth->isHidden(), c.depths.isEmpty()) << c.format;
        if (!c.depths.isEmpty()) {
            EXPECT_EQ(entries(dialog->cboColorFormat), c.depths) << c.format;
            EXPECT_EQ(dialog->cboColorFormat->currentIndex(), 0);
        }
        EXPECT_EQ(shownPanels(*dialog), c.panels) << c.format;
        EXPECT_EQ(dialog->picIPTC->isHidden(), !c.iptc) << c.format;
        EXPECT_EQ(dialog->picEXIF->isHidden(), !c.exif) << c.format;
    }
}

// Formats 6 and 7 share PNG.iColorDepth: 6 stands for depth 0 and 7 for depth 1, while 3 writes
// depth 2 for JPEG. Merely opening the dialog on format 6 already replaces the stored 1 with 0,
// and cmdCancel does not undo such writes.
TEST_F(BatchOutputDialog, PngAndJpegFormatsStoreTheirDepthAsSoonAsTheyAreChosen) {
    gSaveSingle.iFileFormat = 6;
    gSaveSingle.tSetting.PNG.iColorDepth = 1;
    auto dialog = open();
    EXPECT_EQ(gSaveSingle.tSetting.PNG.iColorDepth, 0);
    dialog->cboFormat->setCurrentIndex(3);
    EXPECT_EQ(gSaveSingle.tSetting.JPG.iColorDepth, 2);
    dialog->cboFormat->setCurrentIndex(7);
    EXPECT_EQ(gSaveSingle.tSetting.PNG.iColorDepth, 1);
    dialog->cmdCancel->click();  // kept after Exit
    EXPECT_EQ(gSaveSingle.tSetting.PNG.iColorDepth, 1);
    EXPECT_FALSE(gSaveSingle.save);
}

// The stored number need not be the row on screen. The list of format 1 lacks the true colour row,
// so position 4 there is "Monochrome", which is stored as 5, its place in the full list. Format 0
// has the full list and stores position 4 as 4.
TEST_F(BatchOutputDialog, SaveStoresTheDepthOfTheChosenFormat) {
    struct Case {
        int format;
        int depthPosition;  // -1: left as opened
        std::function<int()> stored;
        int expected;
    } cases[] = {
        {1, 4, [] { return gSaveSingle.tSetting.GIFF.iColorDepth; }, 5},
        {0, 4, [] { return gSaveSingle.tSetting.BMP.iColorDepth; }, 4},
        {9, 6, [] { return gSaveSingle.tSetting.PCX.iColorDepth; }, 6},
        {13, -1, [] { return gSaveSingle.tSetting.TGA.iColorDepth; }, 0},
        {8, 2, [] { return int(gSaveSingle.tSetting.Tiff.iColorDepth); }, 2},
        {11, 5, [] { return gSaveSingle.tSetting.PDF.iColorDepth; }, 5},
        {17, 1, [] { return gSaveSingle.tSetting.SGI.iColorDepth; }, 1},
        {14, -1, [] { return gSaveSingle.tSetting.PNM.iColorDepth; }, 6},
        {15, -1, [] { return gSaveSingle.tSetting.PNM.iColorDepth; }, 2},
        {16, -1, [] { return gSaveSingle.tSetting.PNM.iColorDepth; }, 0},
        {3, -1, [] { return gSaveSingle.tSetting.JPG.iColorDepth; }, 2},
    };
    for (const Case& c : cases) {
        // TGA and PNM start from values that their rows do not expect, so a Save that wrote
        // nothing would show. Formats 14, 15 and 16 share PNM.iColorDepth and must give 6, 2 and 0
        // with no depth picked.
        gSaveSingle.tSetting.TGA.iColorDepth = 2;
        gSaveSingle.tSetting.PNM.iColorDepth = 9;
        auto dialog = open();
        // The format has to come first: changing it sends the depth list back to its first row,
        // which would lose a position picked earlier.
        dialog->cboFormat->setCurrentIndex(c.format);
        if (c.depthPosition >= 0)
            dialog->cboColorFormat->setCurrentIndex(c.depthPosition);
        dialog->cmdStarConversion->click();
        EXPECT_EQ(c.stored(), c.expected) << c.format;
        EXPECT_EQ(gSaveSingle.iFileFormat, c.format);
        EXPECT_TRUE(gSaveSingle.save);
    }
}

TEST_F(BatchOutputDialog, SwitchingFormatsStartsTheDepthListAgain) {
    gSaveSingle.iFileFormat = 8;
    auto dialog = open();
    // Row 5 is gone after the trip to format 11 and back, as a picked depth is not remembered per
    // format.
    dialog->cboColorFormat->setCurrentIndex(5);
    dialog->cboFormat->setCurrentIndex(11);
    dialog->cboFormat->setCurrentIndex(8);
    EXPECT_EQ(dialog->cboColorFormat->currentIndex(), 0);
}

TEST_F(BatchOutputDialog, TheNamingSchemeEnablesItsControlsAndIsStoredAtOnce) {
    struct Case {
        int scheme;
        bool hybrid;
        bool generic;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        gSaveSingle.OptionNaming = std::int16_t(c.scheme);
        auto dialog = open();
        EXPECT_TRUE(dialog->OptName[c.scheme]->isChecked());
        for (QWidget* w : {static_cast<QWidget*>(dialog->cboRenamePrefix),
                           static_cast<QWidget*>(dialog->cboSeparator1),
                           static_cast<QWidget*>(dialog->cboSeparator2),
                           static_cast<QWidget*>(dialog->cboRenameSuffix)})
            EXPECT_EQ(w->isEnabled(), c.hybrid) << c.scheme;
        EXPECT_EQ(dialog->txtRenameGeneric->isEnabled(), c.generic) << c.scheme;
        EXPECT_EQ(dialog->cboRenameGeneric->isEnabled(), c.generic) << c.scheme;
        // The next scheme is clicked, 0 to 1, 1 to 2 and 2 to 0, so the click always changes the
        // selection. Neither this nor the folder choice below needs Save to reach gSaveSingle.
        dialog->OptName[(c.scheme + 1) % 3]->click();
        dialog->optDestinationFolder[1]->click();
        EXPECT_EQ(gSaveSingle.OptionNaming, (c.scheme + 1) % 3);
        EXPECT_EQ(gSaveSingle.OptionDestinationFolder, 1);
        EXPECT_TRUE(dialog->cmdBrowseFolder->isEnabled());
    }
}

// The last number is the counter plus the basket count minus one, and it must fit a signed 32-bit
// integer: 2147483646 with two images ends at 2147483647 and passes, while 2147483647 would need
// one more. Blanks around the text are trimmed, so a text of blanks counts as empty, and a token
// must match in upper and lower case.
TEST_F(BatchOutputDialog, TheCounterMustBeATokenOrAWholeNumberThatFits) {
    struct Case {
        QString counter;
        int basket;
        QString message;  // "" when Save goes through
        QString stored;
    } cases[] = {
        {"", 3, "The count variable cannot be empty!", ""},
        {"   ", 3, "The count variable cannot be empty!", ""},
        {"abc", 3, "Count should be numeric!", ""},
        {"1.5", 3, "Count should be numeric!", ""},
        {" [Starting 1001] ", 3, "", "[Starting 1001]"},
        {"[starting 1]", 3, "Count should be numeric!", ""},
        {"7", 3, "", "7"},
        {"2147483646", 2, "", "2147483646"},
        {"2147483647", 2, "The count is too large for the number of images in the basket!", ""},
    };
    for (const Case& c : cases) {
        gSaveSingle.OptionNaming = 0;  // checked whatever the scheme
        gSaveSingle.DestinationFolderPath = "/old";
        // The record and the message list outlive a pass, so both are put back here; otherwise an
        // earlier success or message could be taken for this row's.
        gSaveSingle.save = false;
        messages_.clear();
        auto dialog = open(c.basket);
        dialog->cboRenameGeneric->setEditText(c.counter);
        dialog->chkOverwrite->setChecked(false);
        dialog->txtDestinationFolder->setText("/new");
        dialog->cmdStarConversion->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages_.empty()) << c.counter.toStdString();
            EXPECT_TRUE(gSaveSingle.save);
            EXPECT_EQ(gSaveSingle.GenericIdentityToken, c.stored);
            EXPECT_EQ(gSaveSingle.DestinationFolderPath, "/new/");
        } else {
            ASSERT_EQ(messages_.size(), 1u) << c.counter.toStdString();
            EXPECT_EQ(messages_[0], c.message);
            // Stopped: the dialog stays, the batch does not run, the folder is not stored; the
            // window's close box leaves it like "E&xit".
            EXPECT_FALSE(gSaveSingle.save);
            EXPECT_EQ(gSaveSingle.Overwrite, 0);
            EXPECT_EQ(gSaveSingle.DestinationFolderPath, "/old");
            EXPECT_EQ(dialog->result(), 0);
            dialog->close();
            EXPECT_FALSE(gSaveSingle.save);
        }
    }
}

TEST_F(BatchOutputDialog, ExitAndCloseStoreNothingButTheFlag) {
    for (bool closeBox : {false, true}) {
        // Starts as true, so the false below proves that leaving clears the flag. The other two
        // values differ from what the controls are set to, which shows that neither control was
        // stored.
        gSaveSingle.save = true;
        gSaveSingle.Overwrite = 1;
        gSaveSingle.iFileFormat = 2;
        auto dialog = open();
        dialog->chkOverwrite->setChecked(false);
        dialog->cboFormat->setCurrentIndex(0);
        if (closeBox)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->cmdCancel->click();
        EXPECT_FALSE(gSaveSingle.save);
        EXPECT_EQ(gSaveSingle.Overwrite, 1);
        EXPECT_EQ(gSaveSingle.iFileFormat, 2);
    }
}

TEST_F(BatchOutputDialog, IconSizesAreClampedWhenLeftAndWhenStored) {
    gSaveSingle.tSetting.Ico.iSize = 0;
    auto dialog = open();
    struct Case {
        QString typed;
        QString shown;
    } cases[] = {{"300", "255"}, {"5", "10"}, {"64", "64"}};
    // Typing leaves the text alone; moving the focus away clamps it to 10..255, so 300 becomes 255
    // and 5 becomes 10, and passes the number on to txtICOWidthD. The record keeps its 255 through
    // all three passes because storing waits for Save.
    for (const Case& c : cases) {
        test::focusIn(dialog->txtICOWidth);
        test::typeInto(dialog->txtICOWidth, c.typed);
        EXPECT_EQ(gSaveSingle.tSetting.Ico.iCustomWidth, 255) << "not before Save";
        test::leave(dialog->txtICOWidth);
        EXPECT_EQ(dialog->txtICOWidth->text(), c.shown);
        EXPECT_EQ(dialog->txtICOWidthD->value(), c.shown.toInt());
    }
    dialog->txtICOHeight->selectAll();
    QTest::keyClick(dialog->txtICOHeight, Qt::Key_Backspace);
    EXPECT_EQ(dialog->txtICOHeight->text(), "255");
    EXPECT_EQ(dialog->txtICOHeight->selectedText(), "255");

    // Enter while a field still holds what was typed: Save stores it within 10..255.
    dialog->show();
    test::typeInto(dialog->txtICOHeight, "4000");
    // Quality takes another route than the icon fields: Save reads the slider, which follows the
    // text when the field is left. The typed 7 has not reached it, so 80 is stored.
    test::typeInto(dialog->txtJPGQuality, "7");
    QTest::keyClick(dialog->txtICOHeight, Qt::Key_Return);
    EXPECT_TRUE(gSaveSingle.save);
    EXPECT_EQ(gSaveSingle.tSetting.Ico.iCustomWidth, 64);
    EXPECT_EQ(gSaveSingle.tSetting.Ico.iCustomHeight, 255);
    EXPECT_EQ(gSaveSingle.tSetting.JPG.iJPGQuality, 80);  // the slider's value, not the text
}

TEST_F(BatchOutputDialog, ChoosingAFixedIconSizeThenCustomShowsThatSize) {
    auto dialog = open();
    // Row 5 is a fixed size of 32. Picking it writes the custom width at once, unlike a typed
    // size, so switching to row 0 finds 32 to show, while iSize keeps 3 until Save.
    dialog->cboICOSize->setCurrentIndex(5);
    EXPECT_TRUE(dialog->picICOCustom->isHidden());
    EXPECT_EQ(gSaveSingle.tSetting.Ico.iCustomWidth, 32);
    dialog->cboICOSize->setCurrentIndex(0);
    EXPECT_FALSE(dialog->picICOCustom->isHidden());
    EXPECT_EQ(dialog->txtICOWidth->text(), "32");
    EXPECT_EQ(dialog->txtICOHeight->text(), "32");
    EXPECT_EQ(gSaveSingle.tSetting.Ico.iSize, 3) << "the size itself waits for Save";
}

TEST_F(BatchOutputDialog, JpegQualityFieldRefillsAndClamps) {
    gSaveSingle.tSetting.JPG.iJPGQuality = 85;
    auto dialog = open();
    dialog->txtJPGQuality->selectAll();
    QTest::keyClick(dialog->txtJPGQuality, Qt::Key_Backspace);
    EXPECT_EQ(dialog->txtJPGQuality->text(), "85");
    test::typeInto(dialog->txtJPGQuality, "0");
    test::leave(dialog->txtJPGQuality);
    EXPECT_EQ(dialog->txtJPGQuality->text(), "1");
    EXPECT_EQ(dialog->sldJPGQuality->value(), 1);
    EXPECT_EQ(gSaveSingle.tSetting.JPG.iJPGQuality, 85) << "stored at Save only";
    dialog->cmdStarConversion->click();
    EXPECT_EQ(gSaveSingle.tSetting.JPG.iJPGQuality, 1);
}

TEST_F(BatchOutputDialog, NamingTextsNeverCarrySlashesOrControlCharacters) {
    auto dialog = open();
    // The hybrid boxes are enabled only under their own scheme, so it is selected before typing
    // here, and the generic scheme before typing into the counter box below.
    dialog->OptName[1]->click();
    QTest::keyClicks(dialog->cboRenamePrefix->lineEdit(), "a/b\\c:d*e");
    EXPECT_EQ(dialog->cboRenamePrefix->currentText(), "abcde");
    dialog->OptName[2]->click();
    // The counter box drops the letters and keeps 1 and 2. The check looks only at the end because
    // the box may already hold text before the keys arrive.
    QTest::keyClicks(dialog->cboRenameGeneric->lineEdit(), "x1y2");
    EXPECT_TRUE(dialog->cboRenameGeneric->currentText().endsWith("12"));
    // What paste brings past the key filter is cleaned when stored.
    dialog->cboRenamePrefix->setEditText("../up/");
    dialog->cboRenameSuffix->setEditText("tab\there");
    dialog->cboSeparator1->setEditText("\\");
    dialog->txtRenameGeneric->setText("Trip/2024\n");
    // Save checks the counter under any scheme, so it must be valid here or Save would stop with a
    // message.
    dialog->cboRenameGeneric->setEditText("[Starting 1]");
    dialog->cmdStarConversion->click();
    // The slashes go but the dots stay, so "../up/" becomes "..up". The prefix is stored although
    // the generic scheme is the one selected at this point.
    EXPECT_EQ(gSaveSingle.Prefix, "..up");
    EXPECT_EQ(gSaveSingle.Suffix, "tabhere");
    EXPECT_EQ(gSaveSingle.Separator1, "");
    EXPECT_EQ(gSaveSingle.GenericName, "Trip2024");
}

TEST_F(BatchOutputDialog, TheStoredSectionIsWhatTheNextStartReads) {
    gSaveSingle.iFileFormat = 1;
    auto dialog = open();
    dialog->cboColorFormat->setCurrentIndex(4);
    dialog->optGIFCompression[1]->click();
    dialog->chkGIFTransparent->click();
    // Format 1 is selected, yet Save also stores the options of other formats, so the JPEG, PNM,
    // JPEG 2000, TIFF and icon choices have to survive the round trip too.
    dialog->optJPGEncoding[1]->click();
    dialog->optPNMFormat[1]->click();
    dialog->optJPG2000Compression[0]->click();
    dialog->sldJPEG2000Compression->setValue(12);
    dialog->cboTIFFCompression->setCurrentIndex(6);
    dialog->cboICOColorDepth->setCurrentIndex(2);
    dialog->OptName[1]->click();
    dialog->cboRenamePrefix->setCurrentIndex(4);
    dialog->cboSeparator2->setCurrentIndex(8);
    dialog->cboRenameSuffix->setEditText("final");
    dialog->chkImportIPTC->click();  // its row is hidden for GIF: stored as it stands
    dialog->txtImportIPTC->setText("/data/credits.ffo");
    dialog->chkProcessEditingList->setChecked(false);
    dialog->cmdStarConversion->click();
    ASSERT_TRUE(gSaveSingle.save);

    // A copy, taken before the records are reset, because read below is a reference to gSaveSingle
    // itself.
    const tSaveSingle stored = gSaveSingle;
    modINI::subSaveAllSettings();
    // Without this reset the checks could pass on values still in memory; after it they have to
    // come from what subSaveAllSettings wrote.
    test::resetSettingsRecords();
    modINI::subLoadAllSettings();
    const tSaveSingle& read = gSaveSingle;
    EXPECT_EQ(read.iFileFormat, 1);
    EXPECT_EQ(read.tSetting.GIFF.iColorDepth, 5);
    EXPECT_EQ(read.tSetting.GIFF.bCompression, 1);
    EXPECT_EQ(read.tSetting.GIFF.blnTransparent, 1);
    EXPECT_EQ(read.tSetting.GIFF.lngTransparentColor, stored.tSetting.GIFF.lngTransparentColor);
    EXPECT_EQ(read.tSetting.JPG.bEncoding, 1);
    EXPECT_EQ(read.tSetting.PNM.bType, 1);
    EXPECT_EQ(read.tSetting.JPG2000.bCompression, 0);
    EXPECT_EQ(read.tSetting.JPG2000.iJPG2000Quality, 12);
    EXPECT_EQ(read.tSetting.Tiff.iCompression, 6);
    EXPECT_EQ(read.tSetting.Ico.iColorDepth, 2);
    EXPECT_EQ(read.OptionNaming, 1);
    EXPECT_EQ(read.Prefix, "[Date Today]");
    EXPECT_EQ(read.Separator2, "[WhiteSpace]");
    EXPECT_EQ(read.Suffix, "final");
    EXPECT_EQ(read.ImportIPTC, 1);
    EXPECT_EQ(read.IPTCFile, "/data/credits.ffo");
    EXPECT_EQ(read.ProcessEditingList, 0);
    EXPECT_EQ(read.DestinationFolderPath, stored.DestinationFolderPath);
    EXPECT_TRUE(read.DestinationFolderPath.endsWith('/'));
}

TEST_F(BatchOutputDialog, BrowseButtonsFillTheirTextsAndCancelKeepsThem) {
    test::ScratchDir dir;
    QDir(dir.path()).mkpath("Out");
    test::writeAll(dir.file("caption.ffo"), "x");
    gSaveSingle.OptionDestinationFolder = 1;
    gSaveSingle.DestinationFolderPath = dir.path() + "/";
    gSaveSingle.ImportIPTC = 1;
    auto dialog = open();
    EXPECT_FALSE(dialog->txtImportIPTC->isHidden());
    EXPECT_TRUE(dialog->txtImportEXIF->isHidden());

    // The handler is set before the click because the click does not return until the modal picker
    // is closed. The same order holds for the pickers below.
    whenModal<QFileDialog>([](QFileDialog& picker) { picker.reject(); });
    dialog->cmdBrowseFolder->click();
    EXPECT_EQ(dialog->txtDestinationFolder->text(), dir.path() + "/");
    whenModal<QFileDialog>([&dir](QFileDialog& picker) {
        picker.selectFile(dir.file("Out"));
        test::pressOk(picker);
    });
    dialog->cmdBrowseFolder->click();
    EXPECT_EQ(dialog->txtDestinationFolder->text(), dir.file("Out"));

    QString title, type;
    whenModal<QFileDialog>([&](QFileDialog& files) {
        title = files.windowTitle();
        type = FileDialogSupport::fncFileTypeBox(files)->currentText();
        files.setDirectory(dir.path());
        FileDialogSupport::fncFileNameBox(files)->setText("caption.ffo");
        test::pressOk(files);
    });
    dialog->cmdImportIPTC->click();
    EXPECT_EQ(title, "Open IPTC .ffo file");
    EXPECT_EQ(type, "IPTC file (*.ffo)");
    EXPECT_EQ(dialog->txtImportIPTC->text(), dir.file("caption.ffo"));

    dialog->cmdStarConversion->click();
    EXPECT_EQ(gSaveSingle.DestinationFolderPath, dir.file("Out") + "/");
    EXPECT_EQ(gSaveSingle.IPTCFile, dir.file("caption.ffo"));
}

TEST_F(BatchOutputDialog, TransparentColourButtonsFollowTheirBoxAndTheColourDialog) {
    auto dialog = open();
    EXPECT_TRUE(dialog->cmdPNGtransprentColor->isHidden());
    dialog->chkPNGTransparent->click();
    EXPECT_FALSE(dialog->cmdPNGtransprentColor->isHidden());
    whenModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(QColor(10, 20, 30));
        colours.accept();
    });
    dialog->cmdPNGtransprentColor->click();
    EXPECT_EQ(gSaveSingle.tSetting.PNG.lngTransparentColor, std::int32_t(0x8000000E))
        << "stored at Save only";
    dialog->cmdStarConversion->click();
    // The stored colour has red in its lowest byte: 10, 20 and 30 are 0x0A, 0x14 and 0x1E, which
    // give 0x1E140A.
    EXPECT_EQ(gSaveSingle.tSetting.PNG.lngTransparentColor, 0x1E140A);
    EXPECT_EQ(gSaveSingle.tSetting.PNG.bTransparent, 1);
}

TEST_F(BatchOutputDialog, TheBatchDriverWritesWhatSaveStored) {
    modFSO::subSetupFS();
    test::ScopedOutputServices services;
    test::ScratchDir in;
    test::ScratchDir out;
    ui::ListView pages;
    for (int i = 1; i <= 3; ++i) {
        const QString path = in.file(QStringLiteral("img%1.jpg").arg(i));
        test::makePhoto(64, 48, i).save(path, "JPG");
        pages.listItems().Add(0, {}, QFileInfo(path).completeBaseName())->setTag(path);
    }

    auto dialog = open(pages.listItems().Count());
    dialog->cboFormat->setCurrentIndex(0);       // "Bitmap BMP"
    dialog->cboColorFormat->setCurrentIndex(2);  // "256 Grayscale"
    dialog->OptName[2]->click();
    dialog->txtRenameGeneric->setText("Trip");
    dialog->cboRenameGeneric->setEditText(" 1001 ");
    dialog->optDestinationFolder[1]->click();
    dialog->txtDestinationFolder->setText(out.path());
    dialog->chkOverwrite->setChecked(true);
    dialog->chkProcessEditingList->setChecked(false);
    dialog->cmdStarConversion->click();
    ASSERT_TRUE(gSaveSingle.save);

    ui::ListView tasks;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    test::EngineBatchBox box;
    // The driver is given the pages and some controls but not the dialog; format, depth, names and
    // folder come from gSaveSingle. The counter, trimmed to 1001, then runs to 1003 over three
    // pages.
    EXPECT_TRUE(modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture));
    EXPECT_TRUE(messages_.empty());
    const QStringList written = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written, QStringList({"Trip1001.bmp", "Trip1002.bmp", "Trip1003.bmp"}));
    const QImage first(out.file(written[0]));
    EXPECT_EQ(first.size(), QSize(64, 48));
    // Eight bits and grey pixels show that row 2, "256 Grayscale", reached the file.
    EXPECT_EQ(first.depth(), 8);
    EXPECT_TRUE(first.allGray());
}
