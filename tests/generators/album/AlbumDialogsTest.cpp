// The web album dialog, the description dialog and the metadata picker, offscreen.
#include "core/settings/SettingsRecords.h"
#include "core/settings/modSpecialFolders.h"
#include "generators/InsertableMetadataTags.h"
#include "generators/frmAlbumDescription.h"
#include "generators/frmInsertMetadata.h"
#include "platform/ui/CommandButton.h"
#include "tests/batch/dialogs/DialogTestSupport.h"
#include "tests/generators/album/AlbumFixture.h"
#include "tests/support/ModalDriver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

namespace pixmoor {
namespace {

using test::leave;
using test::typeInto;

class AlbumDialog : public test::AlbumTest {
protected:
    // Returns the texts in row order, so that a comparison checks the content and the order of the
    // list together.
    static QStringList entries(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
};

TEST_F(AlbumDialog, NumberFieldsKeepTheirRangesAndTheirScrollBarsFollow) {
    auto dialog = newDialog();
    dialog->show();
    const struct {
        QLineEdit* field;
        QScrollBar* bar;
        const char* typed;
        // Values outside the range end at the nearest limit: 2 to 8 pictures per row, at least 30
        // and at most 300 for the thumbnail width. Zero is a valid border size and is not treated
        // as an empty field.
        const char* left;
    } cases[] = {{dialog->TPicturesPerRow, dialog->TPicturesPerRowD, "9", "8"},
                 {dialog->TPicturesPerRow, dialog->TPicturesPerRowD, "1", "2"},
                 {dialog->TThumbnailWidth, dialog->TThumbnailWidthD, "500", "300"},
                 {dialog->TThumbnailWidth, dialog->TThumbnailWidthD, "12", "30"},
                 {dialog->TBorderSize, dialog->TBorderSizeD, "0", "0"},
                 {dialog->TableBorderSize, dialog->TableBorderSizeD, "7", "7"},
                 {dialog->TthumbnailHeight, dialog->TthumbnailHeightD, "1x", "30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(c.field, c.typed);
        // The range is applied when the field loses the focus, not while typing. Otherwise the 1
        // of a typed 120 would be raised to 30 before the other digits arrive.
        leave(c.field);
        EXPECT_EQ(c.field->text(), c.left);
        EXPECT_EQ(c.bar->value(), QString(c.left).toInt());
    }
    // One digit only in the small fields.
    typeInto(dialog->TBorderSize, "56");
    // No leave is needed here: the second digit is refused as it is typed.
    EXPECT_EQ(dialog->TBorderSize->text(), "5");

    // An emptied field shows its refill text, selected, so that the next key replaces it.
    dialog->TthumbnailHeight->selectAll();
    QTest::keyClick(dialog->TthumbnailHeight, Qt::Key_Backspace);
    EXPECT_EQ(dialog->TthumbnailHeight->text(), "80");
    EXPECT_EQ(dialog->TthumbnailHeight->selectedText(), "80");
    // Because the refill text is selected, the field now holds 1. Without the selection the key
    // would be added to the 80.
    QTest::keyClicks(dialog->TthumbnailHeight, "1");
    EXPECT_EQ(dialog->TthumbnailHeight->text(), "1");
    leave(dialog->TthumbnailHeight);
    // Leaving the field brings the 1 up to the minimum of 30, the same as for a value typed from
    // scratch.
    EXPECT_EQ(dialog->TthumbnailHeight->text(), "30");
}

TEST_F(AlbumDialog, ScrollBarArrowsStepFromTheStoredValue) {
    gAlbum.Thumbnail.iWidth = 150;
    for (const auto& [action, shown] : {std::pair{QAbstractSlider::SliderSingleStepSub, "149"},
                                        std::pair{QAbstractSlider::SliderSingleStepAdd, "151"}}) {
        // A new dialog for each arrow makes both steps start from the stored 150 and not from the
        // result of the step before.
        auto dialog = newDialog();
        EXPECT_EQ(dialog->TThumbnailWidth->text(), "150");
        EXPECT_EQ(dialog->TThumbnailWidthD->value(), 150);
        // The action moves the bar by its own single step, so this checks that the step is 1, that
        // the down arrow lowers the value, and that the field follows the bar.
        dialog->TThumbnailWidthD->triggerAction(action);
        EXPECT_EQ(dialog->TThumbnailWidth->text(), shown);
    }
}

TEST_F(AlbumDialog, LoadsTheStoredSettingsAndBringsStrayValuesIntoRange) {
    // In order, the first four values are brought to a width of 300, a height of 30, 2 pictures
    // per row and a border of 8.
    gAlbum.Thumbnail = {5000, -3, 0, 12, 0x0000FF, 0, 0, 1};
    // Picture number 9 is beyond the five page pictures and becomes 4, the last one.
    gAlbum.page = {1, 9, 0x00010203};
    // Style 7 becomes 2, the last style, and picture -1 becomes 0, the first picture.
    gAlbum.Container = {7, -1, std::int32_t(0x8000000E), 3, 0x00FF00};
    gAlbum.font = {QStringLiteral("Courier"), 7, 0x00ABCDEF};
    gAlbum.General.iJPGQuality = 0;
    gAlbum.General.bJPGProgressive = 1;
    auto dialog = newDialog();
    EXPECT_EQ(dialog->windowTitle(), "Generate web album");
    EXPECT_EQ(dialog->TThumbnailWidth->text(), "300");
    EXPECT_EQ(dialog->TthumbnailHeight->text(), "30");
    EXPECT_EQ(dialog->TPicturesPerRow->text(), "2");
    EXPECT_EQ(dialog->TBorderSize->text(), "8");
    EXPECT_EQ(dialog->TableBorderSize->text(), "3");
    EXPECT_FALSE(dialog->chkResample->isChecked());
    EXPECT_TRUE(dialog->CShowImageResolution->isChecked());
    EXPECT_EQ(dialog->BorderColor->BackColor(), 0x0000FF);
    // This colour has its high bit set and is negative as a 32-bit integer. It has to reach the
    // button unchanged, not be brought into range like the sizes.
    EXPECT_EQ(dialog->cmdContainerBackground->BackColor(), std::int32_t(0x8000000E));
    EXPECT_TRUE(dialog->optPageStyle[1]->isChecked());
    EXPECT_EQ(dialog->mintPageImage, 4);
    EXPECT_EQ(dialog->mstrPageImage, "YELLOW_BG.GIF");
    EXPECT_TRUE(dialog->optContainerBackground[2]->isChecked());
    EXPECT_EQ(dialog->mstrCellImage, "BLUE_CELL.GIF");
    EXPECT_EQ(dialog->cboFonts->currentText(), "Courier");
    // The stored size 7 ends at the entry 5.
    EXPECT_EQ(dialog->cboFontSize->currentText(), "5");
    // A stored quality of 0 is raised to 1, and the label must show the corrected value, not the
    // stored one.
    EXPECT_EQ(dialog->sldQuality->value(), 1);
    EXPECT_EQ(dialog->lblJPGQuality->text(), "1");
    EXPECT_TRUE(dialog->chkJPGProgressive->isChecked());
    EXPECT_EQ(dialog->txtFolder->text(), out_.path());
    EXPECT_TRUE(dialog->lstMetadata->count() == 0);
}

TEST_F(AlbumDialog, OptionGroupsShowTheirPanelsAndKeepThePictureNames) {
    auto dialog = newDialog();
    // isVisible is false for the children of a hidden window, so the panel checks below need the
    // dialog on screen.
    dialog->show();
    const struct {
        int style;
        bool picture;
        // The middle style needs neither a picture nor a colour, so both panels are hidden.
        bool colour;
    } containers[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    for (const auto& c : containers) {
        dialog->optContainerBackground[c.style]->click();
        EXPECT_EQ(dialog->picContainerBackgroundImage->isVisible(), c.picture) << c.style;
        EXPECT_EQ(dialog->picContainerBackgroundColor->isVisible(), c.colour) << c.style;
    }
    dialog->optPageStyle[1]->click();
    EXPECT_TRUE(dialog->picPageColor->isVisible());
    EXPECT_FALSE(dialog->picPageImage->isVisible());
    // Style 0 is chosen after style 1, so the picture panel has to come back after being hidden.
    dialog->optPageStyle[0]->click();
    EXPECT_TRUE(dialog->picPageImage->isVisible());
    const char* cells[] = {"BLUE_CELL.GIF", "RED_CELL.GIF", "GREEN_CELL.GIF", "BLACK_CELL.GIF", "ORANGE_CELL.GIF"};
    const char* pages[] = {"VIOLET_BG.GIF", "RED_BG.GIF", "GREEN_BG.GIF", "GREY_BG.GIF", "YELLOW_BG.GIF"};
    for (int i = 4; i >= 0; --i) {
        dialog->optContainerImage[i]->click();
        dialog->optPageImage[i]->click();
        // The button's index picks the file name at the same place in the array, and the name and
        // the number have to change together.
        EXPECT_EQ(dialog->mstrCellImage, cells[i]);
        EXPECT_EQ(dialog->mstrPageImage, pages[i]);
        EXPECT_EQ(dialog->mintCellImage, i);
    }
}

TEST_F(AlbumDialog, MissingStoredFolderOpensAsThePicturesFolder) {
    // This folder is never created, so the stored path cannot be used when the dialog opens.
    gAlbum.General.strFolderPath = out_.file("gone");
    auto dialog = newDialog();
    const QString pictures = modSpecialFolders::fncGetSpecialFolder(modSpecialFolders::CSIDL_MYPICTURES);
    EXPECT_EQ(dialog->txtFolder->text(), pictures);
    EXPECT_TRUE(dialog->txtFolder->text().endsWith('/'));
}

TEST_F(AlbumDialog, ColourButtonsKeepTheirColourWhenCancelled) {
    auto dialog = newDialog();
    dialog->show();
    const std::int32_t before = dialog->cmdFontColor->BackColor();
    // The handler has to be set up before the click, because the click does not return until the
    // colour dialog has closed.
    test::whenModal<QColorDialog>([](QColorDialog& colours) { colours.reject(); });
    dialog->cmdFontColor->click();
    EXPECT_EQ(dialog->cmdFontColor->BackColor(), before);
    test::whenModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(QColor(1, 2, 3));
        colours.accept();
    });
    dialog->cmdMetadataFontColor->click();
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 is 0x030201, the reverse of the usual
    // RRGGBB order.
    EXPECT_EQ(dialog->cmdMetadataFontColor->BackColor(), 0x030201);
}

TEST_F(AlbumDialog, MetadataBasketCommands) {
    auto dialog = newDialog();
    dialog->show();
    // Save with an empty list shows no dialog; Remove without a selection changes nothing.
    dialog->cmdSave_Click();
    EXPECT_EQ(saveDialogs_, 0);
    dialog->lstMetadata->addItems({"EXIF - Make", "IPTC - City"});
    // Without this a selected row could be removed by the next call, and the check would not show
    // what happens with no selection.
    dialog->lstMetadata->clearSelection();
    dialog->cmdRemove_Click();
    EXPECT_EQ(dialog->lstMetadata->count(), 2);

    // The name is given without an extension, and the file checked below is basket.mbf, so saving
    // adds it.
    answerSaveDialogs({"basket"});
    dialog->cmdSave_Click();
    EXPECT_EQ(saveTitle_, "Save Metadata Basket");
    // One entry per line, in double quotes and ended by a carriage return and a line feed, the
    // last line included.
    EXPECT_EQ(test::readAll(out_.file("basket.mbf")), "\"EXIF - Make\"\r\n\"IPTC - City\"\r\n");

    // Making a row current also selects it, which is what Remove acts on.
    dialog->lstMetadata->setCurrentRow(0);
    dialog->cmdRemove_Click();
    EXPECT_EQ(entries(dialog->lstMetadata), QStringList{"IPTC - City"});
    dialog->cmdNew_Click();
    EXPECT_EQ(dialog->lstMetadata->count(), 0);

    // Opening replaces the whole list.
    dialog->lstMetadata->addItem("IPTC - Headline");
    answerSaveDialogs({"basket.mbf"});
    dialog->cmdOpen_Click();
    EXPECT_EQ(saveTitle_, "Open Metadata basket");
    EXPECT_EQ(entries(dialog->lstMetadata), QStringList({"EXIF - Make", "IPTC - City"}));
    EXPECT_TRUE(prompts_.isEmpty());

    // A name that names no file, and a file with a line too short to hold its quotes: the
    // basket reader refuses them (the second with its report), the list stays and the user is
    // told.
    test::writeAll(out_.file("short.mbf"), "\"EXIF - Model\"\r\nx\r\n\"EXIF - Make\"\r\n");
    for (const char* name : {"nothing.mbf", "short.mbf"}) {
        // Prompts are cleared so that each name is seen to bring exactly one message.
        prompts_.clear();
        answerSaveDialogs({name});
        dialog->cmdOpen_Click();
        EXPECT_EQ(entries(dialog->lstMetadata), QStringList({"EXIF - Make", "IPTC - City"}));
        EXPECT_EQ(prompts_, QStringList{"Error opening metadata basket !\r\nPlease select a valid file."});
    }
    EXPECT_EQ(reports_, QStringList{"modSaveOpenImageList.fncOpenMetadataBasket"});
}

TEST_F(AlbumDialog, ChosenEntriesAreAppendedOnceInPickerOrder) {
    auto dialog = newDialog();
    dialog->show();
    dialog->lstMetadata->addItem("IPTC - City");
    const auto tick = [](QStringList names) {
        // The names are captured by value because the handler runs later, inside the picker's own
        // loop, when the lambda's parameter no longer exists.
        test::whenModal<frmInsertMetadata>([names](frmInsertMetadata& picker) {
            for (int i = 0; i < picker.lstMetadata->count(); ++i)
                if (names.contains(picker.lstMetadata->item(i)->text()))
                    picker.lstMetadata->item(i)->setCheckState(Qt::Checked);
            picker.cmdOK->click();
        });
    };
    // IPTC - City is already in the list and must not be added again. The other two are named here
    // in reverse, yet EXIF - Model has to come first because the picker lists it first.
    tick({"IPTC - City", "IPTC - Keywords", "EXIF - Model"});
    dialog->cmdChooseMetadata_Click();
    tick({"EXIF - Model"});
    dialog->cmdChooseMetadata_Click();
    EXPECT_EQ(entries(dialog->lstMetadata), QStringList({"IPTC - City", "EXIF - Model", "IPTC - Keywords"}));

    test::whenModal<frmInsertMetadata>([](frmInsertMetadata& picker) {
        // An entry is ticked before Cancel, so the unchanged count shows that the ticks are thrown
        // away.
        picker.lstMetadata->item(0)->setCheckState(Qt::Checked);
        picker.cmdCancel->click();
    });
    dialog->cmdChooseMetadata_Click();
    EXPECT_EQ(dialog->lstMetadata->count(), 3);
}

TEST_F(AlbumDialog, CancelStoresNothingAndGenerateStoresThenWritesTheAlbum) {
    addPhoto("a.jpg", "a", 32, 24);
    // A copy of the settings from before, to compare with after the cancelled dialog.
    const tAlbum before = gAlbum;
    {
        auto dialog = newDialog();
        dialog->show();
        dialog->TAlbumTitle->setText("Changed");
        typeInto(dialog->TPicturesPerRow, "3");
        dialog->cmdCancel->click();
        EXPECT_FALSE(dialog->isVisible());
    }
    // The changed title and number lived only in the dialog's fields. Nothing reaches the shared
    // settings before Generate.
    EXPECT_EQ(gAlbum.General.strTitle, before.General.strTitle);
    EXPECT_EQ(gAlbum.Thumbnail.iThumbnailsPerRow, before.Thumbnail.iThumbnailsPerRow);

    auto dialog = newDialog();
    dialog->show();
    dialog->TAlbumTitle->setText("Trip");
    typeInto(dialog->TPicturesPerRow, "3");
    typeInto(dialog->TThumbnailWidth, "120");
    dialog->optPageStyle[1]->click();
    dialog->optContainerBackground[1]->click();
    // Style 1 shows no container picture, but the picture number chosen here is still stored.
    dialog->optContainerImage[3]->click();
    dialog->cboFontSize->setCurrentIndex(4);
    // The font box takes free text, so a font name can be set even where that font is not
    // installed.
    dialog->cboFonts->setEditText("Verdana");
    dialog->sldQuality->setValue(64);
    dialog->chkOpenWhenOver->setChecked(false);
    // The settings are stored and the album is written before this call returns, so the checks
    // below need not wait.
    dialog->cmdGenerate->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(gAlbum.General.strTitle, "Trip");
    EXPECT_EQ(gAlbum.Thumbnail.iThumbnailsPerRow, 3);
    EXPECT_EQ(gAlbum.Thumbnail.iWidth, 120);
    EXPECT_EQ(gAlbum.page.bStyle, 1);
    EXPECT_EQ(gAlbum.Container.iStyle, 1);
    EXPECT_EQ(gAlbum.Container.iImage, 3);
    EXPECT_EQ(gAlbum.font.iSize, 4);
    EXPECT_EQ(gAlbum.font.strFontName, "Verdana");
    EXPECT_EQ(gAlbum.General.iJPGQuality, 64);
    EXPECT_EQ(gAlbum.General.strFolderPath, out_.path());
    // The page name joins the album title and the picture's name with an underscore. The
    // thumbnails go to a folder named after the title.
    EXPECT_TRUE(QFile::exists(albumFile("Trip_a.html")));
    EXPECT_TRUE(QFile::exists(albumFile("MyImages_Trip/a_thumb.jpg")));

    // Every opening starts with an empty metadata list and the values of the last Generate.
    auto again = newDialog();
    EXPECT_EQ(again->TAlbumTitle->text(), "Trip");
    EXPECT_EQ(again->lstMetadata->count(), 0);
}

TEST_F(AlbumDialog, ShownModelessAndGoneAfterCancel) {
    // A QPointer becomes null when its object is destroyed, so the last check can see the deletion
    // without touching freed memory.
    QPointer<frmAlbum> dialog = frmAlbum::subShowAlbum(nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    dialog->cmdCancel->click();
    // The dialog is deleted through a posted event. No event loop runs in this test, so the event
    // has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// ---- Description dialog ----

TEST_F(AlbumDialog, DescriptionDropsQuotesAndAmpersandsAndCancelKeepsTheOldText) {
    addPhoto("a.jpg", "a");
    addPhoto("p.tif", "scan.tif - Page 2");
    // The old text is there so that both outcomes can be seen: Cancel must keep it and Add must
    // replace it.
    setDescription(2, "old");
    lvPages_.setSelectedItem(lvPages_.listItems().Item(2));

    frmAlbumDescription dialog;
    EXPECT_EQ(dialog.windowTitle(), "Add description");
    EXPECT_EQ(dialog.lblFile->text(), "Description of the image - 'scan.tif - Page 2'");
    dialog.show();
    dialog.txtDescription->setFocus();
    // The quotes are dropped while typing, as the field shows before any button is pressed.
    QTest::keyClicks(dialog.txtDescription, "a \"b\"");
    EXPECT_EQ(dialog.txtDescription->toPlainText(), "a b");
    dialog.cmdCancel->click();
    EXPECT_EQ(lvPages_.listItems().Item(2)->SubItems(5), "old");

    const struct {
        const char* pasted;
        const char* stored;
    } cases[] = {{"Sun & \"sea\" < here", "Sun  sea < here"}, {"\"&\"&", ""}, {"", ""}};
    for (const auto& c : cases) {
        frmAlbumDescription add;
        // Setting the text goes past the keyboard, so the filter has to work for pasted text as
        // well.
        add.txtDescription->setPlainText(c.pasted);
        add.cmdAdd->click();
        EXPECT_EQ(lvPages_.listItems().Item(2)->SubItems(5), c.stored) << c.pasted;
    }
}

TEST_F(AlbumDialog, DescriptionOpensOnlyForASelectedRowWithItsText) {
    frmAlbumDescription::subShowDescription(nullptr);  // an empty basket: nothing opens
    addPhoto("a.jpg", "a");
    setDescription(1, "first words");
    lvPages_.setSelectedItem(lvPages_.listItems().Item(1));
    QString shown;
    // The handler is set up after the call with the empty basket, so it can only meet the dialog
    // opened for the selected row. It runs inside that modal call, which is why capturing a local
    // by reference works.
    test::whenModal<frmAlbumDescription>([&shown](frmAlbumDescription& dialog) {
        shown = dialog.txtDescription->toPlainText();
        dialog.txtDescription->setPlainText("new words");
        dialog.cmdAdd->click();
    });
    frmAlbumDescription::subShowDescription(nullptr);
    EXPECT_EQ(shown, "first words");
    // The selected row is updated by the time the call returns.
    EXPECT_EQ(lvPages_.listItems().Item(1)->SubItems(5), "new words");
}

// ---- Metadata picker ----

TEST_F(AlbumDialog, PickerOffersTheEntriesAndSelectAllTicksOrClearsThemAll) {
    frmInsertMetadata picker;
    EXPECT_EQ(picker.windowTitle(), "Insertable metadata tags");
    // Entries 0 to 10 are the 11 EXIF ones and 11 to 64 the 54 IPTC ones. The texts at both ends
    // of each group pin down the order.
    ASSERT_EQ(picker.lstMetadata->count(), 65);
    EXPECT_EQ(picker.lstMetadata->item(0)->text(), "EXIF - Make");
    EXPECT_EQ(picker.lstMetadata->item(10)->text(), "EXIF - Pixel Y Dimension");
    EXPECT_EQ(picker.lstMetadata->item(11)->text(), "IPTC - Caption");
    EXPECT_EQ(picker.lstMetadata->item(26)->text(), "IPTC - Date Created");
    EXPECT_EQ(picker.lstMetadata->item(64)->text(), "IPTC - Custom Field 20");
    EXPECT_TRUE(picker.fncSelectedEntries().isEmpty());

    // One tick is set by hand first, so that Select all is shown to leave it ticked instead of
    // reversing it.
    picker.lstMetadata->item(3)->setCheckState(Qt::Checked);
    picker.chkSelectAll->click();
    // The selection comes back in list order and equals the full table of entries.
    EXPECT_EQ(picker.fncSelectedEntries(), InsertableMetadataTags::fncEntries());
    picker.chkSelectAll->click();
    EXPECT_TRUE(picker.fncSelectedEntries().isEmpty()) << "single ticks are cleared too";
}

TEST_F(AlbumDialog, PickerKeepsItsMinimumSizeAndLaysOutItsListAndButtons) {
    frmInsertMetadata picker;
    picker.show();
    picker.resize(100, 100);
    // A request below the minimum is raised to 200 x 300.
    EXPECT_EQ(picker.size(), QSize(200, 300));
    picker.resize(400, 500);
    const QRect list = picker.lstMetadata->geometry();
    EXPECT_EQ(list.left(), 8);
    // QRect::bottom is the last row inside the rectangle, so one is added to get the first row
    // below the check box.
    EXPECT_EQ(list.top(), picker.chkSelectAll->geometry().bottom() + 1);
    // A margin of 8 on the left and on the right leaves 384 for the list.
    EXPECT_EQ(list.width(), 400 - 16);
    EXPECT_EQ(list.height(), 500 - picker.picOK->height() - 16);
    // QRect::right is the last column inside, which is 399 for a form 400 wide, so the panel
    // reaches the right edge.
    EXPECT_EQ(picker.picOK->geometry().right(), 399);
    // The panel is set 8 pixels lower than flush, so its lower edge lies outside the form. That is
    // why the button itself is checked next.
    EXPECT_EQ(picker.picOK->y(), 500 - picker.picOK->height() + 8);
    EXPECT_LT(picker.cmdOK->mapTo(&picker, QPoint(0, picker.cmdOK->height())).y(), 501)
        << "the buttons stay inside the form";
}

}  // namespace
}  // namespace pixmoor
