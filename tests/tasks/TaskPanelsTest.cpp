// The panel switch and loader: one panel per task with its caption, the effects' slider with
// its range and stored value, the back-colour row, and when the panel counts as changed.
#include "tests/tasks/TaskEditingFixture.h"

#include "core/settings/SettingsRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

#include <set>

namespace pixmoor::test {
namespace {

// Checks what loading a task does to the panels, in edit mode on a 640 x 480 image. The width
// returns as the upper limit of the Canvas Adjustment slider and as the right crop edge.
class TaskPanelsTest : public TaskEditingTest {
protected:
    void SetUp() override {
        TaskEditingTest::SetUp();
        loadImage(640, 480);
        w->CmdPreviewEdit_Click();
    }
    // Loads the panel of a task and leaves the changed flag and the buttons as the loader set
    // them, because tests here check that outcome.
    void open(std::int32_t id) {
        gCurrentTask.functionID = id;
        w->subLoadFilters();
    }
    // Collects the object names of the panels that are not hidden. isHidden is used because
    // isVisible is also false while a parent window is not shown. A new panel has to be added to
    // this list, or the check for a single visible panel will not notice it.
    QStringList visiblePanels() const {
        QStringList names;
        for (QWidget* panel :
             {w->picContrast, w->picBrightness, w->picSharpen, w->picBlur, w->picFlip, w->picResize,
              w->picRotate, w->picCrop, w->picWatermark, w->picText, w->picNothing, w->picCanvas,
              w->picFrame, w->picMask, w->picShadow, w->picFilters, w->picRedEye})
            if (!panel->isHidden())
                names << panel->objectName();
        return names;
    }
};

struct SliderRow {
    std::int32_t id;
    const char* key;  // of "Edit.Filter", without ".iValue"
    int min, max;
};
// Tasks that use the shared effects slider, with the limits each one sets. The letter case of the
// keys does not matter, since setStored compares them without regard to case. Canvas Adjustment is
// checked separately because its upper limit depends on the image.
const SliderRow kSliderRows[] = {
    {7, "SATURATION", -255, 512},
    {11, "Gamma", 0, 255},
    {13, "ColorBalance", -255, 255},
    {14, "HueAdjustment", 0, 350},
    {15, "ReduceColors", 0, 255},
    {16, "ShiftEffect", 0, 255},
    {17, "TonesEffect", 0, 255},
    {22, "BlurHeavy", 0, 10},
    {24, "BlurMotion", 0, 360},
    {25, "BlurFar", 0, 50},
    {26, "BlurRadial", 0, 30},
    {27, "BlurZoom", 0, 200},
    {28, "TonesGray", -255, 255},
    {30, "TonesAmbient", 0, 255},
    {31, "TonesAdjustment", 0, 255},
    {32, "WaveSimple", 0, 20},
    {33, "WaveBlock", 0, 20},
    {34, "WaveCircular", 0, 20},
    {35, "WaveEnhanced", 0, 20},
    {37, "BordersEmboss", -255, 255},
    {38, "BordersNeon", 0, 5},
    {40, "BordersEdges", 0, 5},
    {44, "Metallic", 0, 255},
    {45, "MetallicGold", 0, 255},
    {46, "MetallicIce", 0, 255},
    {47, "Invertion", 0, 255},
    {48, "Monochrome", 0, 255},
    {49, "RandomPoints", 2, 102},
    {53, "TILE", 0, 100},
    {54, "Fragment", 0, 50},
    {55, "Fog", 0, 127},
    {56, "OilPaint", 0, 255},
    {66, "Rock", 0, 6},
    {67, "Noise", -255, 255},
    {69, "FishEye", -255, 255},
    {70, "TWIRL", -100, 100},
    {71, "swirl", -255, 255},
    {77, "Cylindrical", -30, 30},
    {78, "Mosaic", 0, 255},
};

TEST_F(TaskPanelsTest, EveryTaskShowsOnePanelWithItsCaption) {
    // These tasks have nothing to set and share one panel that only shows a text.
    const std::set<std::int32_t> noOptions{20, 21, 23, 29, 50, 52, 57, 58,
                                           65, 68, 72, 73, 74, 75, 76};
    const std::set<std::int32_t> backColour{3, 5, 30, 31, 49};
    // Tasks with a panel of their own. An id found neither here nor in noOptions is expected to
    // use the shared effects panel.
    const std::map<std::int32_t, const char*> ownPanels{
        {1, "picCrop"},     {2, "picResize"},     {3, "picCanvas"},   {4, "picFlip"},
        {5, "picRotate"},   {8, "picBrightness"}, {9, "picContrast"}, {10, "picBlur"},
        {12, "picSharpen"}, {59, "picNothing"},   {60, "picFrame"},   {61, "picMask"},
        {62, "picShadow"},  {63, "picWatermark"}, {64, "picText"},    {80, "picRedEye"}};
    // Only a sample of the captions is checked; a task missing here is opened without a caption
    // check.
    const std::map<std::int32_t, const char*> captions{
        {4, "Flip"},      {11, "Gamma Correction"}, {28, "Gray Tone"}, {40, "Find Edges"},
        {59, "Negative"}, {63, "Watermark/merge"},  {64, "Add Text"},  {80, "Red Eye Correction"}};
    // The frame panel shows the back-colour row when its style is 1. Style 0 keeps it hidden,
    // which is why id 60 is not in backColour.
    setStored("Edit", "Frame.Style", "0");
    for (const TaskCatalogueEntry& task : taskCatalogue()) {
        const std::int32_t id = task.id;
        if (id == tfNone)
            continue;
        open(id);
        const QStringList shown = visiblePanels();
        // Levels shows no panel at all, so the panel, caption and tag checks are skipped for it.
        if (id == tfLevels) {
            EXPECT_TRUE(shown.isEmpty()) << id;
            continue;
        }
        QString expected = QStringLiteral("picFilters");
        if (noOptions.count(id))
            expected = QStringLiteral("picNothing");
        else if (ownPanels.count(id))
            expected = QString::fromLatin1(ownPanels.at(id));
        // Comparing the whole list also proves that the panel of the previous task was hidden.
        EXPECT_EQ(shown, QStringList{expected}) << id;
        if (expected == QLatin1String("picNothing")) {
            EXPECT_EQ(ed->lblNothing->text(), TaskEditor::kNoOptionsText) << id;
        }
        // Checks both directions: the row must show for the listed tasks and must be hidden again
        // for the others.
        EXPECT_EQ(!ed->FrameBackColor->isHidden(), backColour.count(id) == 1) << id;
        if (captions.count(id)) {
            EXPECT_EQ(w->eb->group(1).sCaption, QString::fromLatin1(captions.at(id))) << id;
        }
        EXPECT_EQ(gCurrentTask.tag, modProcessAllTasks::fncTaskName(id).toLower()) << id;
    }
}

TEST_F(TaskPanelsTest, TheEffectsSliderTakesEachTasksRangeAndStoredValue) {
    for (const SliderRow& row : kSliderRows) {
        // One above the minimum is inside every range yet differs from the lower limit. It also
        // shows that the range is set before the value: -254 for SATURATION would be clamped if
        // the slider still had a range starting at 0.
        const int stored = row.min + 1;
        setStored("Edit.Filter", (QByteArray(row.key) + ".iValue").constData(),
                  QString::number(stored));
        open(row.id);
        EXPECT_EQ(ed->sldFilters->minimum(), row.min) << row.key;
        EXPECT_EQ(ed->sldFilters->maximum(), row.max) << row.key;
        EXPECT_EQ(ed->sldFilters->value(), stored) << row.key;
        EXPECT_EQ(ed->lblFilters->text(), QString::number(stored)) << row.key;
        EXPECT_TRUE(ed->blnSettingsChanged) << row.key;
    }
    // Canvas Adjustment runs up to the preview's width and always starts at 0.
    setStored("Edit.Filter", "CanvasAdjustment.iValue", "77");
    // The stored 77 would fit into the range of 0 to 640, so the 0 below shows that it is ignored,
    // not clamped.
    open(tfCanvasAdjustment);
    EXPECT_EQ(ed->sldFilters->maximum(), 640);
    EXPECT_EQ(ed->sldFilters->value(), 0);
    // A value stored outside the range opens clamped into it.
    setStored("Edit.Filter", "RandomPoints.iValue", "500");
    setStored("Edit.Filter", "RandomPoints.iColor", "255");
    open(tfRandomPoints);
    EXPECT_EQ(ed->sldFilters->value(), 102);
    // The task's stored colour goes to the shared back-colour row, not to a control of its own.
    EXPECT_EQ(ed->picCropBackColor->BackColor(), 255);
}

TEST_F(TaskPanelsTest, StoredValuesOutsideTheirControlsOpenClamped) {
    setStored("Edit", "Flip.OptionType", "7");
    open(tfOrientation);
    // The stored 7 matches no flip option and falls back to option 1.
    EXPECT_TRUE(ed->optFlip[1]->isChecked());
    setStored("Edit", "Watermark.Style", "12");
    open(tfWatermark);
    EXPECT_EQ(w->cboMergeStyle->currentIndex(), 3);
    setStored("Edit", "Frame.FrameSize", "800");
    open(tfFrame);
    // The limit of 360 is the one the field also applies when it is left, and the field and its
    // bar both take it.
    EXPECT_EQ(ed->txtFrameSize->text(), QStringLiteral("360"));
    EXPECT_EQ(ed->vsFrameSize->value(), 360);
    // Values out of range are corrected without anything being reported.
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(TaskPanelsTest, PanelsLoadTheirStoredValues) {
    setStored("Edit", "Brightness.Value", "-20");
    setStored("Edit", "Brightness.AllowGreen", "0");
    open(tfBrightness);
    EXPECT_EQ(ed->sldBrightness->value(), -20);
    EXPECT_EQ(ed->lblBrightessValue->text(), QStringLiteral("-20"));
    // The colour channels load separately: switching green off leaves red checked.
    EXPECT_FALSE(ed->chkBrGreen->isChecked());
    EXPECT_TRUE(ed->chkBrRed->isChecked());

    setStored("Edit", "Canvas.Top", "11");
    setStored("Edit", "Canvas.Left", "22");
    open(tfCanvas);
    // Index 0 of the canvas fields holds the top and index 1 the left, so two different numbers
    // are stored to reveal a swap.
    EXPECT_EQ(ed->txtCanvasCustom[0]->text(), QStringLiteral("11"));
    EXPECT_EQ(ed->txtCanvasCustom[1]->text(), QStringLiteral("22"));

    setStored("Edit", "Frame.Style", "1");
    setStored("Edit", "Frame.FrameColor", "65280");
    open(tfFrame);
    // Style 1 frames with a colour, so the colour part replaces the image part and the back-colour
    // row appears with the stored FrameColor.
    EXPECT_FALSE(ed->picFrameColor->isHidden());
    EXPECT_TRUE(ed->picFrameImage->isHidden());
    EXPECT_FALSE(ed->FrameBackColor->isHidden());
    EXPECT_EQ(ed->picCropBackColor->BackColor(), 65280);

    setStored("Edit", "Shadow.ShadowIndex", "3");
    open(tfShadow);
    EXPECT_TRUE(ed->OptShadow[3]->isChecked());
    // The shadow choice also sets the frame style: index 3 gives 11.
    EXPECT_EQ(ed->intFrameStyle, 11);

    setStored("Edit", "Crop.OptionType", "0");
    open(tfCrop);
    EXPECT_FALSE(ed->frameCropMouse->isHidden());
    EXPECT_TRUE(ed->frameCropFixed->isHidden());
    // The right edge starts at the width of the preview image, not at a stored number.
    EXPECT_EQ(ed->txtCropRight->text(), QStringLiteral("640"));
    // In crop mode 0, loading the panel leaves both Apply and OK disabled.
    EXPECT_FALSE(ed->cmdApply->isEnabled());
    EXPECT_FALSE(ed->cmdOK->isEnabled());

    setStored("Edit", "Text.TextPosition", "9");
    open(tfText);
    // Stored position 9 must bring up the same custom parts as choosing index 9 by hand.
    EXPECT_FALSE(ed->picLocation->isHidden());
    EXPECT_FALSE(ed->picTextOrientationCustom->isHidden());
    EXPECT_TRUE(ed->picTextAlignment->isHidden());
}

// The panel counts as changed after a load unless the task would not change the image and
// none of the loader's writes changed a control.
TEST_F(TaskPanelsTest, SettingsChangedAfterALoadFollowsTheRule) {
    // The false rows hold settings that leave the image as it is: 0 degrees, 100 percent, an empty
    // text or a watermark file that does not exist. Blur has no such neutral setting and counts as
    // changed.
    const struct {
        std::int32_t id;
        std::vector<std::array<const char*, 2>> stored;
        bool changedOnReopen;
    } cases[] = {
        {tfRotate, {{"Rotate.Degree", "0"}}, false},
        {tfRotate, {{"Rotate.Degree", "30"}}, true},
        {tfResize, {{"Resize.OptionType", "0"}}, false},
        {tfResize, {{"Resize.OptionType", "1"}, {"Resize.percentage", "100"}}, false},
        {tfResize, {{"Resize.OptionType", "1"}, {"Resize.percentage", "50"}}, true},
        {tfText, {{"Text.Text", ""}}, false},
        {tfText, {{"Text.Text", "Hello"}}, true},
        {tfWatermark, {{"Watermark.lastFile", "/nonexistent/gone.png"}}, false},
        {tfBlur, {}, true},
        {tfRedEye, {}, false},
    };
    // Stored settings carry over from row to row, so a row has to set each value its result
    // depends on.
    for (const auto& c : cases) {
        for (const auto& [key, value] : c.stored)
            setStored("Edit", key, QString::fromUtf8(value));
        // The first load may move controls, and their handlers would then mark the panel changed.
        // The second finds them already in place, so the flag depends only on whether the task
        // would change the image.
        open(c.id);
        open(c.id);
        EXPECT_EQ(ed->blnSettingsChanged, c.changedOnReopen) << c.id;
    }
    // A load that changes a control marks the panel changed through its handler.
    setStored("Edit", "Rotate.Degree", "30");
    // Puts the control at 30 so that the next load has to move it to 0. Zero degrees alone would
    // count as unchanged, as the first row of the table shows, but the move sets the flag.
    open(tfRotate);
    setStored("Edit", "Rotate.Degree", "0");
    open(tfRotate);
    EXPECT_TRUE(ed->blnSettingsChanged);
    // No task: only "Finish" is enabled and nothing is to preview.
    open(tfNone);
    // The flag was still true from the rotation above, so this shows that loading no task resets
    // it.
    EXPECT_FALSE(ed->blnSettingsChanged);
    EXPECT_TRUE(ed->cmdOK->isEnabled());
    EXPECT_FALSE(ed->cmdApply->isEnabled());
}

}  // namespace
}  // namespace pixmoor::test
