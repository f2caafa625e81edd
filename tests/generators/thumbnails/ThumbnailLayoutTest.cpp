// The grid of the thumbnail pages as pure arithmetic: the worked example of the first-run
// settings, the checks in their order, and the integer part taken through the quotient's text.
#include "generators/ThumbnailPageLayout.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

// Margins are left at their defaults; a test that needs one sets it before subGrid().
ThumbnailPageLayout firstRun(std::int16_t titleReserve, bool uniform) {
    ThumbnailPageLayout layout;
    layout.PageWidth = 800;
    layout.PageHeight = 600;
    layout.ThumbWidth = 140;
    layout.ThumbHeight = 88;
    layout.TitleReserve = titleReserve;
    layout.Uniform = uniform;
    return layout;
}

TEST(ThumbnailLayout, WorkedExampleOfTheFirstRunSettings) {
    // 800 / 140 gives 5 columns and (600 - 43) / 88 gives 6 rows. Uniform placement shares the
    // rest among one gap more than there are cells: (800 - 700) / 6 = 16 across and (557 - 528) /
    // 7 = 4 down. The first cell then stands at 16, 43 + 4 = 47, and the steps are 156 and 92.
    const struct {
        bool uniform;
        std::vector<int> xs;
        std::vector<int> ys;
        int gapX, gapY;
    } cases[] = {{false, {0, 140, 280, 420, 560}, {43, 131, 219, 307, 395, 483}, 0, 0},
                 {true, {16, 172, 328, 484, 640}, {47, 139, 231, 323, 415, 507}, 16, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uniform);
        ThumbnailPageLayout layout = firstRun(43, c.uniform);
        layout.subGrid();
        EXPECT_EQ(layout.Columns, 5);
        EXPECT_EQ(layout.Rows, 6);
        EXPECT_EQ(layout.GapX, c.gapX);
        EXPECT_EQ(layout.GapY, c.gapY);
        const std::vector<ThumbnailPageLayout::Cell> cells = layout.fncCells(31);
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(cells[i].page, 0) << i;
            EXPECT_EQ(cells[i].x, c.xs[i % 5]) << i;
            EXPECT_EQ(cells[i].y, c.ys[i / 5]) << i;
        }
        // After the 30th thumbnail the next row would start below 600 - 88: page 2 begins.
        EXPECT_EQ(cells[30].page, 1);
        EXPECT_EQ(cells[30].x, c.xs[0]);
        EXPECT_EQ(cells[30].y, c.ys[0]);

        // With 29 placed before it, this thumbnail ends a row of 5. fncAdvance moves down to 507 +
        // 92 = 599 or 483 + 88 = 571, both below the last start of 512, and reports the new page
        // while leaving CellY there.
        layout.subFirstCell();
        layout.CellY = c.ys[5];
        layout.Placed = 29;
        EXPECT_TRUE(layout.fncAdvance(140, 88));
        EXPECT_EQ(layout.CellY, c.uniform ? 599 : 571);
    }
}

TEST(ThumbnailLayout, ChecksRefuseInTheirOrder) {
    // A thumbnail as wide as the page is refused. Title reserve and left margin reduce the area:
    // 200 - 35 = 165 is less than 170, and 300 - 2 = 298 is less than 299. Refusals for a size
    // below its minimum are marked as information, those for the page area are not.
    const struct {
        std::int32_t pw, ph, tw, th;
        std::int16_t reserve, left;
        const char* message;  // "" when the run may go on
        bool information;
    } cases[] = {
        {440, 600, 440, 88, 0, 0, "The specified thumbnail width is too large for the page area!", false},
        {400, 200, 100, 170, 35, 0, "The specified thumbnail height is too large for the page area!", false},
        {400, 200, 100, 170, 0, 0, "", false},
        {800, 600, 29, 88, 0, 0, "Thumbnail width should be at least 30 pixels!", true},
        {800, 600, 140, 0, 0, 0, "Thumbnail height should be at least 30 pixels!", true},
        {800, 600, 140, 29, 0, 0, "Thumbnail height should be at least 30 pixels!", true},
        {299, 600, 30, 88, 0, 0, "Page width should be at least 300 pixels!", true},
        {800, 199, 140, 88, 0, 0, "Page height should be at least 200 pixels!", true},
        {300, 600, 299, 88, 0, 2, "The specified thumbnail width is too large for the page area!", false},
    };
    for (const auto& c : cases) {
        ThumbnailPageLayout layout;
        layout.PageWidth = c.pw;
        layout.PageHeight = c.ph;
        layout.ThumbWidth = c.tw;
        layout.ThumbHeight = c.th;
        layout.TitleReserve = c.reserve;
        layout.MarginLeft = c.left;
        const auto refusal = layout.fncCheck();
        if (*c.message == 0) {
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
            // The accepted case has room for one row, as 200 / 170 rounds down to 1.
            layout.subGrid();
            EXPECT_EQ(layout.Rows, 1);
            continue;
        }
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->information, c.information) << c.message;
    }
}

TEST(ThumbnailLayout, ExtraRowReachesIntoTheBottomMarginAndFullPagesGetAnotherOne) {
    // Rows count the bottom margin, the page break does not.
    ThumbnailPageLayout layout = firstRun(0, false);
    // Rows become (600 - 80) / 88 = 5, but a row may start down to 600 - 88 = 512. The sixth row
    // at 440 therefore stays on the page and ends at 528, 8 pixels into the margin.
    layout.MarginBottom = 80;
    layout.subGrid();
    EXPECT_EQ(layout.Rows, 5);
    const auto cells = layout.fncCells(31);
    EXPECT_EQ(cells[25].page, 0);
    EXPECT_EQ(cells[25].y, 5 * 88);
    EXPECT_EQ(cells[30].page, 1);

    // A basket that fills the page exactly moves on to a new page after its last thumbnail.
    ThumbnailPageLayout full = firstRun(0, true);
    // Six rows leave 72 pixels and gaps of 72 / 7 = 10. The last row starts at 500 and the next
    // would start at 598, past 512.
    full.subGrid();
    full.subFirstCell();
    bool newPage = false;
    // Each result replaces the one before, so only the answer after the 30th thumbnail is checked.
    for (int i = 0; i < full.Columns * full.Rows; ++i)
        newPage = full.fncAdvance(full.ThumbWidth, full.ThumbHeight);
    EXPECT_TRUE(newPage);
}

TEST(ThumbnailLayout, IntegerPartIsTheTextBeforeTheLastSeparator) {
    // The first text is the quotient 800 / 140. Text that is no number gives 0, and so does 40000,
    // which does not fit into 16 bits.
    const struct {
        const char* text;
        const char* separator;
        std::int16_t value;
    } cases[] = {{"5.71428571428571", ".", 5}, {"12", ".", 12}, {"x.5", ".", 0},
                 {"", ".", 0}, {"3,75", ",", 3}, {"40000.5", ".", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailPageLayout::fncGetLittleEndian(c.text, c.separator), c.value) << c.text;
}

}  // namespace
}  // namespace pixmoor
