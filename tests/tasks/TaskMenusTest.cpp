// The task menus: the task each item chooses, edit mode first, and the question that settles a
// pending preview before the switch.
#include "tests/tasks/TaskEditingFixture.h"

#include "mainwindow/frmDummy.h"
#include "tasks/TaskMenus.h"

#include <QAction>
#include <QMenu>

namespace pixmoor::test {
namespace {

// Each test gets its own main window from the inherited SetUp, with no image loaded. A test that
// needs edit mode has to call loadImage before it chooses a menu item, because choosing one
// without an image leaves edit mode off.
class TaskMenusTest : public TaskEditingTest {};

TEST_F(TaskMenusTest, EveryItemChoosesItsTask) {
    struct Case {
        const char* array;
        std::vector<std::pair<int, std::int32_t>> items;  // index, task id
    };
    // The id cannot be worked out from the index: in mnuAdjust index 14 gives 13, and
    // mnuEnhancement runs 64, 63, 60, 61, 62. Indexes left out of a list, such as 5 and 6 in
    // mnuAdjust, are not checked.
    const Case cases[] = {
        {"mnuAdjust",
         {{0, 1},
          {1, 2},
          {2, 3},
          {3, 4},
          {4, 5},
          {7, 7},
          {8, 8},
          {9, 9},
          {10, 10},
          {11, 11},
          {12, 12},
          {14, 13},
          {15, 14},
          {16, 15},
          {17, 16},
          {18, 17},
          {20, 80}}},
        {"mnuBlur", {{0, 20}, {1, 21}, {2, 22}, {3, 23}, {4, 24}, {5, 25}, {6, 26}, {7, 27}}},
        {"mnuTones", {{0, 28}, {1, 29}, {2, 30}, {3, 31}}},
        {"mnuWaves", {{0, 32}, {1, 33}, {2, 34}, {3, 35}}},
        {"mnuBorders", {{0, 37}, {1, 38}, {2, 40}}},
        {"mnuMetallic", {{0, 44}, {1, 45}, {2, 46}}},
        {"mnuDistortions", {{1, 47},  {2, 48},  {3, 49},  {4, 50},  {5, 51},  {6, 52},  {7, 53},
                            {8, 54},  {9, 55},  {10, 56}, {11, 57}, {12, 58}, {13, 59}, {15, 65},
                            {16, 66}, {17, 67}, {18, 68}, {19, 69}, {20, 70}, {21, 71}, {22, 72},
                            {23, 73}, {24, 74}, {25, 75}, {26, 76}, {27, 77}, {28, 78}}},
        {"mnuEnhancement", {{0, 64}, {1, 63}, {2, 60}, {3, 61}, {4, 62}}},
    };
    for (const Case& c : cases)
        for (const auto& [index, id] : c.items) {
            // The lookup goes by caption, so the text is read from the real menu item instead of
            // being repeated in the table. A renamed item that the lookup does not know then shows
            // up as a failure.
            QAction* item = w->Dummy->item(QString::fromLatin1(c.array), index);
            ASSERT_NE(item, nullptr) << c.array << index;
            // The last argument is the id returned when the caption is not found. No row expects
            // -7, so a failed lookup cannot pass as a match.
            EXPECT_EQ(TaskMenus::fncTaskForCaption(QString::fromLatin1(c.array), item->text(), -7),
                      id)
                << c.array << " " << index;
        }
    // Separators and unknown captions keep the id; the Metallic items are also found trimmed.
    EXPECT_EQ(TaskMenus::fncTaskForCaption("mnuAdjust", "-", 17), 17);
    EXPECT_EQ(TaskMenus::fncTaskForCaption("mnuAdjust", "Levels", 9), 9);
    EXPECT_EQ(TaskMenus::fncTaskForCaption("mnuMetallic", " Gold ", 0), 45);
    // Blur captions are matched without trimming, so the leading space makes this lookup miss and
    // the passed 0 comes back.
    EXPECT_EQ(TaskMenus::fncTaskForCaption("mnuBlur", " Smart", 0), 0);
    // The Metallic parent menu stays hidden although its captions still resolve to tasks.
    EXPECT_FALSE(w->Dummy->menu("mnuMetallicParent")->menuAction()->isVisible());
}

TEST_F(TaskMenusTest, WithoutAnImageThePanelLoadsButEditModeIsNotEntered) {
    choose("mnuAdjust", 8);
    EXPECT_EQ(gCurrentTask.functionID, tfBrightness);
    EXPECT_EQ(gCurrentTask.tag, QStringLiteral("brightness"));
    // The task and its panel are set even so; only the switch to edit mode depends on an image.
    EXPECT_EQ(frmMainBaskets().glngEditMode, 0);
    EXPECT_FALSE(w->picBrightness->isHidden());
    EXPECT_EQ(w->eb->group(1).sCaption, QStringLiteral("Brightness"));
}

TEST_F(TaskMenusTest, AMenuEntersEditModeAndTheCaptionStaysWithThePanelForNoTask) {
    loadImage(640, 480);
    choose("mnuAdjust", 4);
    EXPECT_EQ(frmMainBaskets().glngEditMode, 1);
    EXPECT_EQ(gCurrentTask.functionID, tfRotate);
    EXPECT_EQ(gCurrentTask.tag, QStringLiteral("rotate"));
    EXPECT_EQ(w->eb->group(1).sCaption, QStringLiteral("Rotate"));
    // The menu has already entered edit mode, so the first click leaves it and the second enters
    // it again, now with no task chosen.
    w->CmdPreviewEdit_Click();
    w->CmdPreviewEdit_Click();
    EXPECT_EQ(gCurrentTask.functionID, 0);
    EXPECT_EQ(w->eb->group(1).sCaption, QStringLiteral("Rotate"));
}

// The settle question concerns the previewed task under its own id; Confirm and Reset are
// reached through the editor's slots.
TEST_F(TaskMenusTest, APendingPreviewIsSettledUnderItsOwnTask) {
    loadImage(640, 480);
    // Each entry pairs the slot reached with the task id current at that moment, which shows
    // whether the switch had already replaced the previewed task.
    std::vector<std::pair<char, std::int32_t>> calls;
    ed->window().cmdOK_Click = [&] {
        calls.push_back({'C', gCurrentTask.functionID});
        // The previewed task keeps its list name and the parameters Preview wrote.
        EXPECT_EQ(gCurrentTask.tag, QStringLiteral("blur"));
        EXPECT_EQ(gCurrentTask.p[0], QStringLiteral("7"));
        frmMainBaskets().blnPreviewed = false;
    };
    // Unlike the Confirm stub, this one leaves blnPreviewed set. The No row still expects it
    // false, so the switch has to clear it outside this slot.
    ed->window().cmdReset_Click = [&] { calls.push_back({'R', gCurrentTask.functionID}); };
    const struct {
        int answer;
        std::vector<std::pair<char, std::int32_t>> calls;
        std::int32_t current;
        bool stillPreviewed;
    } cases[] = {
        {vb::vbYes, {{'C', tfBlur}}, tfBrightness, false},
        {vb::vbNo, {{'R', tfBlur}}, tfBrightness, false},
        {vb::vbCancel, {}, tfBlur, true},
    };
    for (const auto& c : cases) {
        choose("mnuAdjust", 10);
        ASSERT_EQ(gCurrentTask.functionID, tfBlur);
        // The flag is set by hand in place of a real preview. It must come after Blur is chosen,
        // or that choice would raise the question itself.
        frmMainBaskets().blnPreviewed = true;
        gCurrentTask.p[0] = QStringLiteral("7");
        calls.clear();
        questions_.clear();
        answer_ = c.answer;
        choose("mnuAdjust", 8);
        // Stops the test here if no question was asked, since the next check indexes the list.
        ASSERT_EQ(questions_.size(), 1);
        EXPECT_EQ(questions_[0], QStringLiteral("The image has been modified!\r\nDo you want to "
                                                "confirm the changes made to the image?"));
        EXPECT_EQ(calls, c.calls) << c.answer;
        EXPECT_EQ(gCurrentTask.functionID, c.current) << c.answer;
        EXPECT_EQ(w->picBlur->isHidden(), c.current != tfBlur) << c.answer;
        EXPECT_EQ(frmMainBaskets().blnPreviewed, c.stillPreviewed) << c.answer;
        // The Cancel row leaves the preview pending. Clearing it keeps the next choice silent,
        // which the check after the loop relies on.
        frmMainBaskets().blnPreviewed = false;
    }
    questions_.clear();
    choose("mnuAdjust", 9);
    EXPECT_TRUE(questions_.isEmpty());
}

}  // namespace
}  // namespace pixmoor::test
