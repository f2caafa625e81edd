// The artwork of frames, shadows and masks: the sizes the frame routine steps by, tiles that
// repeat and join without a seam, masks with a see-through black shape.

#include "batch/tasks/FrameArtwork.h"

#include <gtest/gtest.h>

using namespace pixmoor::FrameArtwork;

namespace {

// One pixel wide and of full height. As QImage equality includes the size, comparing two columns
// also checks that the tiles are equally high.
QImage column(const QImage& image, int x) {
    return image.copy(x, 0, 1, image.height());
}
QImage row(const QImage& image, int y) {
    return image.copy(0, y, image.width(), 1);
}

}  // namespace

TEST(FrameArtwork, TilesHaveTheirSizes) {
    const struct {
        int style;
        // Style 5 is the uneven one: its top corners are 30 and 17 wide, and its top tiles are 45
        // high against 19 at the bottom.
        QSize tl, tm, tr, l, bl, bm;
    } cases[] = {
        {0, {72, 54}, {144, 54}, {72, 54}, {56, 170}, {72, 54}, {144, 54}},
        {2, {23, 21}, {18, 21}, {23, 21}, {21, 12}, {23, 21}, {18, 21}},
        {4, {45, 15}, {31, 15}, {45, 15}, {18, 34}, {45, 15}, {31, 15}},
        {5, {30, 45}, {18, 45}, {17, 45}, {11, 18}, {30, 19}, {18, 19}},
        {8, {18, 12}, {9, 12}, {18, 12}, {12, 9}, {18, 12}, {9, 12}},
        {13, {18, 12}, {18, 12}, {18, 12}, {12, 18}, {18, 12}, {18, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(drawTile(c.style, TopLeft).size(), c.tl);
        EXPECT_EQ(drawTile(c.style, TopMiddle).size(), c.tm);
        EXPECT_EQ(drawTile(c.style, TopRight).size(), c.tr);
        EXPECT_EQ(drawTile(c.style, Left).size(), c.l);
        EXPECT_EQ(drawTile(c.style, BottomLeft).size(), c.bl);
        EXPECT_EQ(drawTile(c.style, BottomMiddle).size(), c.bm);
    }
    // The rows above pin chosen sizes as numbers; this ties every tile of every style to the size
    // table, including the right and bottom right tiles that the rows leave out.
    for (int style = 0; style < kStyleCount; ++style)
        for (int tile = 0; tile < kTileCount; ++tile)
            EXPECT_EQ(drawTile(style, Tile(tile)).size(), tileSizes(style)[tile]);
    // Frame positions depend on this size: on a 300 x 200 image the right corner extras start at x
    // = 300 - 18 = 282, and the lower ones of style 4 at y = 200 - 15 - 27 = 158.
    for (CornerExtra corner : {LeftTop, RightTop, LeftBottom, RightBottom})
        EXPECT_EQ(drawCornerExtra(corner).size(), QSize(18, 27));
}

TEST(FrameArtwork, EdgesRepeatAndJoinWithoutASeam) {
    for (int style = 0; style < kStyleCount; ++style) {
        SCOPED_TRACE(style);
        const QImage tl = drawTile(style, TopLeft), tm = drawTile(style, TopMiddle),
                     tr = drawTile(style, TopRight), l = drawTile(style, Left),
                     r = drawTile(style, Right), bl = drawTile(style, BottomLeft),
                     bm = drawTile(style, BottomMiddle), br = drawTile(style, BottomRight);
        // Middle tiles are laid one after the other along the edge.
        for (int x = 1; x < tm.width(); ++x) {
            // With all columns equal, the tile can be repeated or cut at any width without a
            // visible joint. The bottom tile is walked with the top one's width, so the two must
            // be equally wide.
            ASSERT_EQ(column(tm, x), column(tm, 0));
            ASSERT_EQ(column(bm, x), column(bm, 0));
        }
        for (int y = 1; y < l.height(); ++y) {
            ASSERT_EQ(row(l, y), row(l, 0));
            ASSERT_EQ(row(r, y), row(r, 0));
        }
        // Corners meet the middle tiles they touch.
        EXPECT_EQ(column(tl, tl.width() - 1), column(tm, 0));
        // The right corner really touches the last column of the middle tile; column 0 stands for
        // it because the loop above proved them equal.
        EXPECT_EQ(column(tr, 0), column(tm, 0));
        EXPECT_EQ(column(bl, bl.width() - 1), column(bm, 0));
        EXPECT_EQ(column(br, 0), column(bm, 0));
        // Tiles are drawn, not blank.
        EXPECT_NE(tl.pixel(0, 0), tl.pixel(tl.width() - 1, tl.height() - 1));
    }
}

TEST(FrameArtwork, MasksShowTheImageThroughBlack) {
    for (int number = 0; number < kMaskCount; ++number) {
        SCOPED_TRACE(number);
        const QImage mask = drawMask(number);
        ASSERT_EQ(mask.size(), QSize(800, 600));
        // Two colours leave no in-between shades at the rim of the shape, so each pixel is either
        // exactly the see-through black or surround.
        ASSERT_EQ(mask.colorCount(), 2);
        // The centre is see-through, the corners are not.
        EXPECT_EQ(mask.pixel(400, 300), qRgb(0, 0, 0));
        // Sampled just inside two opposite corners, 800 - 3 = 797 and 600 - 3 = 597. Only "not
        // black" is required, not a certain colour.
        EXPECT_NE(mask.pixel(2, 2), qRgb(0, 0, 0));
        EXPECT_NE(mask.pixel(797, 597), qRgb(0, 0, 0));
    }
    EXPECT_NE(drawMask(0), drawMask(1));
}
