// Edit mode, the task pane's structure, task-row clicks and going back to the original image.
#include "tests/tasks/TaskEditingFixture.h"

#include "controls/splitter/Splitter.h"
#include "controls/taskpane/zuZudozodiDid.h"

#include "platform/ui/ImageList.h"

#include <QLabel>
#include <QLineEdit>

namespace pixmoor::test {
namespace {

// Drives the main window by calling its button and list handlers directly, then reads back the
// splitters, captions, task lists and image box. One handler toggles edit mode, so a first
// CmdPreviewEdit_Click enters it and a second leaves it, provided an image is loaded. Entering
// fills a confirmed snapshot in frmMainBaskets() and leaving empties it. The picture on view
// results from replaying task rows, and its width tells the tests how far that replay went.
class EditModeTest : public TaskEditingTest {};

TEST_F(EditModeTest, PaneHoldsTheSpecialGroupThenTheDialogAndBasketGroups) {
    const auto& special = w->eb->specialGroup();
    EXPECT_EQ(special.sCaption, QStringLiteral("Generate Document"));
    // Key, caption, icon key of the image list ("" for the separators).
    const std::array<const char*, 3> items[] = {
        {"save_image", "Save as image document", "save_image"},
        {"save_advanced", "Save with interactive preview", "save_advanced"},
        {"save_greeting", "Save as greeting image", "save_greeting"},
        {"save_screensaver", "Save As screensaver", "save_screensaver"},
        {"save_HTMLArt", "Save as HTML art", "save_HTMLArt"},
        {"save_append", "Append to an existing file", "save_append"},
        {"save_EXIF", "Export EXIF Info to file", "save_metadata"},
        {"save_IPTC", "Export IPTC Info to file", "save_metadata"},
        {"print", "Print", "print"},
        {"sep1", "", ""},
        {"wallpaper_center", "Set as Wallpaper - Center", "wallpaper_center"},
        {"wallpaper_stretch", "Set as Wallpaper - Stretch", "wallpaper_stretch"},
        {"wallpaper_tile", "Set as Wallpaper - Tile", "wallpaper_tile"},
        {"sep2", "", ""},
        {"adjustments", "Image Adjustment", "adjustment"},
        {"filters", "Image Filters", "filters"},
        {"add", "Add Enhancement", "enhancement"}};
    // Must stop the test on a mismatch: the loop below runs over the pane's item count and would
    // read past the end of the expected array if the pane held more rows.
    ASSERT_EQ(special.Items.size(), qsizetype(std::size(items)));
    for (int i = 0; i < special.Items.size(); ++i) {
        const auto& [key, caption, icon] = items[i];
        EXPECT_EQ(special.Items[i].sKey, QString::fromLatin1(key)) << i;
        EXPECT_EQ(special.Items[i].sCaption, QString::fromLatin1(caption)) << i;
        // An empty icon key starts with its terminating zero, so a separator expects -1. Other
        // keys are looked up in ilEdit, and two rows may share one picture: save_EXIF and
        // save_IPTC both expect the index of save_metadata.
        const int expectedIcon =
            *icon ? w->ilEdit->listImages().Item(QString::fromLatin1(icon))->Index() : -1;
        EXPECT_EQ(special.Items[i].iIconIndex, expectedIcon) << i;
    }
    // The special group is not part of this count, and the numbered groups start at 1, so a count
    // of 2 makes group(1) and group(2) valid.
    ASSERT_EQ(w->eb->groupCount(), 2);
    EXPECT_EQ(w->eb->group(1).sKey, QStringLiteral("Dialog"));
    EXPECT_EQ(w->eb->group(1).sCaption, QStringLiteral(" Task Options"));
    EXPECT_EQ(w->eb->group(1).pChild, w->picDialog);
    EXPECT_EQ(w->eb->group(2).pChild, w->picEditPreview);
}

TEST_F(EditModeTest, EnteringAndLeavingRewiresThePanesAndKeepsTheSnapshot) {
    loadImage(800, 600);
    w->CmdPreviewEdit_Click();
    // Editing detaches a child from each of the three splitters; a null pointer here means the
    // slot is empty, not that the pane was destroyed.
    EXPECT_EQ(w->splMain->LeftOrTopControl(), nullptr);
    EXPECT_EQ(w->splRight->RightOrBottomControl(), nullptr);
    EXPECT_EQ(w->splView->LeftOrTopControl(), nullptr);
    EXPECT_FALSE(w->picToolbarFilters->isHidden());
    EXPECT_EQ(frmMainBaskets().glngEditMode, 1);
    EXPECT_EQ(w->CmdPreviewEdit->text(), QStringLiteral("     Finish"));
    EXPECT_FALSE(w->cmdPreviewType->isEnabled());
    // FF D8 are the opening bytes of a JPEG stream, so the snapshot is an encoded picture rather
    // than raw pixels.
    EXPECT_TRUE(frmMainBaskets().gvarConfirmedImage.startsWith("\xFF\xD8"));
    EXPECT_EQ(ed->lngEditWidth, 800);
    EXPECT_EQ(ed->lngEditHeight, 600);
    EXPECT_EQ(ed->txtResizeHeight->text(), QStringLiteral("600"));
    // The panel for no task: "Finish" alone is enabled.
    EXPECT_FALSE(w->picNothing->isHidden());
    EXPECT_EQ(ed->lblNothing->text(), TaskEditor::kNoTaskText);
    EXPECT_EQ(ed->cmdOK->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(ed->cmdOK->isEnabled());
    EXPECT_FALSE(ed->cmdApply->isEnabled());
    // The height box already holds 600 at this point, yet the panel does not count as changed:
    // values filled in on entry are not edits.
    EXPECT_FALSE(ed->blnSettingsChanged);
    EXPECT_EQ(w->fncArrangement(), 0);

    w->CmdPreviewEdit_Click();
    // Leaving rebuilds the nesting from the outside in: splMain holds splRight, which holds
    // splView, which holds picView.
    EXPECT_EQ(w->splMain->LeftOrTopControl(), w->splRight);
    EXPECT_EQ(w->splRight->RightOrBottomControl(), w->splView);
    EXPECT_EQ(w->splView->LeftOrTopControl(), w->picView);
    EXPECT_TRUE(w->picToolbarFilters->isHidden());
    EXPECT_EQ(frmMainBaskets().glngEditMode, 0);
    EXPECT_EQ(w->CmdPreviewEdit->text(), QStringLiteral("     Edit"));
    EXPECT_TRUE(w->cmdPreviewType->isEnabled());
    EXPECT_TRUE(frmMainBaskets().gvarConfirmedImage.isEmpty());
}

// Both sides of splView are emptied before entering, so leaving has to remember that state instead
// of putting picView back as it does in the test above.
TEST_F(EditModeTest, LeavingWithTheMetadataPaneHiddenLeavesItsSplitterEmpty) {
    loadImage(320, 240);
    w->splView->setLeftOrTopControl(nullptr);
    w->splView->setRightOrBottomControl(nullptr);
    w->CmdPreviewEdit_Click();
    ASSERT_EQ(frmMainBaskets().glngEditMode, 1);
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(w->splView->LeftOrTopControl(), nullptr);
    EXPECT_EQ(w->splMain->LeftOrTopControl(), w->splRight);
}

TEST_F(EditModeTest, WithoutAnImageTheButtonDoesNothing) {
    const QString caption = w->CmdPreviewEdit->text();
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(w->splMain->LeftOrTopControl(), w->splRight);
    EXPECT_EQ(frmMainBaskets().glngEditMode, 0);
    EXPECT_EQ(w->CmdPreviewEdit->text(), caption);
}

TEST_F(EditModeTest, EnteringInTheOriginalViewAppliesEveryTaskRowAndLeavingRestoresTheOriginal) {
    loadImage(800, 600);
    addTask(tfResize, "Resize", {"True", "400", "300"});
    addTask(tfInvert, "Invert", {});
    addTask(tfResize, "Resize", {"True", "200", "150"});
    // Row 1 is selected as a distraction: a replay ending at the selection would give a width of
    // 400, while running through the last row gives 200.
    frmMainBaskets().lvEditPreview->listItems().Item(1)->setSelected(true);
    w->blnOptimizedView = false;
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(box().ImageWidth(), 200);
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(box().ImageWidth(), 800);
}

// Three widths tell the sources apart: 800 is the original, 400 the picture on view and 200 the
// task's result. Staying at 400 both times shows that neither the replay nor the original replaced
// the picture.
TEST_F(EditModeTest, TheOptimizedViewKeepsTheConfirmedImageWhenLeaving) {
    frmMainBaskets().gvarOriginalImage = jpeg(800, 600);
    box().ReadBinary(2, jpeg(400, 300));
    w->blnOptimizedView = true;
    addTask(tfResize, "Resize", {"True", "200", "150"});
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(box().ImageWidth(), 400);
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(box().ImageWidth(), 400);
}

TEST_F(EditModeTest, ClickingATaskRowShowsTheImageAfterThatTask) {
    loadImage(800, 600);
    addTask(tfResize, "Resize", {"True", "400", "300"});
    addTask(tfResize, "Resize", {"True", "200", "150"});
    w->blnOptimizedView = true;
    w->CmdPreviewEdit_Click();
    // Keeps the bytes from before the clicks, because showing an intermediate result must not turn
    // it into the confirmed image.
    const QByteArray confirmed = frmMainBaskets().gvarConfirmedImage;
    ui::ListView* list = frmMainBaskets().lvEditPreview;
    list->listItems().Item(1)->setSelected(true);
    w->lvEditPreview_ItemClick(list->listItems().Item(1));
    EXPECT_EQ(box().ImageWidth(), 400);
    // Picking a row counts as a change of the panel, even though no control was edited.
    EXPECT_TRUE(ed->blnSettingsChanged);
    list->listItems().Item(2)->setSelected(true);
    w->lvEditPreview_ItemClick(list->listItems().Item(2));
    EXPECT_EQ(box().ImageWidth(), 200);
    EXPECT_EQ(frmMainBaskets().gvarConfirmedImage, confirmed);
    // In browse mode the browse pane's list chooses where the replay ends.
    w->CmdPreviewEdit_Click();
    ui::ListView* browse = frmMainBaskets().lvEdit;
    // The last row picked in the edit pane was 2, which gives 200; a width of 400 therefore comes
    // from this list's row 1.
    browse->listItems().Item(1)->setSelected(true);
    w->lvEdit_ItemClick(browse->listItems().Item(1));
    EXPECT_EQ(box().ImageWidth(), 400);
}

TEST_F(EditModeTest, BackToTheOriginalAsksOnlyWithTasksAndEmptiesAllThreeLists) {
    loadImage(800, 600);
    w->CmdPreviewEdit_Click();
    w->cmdOriginalImage_Click();
    // With empty task lists there is nothing to lose, so the reset goes ahead without asking.
    EXPECT_TRUE(questions_.isEmpty());

    addTask(tfInvert, "Invert", {});
    answer_ = vb::vbNo;
    w->cmdOriginalImage_Click();
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_EQ(questions_[0],
              QStringLiteral("Resetting to original image will erase all editing "
                             "functions from the batch list!\r\n Do you want to continue?"));
    // Answering No leaves the row in place; the same click is repeated below with Yes.
    EXPECT_EQ(frmMainBaskets().lvEditBatch->listItems().Count(), 1);

    answer_ = vb::vbYes;
    w->cmdOriginalImage_Click();
    EXPECT_EQ(frmMainBaskets().lvEditBatch->listItems().Count(), 0);
    EXPECT_EQ(frmMainBaskets().lvEdit->listItems().Count(), 0);
    EXPECT_EQ(frmMainBaskets().lvEditPreview->listItems().Count(), 0);
    EXPECT_FALSE(w->cmdOriginalImage->isEnabled());
}

}  // namespace
}  // namespace pixmoor::test
