// The lens without a window: the displacement table, frames at the edges of the picture, and
// auto-move.
#include "plugins/screensavers/Lens/LensEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pixmoor::saver::lens;

namespace {

// A picture whose every pixel tells its own column and bottom-up row.
QImage codedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int line = 0; line < height; ++line) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(line));
        const int row = height - 1 - line;
        for (int column = 0; column < width; ++column)
            pixels[column] = 0xff000000u | QRgb(column << 12) | QRgb(row);
    }
    return image;
}
int columnOf(QRgb code) {
    return int((code >> 12) & 0xfff);
}
int rowOf(QRgb code) {
    return int(code & 0xfff);
}
// The pixel at `column` and bottom-up `row`.
QRgb at(const QImage& image, int column, int row) {
    return image.pixel(column, image.height() - 1 - row);
}

}  // namespace

TEST(LensTable, DisplacesAsGivenForTheDefaultsAndOddSizes) {
    struct Case {
        std::int32_t size;
        float magnify;
        int u, v;            // square position
        int srcCol, srcRow;  // the entry
    } const cases[] = {
        // L 200, m 30: r = 100, s = sqrt(9100) ~ 95.4.
        {200, 30, 100, 100, 100, 100},  // the centre shows itself
        {200, 30, 110, 100, 103, 100},  // x 10: z 99, floor(3.03 + 0.5) = 3
        {200, 30, 90, 100, 97, 100},    // x -10: floor(-3.03 + 0.5) = -3, not -2
        {200, 30, 95, 100, 99, 100},    // x -5: z 100, floor(-1.5 + 0.5) = -1 (no half-even)
        {200, 30, 105, 100, 102, 100},  // x 5: floor(1.5 + 0.5) = 2
        {200, 30, 150, 150, 121, 121},  // x = y = 50: z 71, 21
        {200, 30, 195, 100, 192, 100},  // x 95 is inside s: z 31, 92
        {200, 30, 196, 100, 196, 100},  // x 96 lies outside s: itself
        {200, 30, 0, 0, 0, 0},
        {200, 30, 199, 199, 199, 199},
        // L 201: r = 100 (100.5 to even), offsets -100 .. 100.
        {201, 30, 200, 200, 200, 200},
        {201, 30, 110, 100, 103, 100},
        // L 203: r = 102 (101.5 to even), offsets -102 .. 100; x 10: z 102, 3.
        {203, 30, 112, 102, 105, 102},
        // L 800: r * r and x * x + y * y beyond 16 bits; x 10: z 400, floor(0.75 + 0.5) = 1.
        {800, 30, 410, 400, 401, 400},
        {800, 30, 400, 400, 400, 400},
    };
    for (const Case& c : cases) {
        LensTable table;
        subBuildLensTable(table, c.size, c.magnify);
        ASSERT_EQ(table.size(), c.size);
        const LensEntry& entry = table.at(c.u, c.v);
        EXPECT_EQ(entry.SrcCol, c.srcCol) << "L " << c.size << " at " << c.u << "," << c.v;
        EXPECT_EQ(entry.SrcRow, c.srcRow) << "L " << c.size << " at " << c.u << "," << c.v;
    }
}

TEST(LensTable, AMagnificationOfTheRadiusOrMoreShowsEveryPositionAsItself) {
    // m = r gives s = 0; m > r (size 20, magnification 100) has no circle at all.
    const struct {
        std::int32_t size;
        float magnify;
    } cases[] = {{200, 100}, {20, 100}, {21, 10}, {1, 5}};
    for (const auto& c : cases) {
        LensTable table;
        subBuildLensTable(table, c.size, c.magnify);
        for (int u = 0; u < c.size; ++u)
            for (int v = 0; v < c.size; ++v) {
                ASSERT_EQ(table.at(u, v).SrcCol, u) << c.size << "/" << c.magnify;
                ASSERT_EQ(table.at(u, v).SrcRow, v) << c.size << "/" << c.magnify;
            }
    }
}

TEST(LensFrame, MagnifiesAtThePositionWithRowsFromTheBottom) {
    const QImage picture = codedPicture(400, 300);
    LensEngine lens(400, 300, 200, 30);
    lens.subInitializeLens(picture);
    EXPECT_EQ(lens.WorkBits(), lens.SourceBits());
    // Centre at column 150, bottom-up row 120: the square starts at 50, 20.
    lens.subDrawLens(150, 120);
    EXPECT_EQ(at(lens.WorkBits(), 160, 120), at(picture, 153, 120));  // x 10 -> 3
    EXPECT_EQ(at(lens.WorkBits(), 150, 130), at(picture, 150, 123));  // y 10 -> 3, upwards
    EXPECT_EQ(at(lens.WorkBits(), 200, 170), at(picture, 171, 141));  // x = y = 50 -> 21
    EXPECT_EQ(at(lens.WorkBits(), 150, 120), at(picture, 150, 120));
    // Outside the square nothing changed; the source stays as read.
    EXPECT_EQ(at(lens.WorkBits(), 49, 120), at(picture, 49, 120));
    EXPECT_EQ(at(lens.WorkBits(), 150, 19), at(picture, 150, 19));
    EXPECT_EQ(lens.SourceBits(), picture);
    EXPECT_FALSE(lens.Busy());
    // The next frame starts again from the plain picture.
    lens.subDrawLens(300, 200);
    EXPECT_EQ(at(lens.WorkBits(), 160, 120), at(picture, 160, 120));
}

TEST(LensFrame, ASquarePastAnEdgeDrawsOnlyItsPartOnThePictureAndNeverWraps) {
    const int width = 300;
    const int height = 200;
    const QImage picture = codedPicture(width, height);
    LensEngine lens(width, height, 200, 30);
    lens.subInitializeLens(picture);
    const QPoint centres[] = {{0, 100},   {-50, 100}, {299, 100}, {340, 100}, {150, 0},
                              {150, 199}, {150, 250}, {0, 0},     {310, 210}, {-99, -99}};
    for (const QPoint& centre : centres) {
        lens.subDrawLens(centre.x(), centre.y());
        const int left = centre.x() - 100;
        const int bottom = centre.y() - 100;
        int changed = 0;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const QRgb shown = at(lens.WorkBits(), column, row);
                if (shown == at(picture, column, row))
                    continue;
                ++changed;
                // Only square columns 1 .. L - 2 and rows 1 .. L - 1 are written, from a
                // source inside the square: a wrapped read would come from the far side.
                ASSERT_GE(column, left + 1);
                ASSERT_LE(column, left + 198);
                ASSERT_GE(row, bottom + 1);
                ASSERT_LE(row, bottom + 199);
                ASSERT_GE(columnOf(shown), left);
                ASSERT_LE(columnOf(shown), left + 199);
                ASSERT_GE(rowOf(shown), bottom);
                ASSERT_LE(rowOf(shown), bottom + 199);
            }
        const bool onPicture =
            centre.x() >= 0 && centre.x() < width && centre.y() >= 0 && centre.y() < height;
        if (onPicture) {
            EXPECT_GT(changed, 0) << centre.x() << "," << centre.y();
        }
    }
    // Centre off the left edge: a pixel whose source lies off the picture keeps its value,
    // one whose source is on it is drawn (x 90 -> 61, source column 11).
    lens.subDrawLens(-50, 100);
    EXPECT_EQ(at(lens.WorkBits(), 0, 100), at(picture, 0, 100));
    EXPECT_EQ(at(lens.WorkBits(), 40, 100), at(picture, 11, 100));
}

TEST(LensFrame, ALensLargerThanThePictureStaysOnIt) {
    LensEngine lens(60, 40, 200, 30);
    lens.subInitializeLens(codedPicture(60, 40));
    lens.subDrawLens(30, 20);
    EXPECT_NE(lens.WorkBits(), lens.SourceBits());
    EXPECT_EQ(lens.WorkBits().size(), QSize(60, 40));
}

TEST(LensFrame, ALaterPictureOfAnotherSizeIsFittedIntoTheFirstSize) {
    LensEngine lens(200, 100, 100, 30);
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    lens.subInitializeLens(wide);
    EXPECT_EQ(lens.SourceBits().size(), QSize(200, 100));
    // Half the height, centred on black.
    EXPECT_EQ(lens.SourceBits().pixel(100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(lens.SourceBits().pixel(100, 50), qRgb(255, 255, 255));
    EXPECT_EQ(lens.WorkBits(), lens.SourceBits());
}

TEST(LensAutoMove, BouncesBetweenHalfALensFromEachEdge) {
    struct Case {
        int width, height, size;
        int minX, maxX, minY, maxY;
    } const cases[] = {
        // Starts at the middle (200, 150) moving right and up; reverses within a step.
        {400, 300, 200, 100, 300, 100, 200},
        // half = 101.5, not rounded: the centre goes on from 302 to 307, and from 102 to 97.
        {404, 300, 203, 97, 307, 100, 200},
        // A picture narrower and lower than the lens: the centre alternates by 5.
        {60, 40, 200, 25, 30, 15, 20},
    };
    for (const Case& c : cases) {
        LensEngine lens(c.width, c.height, c.size, 30);
        lens.subInitializeLens(codedPicture(c.width, c.height));
        int minX = lens.LensX, maxX = lens.LensX, minY = lens.LensY, maxY = lens.LensY;
        for (int step = 0; step < 400; ++step) {
            ASSERT_TRUE(lens.subAutoMoveStep());
            minX = std::min(minX, lens.LensX);
            maxX = std::max(maxX, lens.LensX);
            minY = std::min(minY, lens.LensY);
            maxY = std::max(maxY, lens.LensY);
        }
        EXPECT_EQ(minX, c.minX) << c.width;
        EXPECT_EQ(maxX, c.maxX) << c.width;
        EXPECT_EQ(minY, c.minY) << c.width;
        EXPECT_EQ(maxY, c.maxY) << c.width;
    }
    // The first step: right and up by 5, the frame drawn there.
    LensEngine lens(400, 300, 200, 30);
    lens.subInitializeLens(codedPicture(400, 300));
    lens.subAutoMoveStep();
    EXPECT_EQ(lens.LensX, 205);
    EXPECT_EQ(lens.LensY, 155);
    EXPECT_EQ(at(lens.WorkBits(), 215, 155), at(lens.SourceBits(), 208, 155));
}
