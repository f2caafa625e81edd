// Frames and shadows merged round the image, the masks, and where text is placed.

#include "batch/tasks/FrameArtwork.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "platform/vb/Err.h"
#include "tests/batch/tasks/TaskFixtures.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::modProcessAllTasks;
using pixmoor::test::EngineImageBox;
using pixmoor::test::photoLike;
using pixmoor::test::TaskEnvironment;

namespace {

QImage tile(int style, FrameArtwork::Tile which) {
    return FrameArtwork::drawTile(style, which).convertToFormat(QImage::Format_RGB32);
}

int mergesAt(const EngineImageBox& box, int top) {
    int count = 0;
    for (const QString& call : box.calls)
        count += call.startsWith("MergeHandle ") && call.endsWith(QString(" %1").arg(top));
    return count;
}

}  // namespace

TEST(Frames, CanvasFrameSurroundsTheImage) {
    TaskEnvironment env;
    const QImage original = photoLike(100, 50);
    EngineImageBox box(original);
    subApplyFrameStyle(box, 2, 1, false);
    ASSERT_EQ(box.ImageWidth(), 141);  // 100 + 21 + 21 - 1
    ASSERT_EQ(box.ImageHeight(), 91);  // 50 + 21 + 21 - 1
    const QImage framed = box.image();
    // The image lies at (21, 21); the right and bottom tiles cover its last column and row.
    EXPECT_EQ(framed.copy(21, 21, 99, 49), original.copy(0, 0, 99, 49));
    EXPECT_EQ(framed.pixel(0, 0), tile(2, FrameArtwork::TopLeft).pixel(0, 0));
    // Later merges cover earlier ones: the corners lie over the middle tiles.
    const QImage tr = tile(2, FrameArtwork::TopRight), br = tile(2, FrameArtwork::BottomRight);
    EXPECT_EQ(framed.pixel(140, 0), tr.pixel(tr.width() - 1, 0));
    EXPECT_EQ(framed.pixel(140, 90), br.pixel(br.width() - 1, br.height() - 1));
}

TEST(Frames, WithoutCanvasTheFrameCoversTheEdge) {
    TaskEnvironment env;
    const QImage original = photoLike(200, 120);
    EngineImageBox box(original);
    subApplyFrameStyle(box, 6, 0, false);
    ASSERT_EQ(box.image().size(), QSize(200, 120));
    EXPECT_EQ(box.image().pixel(0, 0), tile(6, FrameArtwork::TopLeft).pixel(0, 0));
    EXPECT_EQ(box.image().copy(21, 21, 158, 78), original.copy(21, 21, 158, 78));
}

TEST(Frames, StyleFourCornersAndNarrowImages) {
    TaskEnvironment env;
    EngineImageBox box(photoLike(300, 200));
    subApplyFrameStyle(box, 4, 0, true);
    // left_top and right_top just below the top corners, the bottom ones at H - 15 - 27.
    EXPECT_TRUE(box.calls.contains("MergeHandle 0 15"));
    EXPECT_TRUE(box.calls.contains("MergeHandle 282 15"));
    EXPECT_TRUE(box.calls.contains("MergeHandle 0 158"));
    EXPECT_TRUE(box.calls.contains("MergeHandle 282 158"));

    // Narrower than the corner tile: no middle tile on the top edge, the right corner
    // at a negative x.
    EngineImageBox narrow(photoLike(50, 400));
    subApplyFrameStyle(narrow, 0, 0, false);
    EXPECT_EQ(mergesAt(narrow, 0), 2);
    EXPECT_TRUE(narrow.calls.contains("MergeHandle -22 0"));
    EXPECT_EQ(narrow.image().size(), QSize(50, 400));

    EXPECT_THROW(subApplyFrameStyle(box, 16, 1, false), vb::Err);
    EXPECT_THROW(subApplyFrameStyle(box, -1, 1, false), vb::Err);
}

TEST(Masks, OpaqueAndTransparentMasks) {
    TaskEnvironment env;
    const QImage original = photoLike(160, 120);

    // Not transparent, transparency 0: the stretched mask replaces the image.
    EngineImageBox plain(original);
    subApplyMask(plain, "False", "0", "0");
    EXPECT_EQ(plain.image().pixel(80, 60), qRgb(0, 0, 0));
    EXPECT_EQ(plain.image().pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_FALSE(plain.calls.contains("BlurBy 2"));
    EXPECT_EQ(plain.mergeColour, 0);

    // Transparent: black shows the image, the surround covers it, then all is softened.
    EngineImageBox see(original);
    subApplyMask(see, "True", "0", "0");
    EXPECT_TRUE(see.calls.contains("BlurBy 2"));
    const QRgb centre = see.image().pixel(80, 60), was = original.pixel(80, 60);
    EXPECT_NEAR(qRed(centre), qRed(was), 12);
    EXPECT_NEAR(qGreen(centre), qGreen(was), 12);
    EXPECT_EQ(see.image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(see.image().size(), original.size());

    // Half transparent: half image, half mask.
    EngineImageBox half(original);
    subApplyMask(half, "False", "50", "0");
    EXPECT_NEAR(qRed(half.image().pixel(1, 1)), (qRed(original.pixel(1, 1)) + 255) / 2, 2);
}

TEST(Masks, BadMaskNumbers) {
    TaskEnvironment env;
    const QImage original = photoLike(40, 30);
    // A mask number that is no number: no mask of an earlier row is laid over the image.
    EngineImageBox first(original);
    subApplyMask(first, "False", "0", "3");
    EngineImageBox box(original);
    subApplyMask(box, "False", "0", "three");
    EXPECT_EQ(box.image(), original);
    EXPECT_THROW(subApplyMask(box, "False", "0", "8"), vb::Err);
}

namespace {

// A box whose text has a fixed size.
struct FixedTextBox : EngineImageBox {
    FixedTextBox(int w, int h, int tw, int th) : EngineImageBox(QImage(w, h, QImage::Format_RGB32)), tw(tw), th(th) {}
    std::int32_t TextWidth(const QString&) override { return tw; }
    std::int32_t TextHeight(const QString&) override { return th; }
    int tw, th;
};

}  // namespace

TEST(TextPosition, GridAndJustification) {
    const struct {
        int w, h, tw, th, vertical, code, justify, x, y;
    } cases[] = {
        {200, 100, 50, 20, 0, 4, 0, 75, 40},   {200, 100, 50, 20, 0, 4, 1, 100, 40},
        {200, 100, 50, 20, 0, 4, 2, 125, 40},  {200, 100, 50, 20, 0, 0, 0, 0, 0},
        {200, 100, 50, 20, 0, 2, 0, 150, 0},   {200, 100, 50, 20, 0, 6, 1, 25, 80},
        {200, 100, 50, 20, 0, 8, 1, 175, 80},  {200, 100, 50, 20, 0, 3, 2, 50, 40},
        {200, 100, 50, 20, 0, 5, 2, 200, 40},  {200, 100, 50, 20, 0, 7, 7, 125, 80},
        {200, 100, 50, 20, 1, 0, 2, 20, 0},    {200, 100, 50, 20, 1, 4, 0, 110, 25},
        {200, 100, 50, 20, 1, 8, 1, 200, 50},  {200, 100, 50, 20, 1, 6, 0, 20, 50},
        // Halves go to the even neighbour: 74.5 -> 74, 25.5 -> 26, 40.5 -> 40, 41.5 -> 42.
        {200, 101, 51, 20, 0, 4, 0, 74, 40},   {200, 103, 51, 20, 0, 3, 1, 26, 42},
        {201, 100, 51, 20, 1, 4, 0, 110, 24},
    };
    for (const auto& c : cases) {
        FixedTextBox box(c.w, c.h, c.tw, c.th);
        box.setTextJustify(c.justify);
        std::int32_t x = -1, y = -1;
        subTextPosition(std::uint8_t(c.vertical), std::int16_t(c.code), box, "text", x, y);
        EXPECT_EQ(x, c.x) << "code " << c.code << " justify " << c.justify << " v " << c.vertical;
        EXPECT_EQ(y, c.y) << "code " << c.code << " justify " << c.justify << " v " << c.vertical;
    }
    FixedTextBox box(200, 100, 50, 20);
    for (std::int16_t code : {9, -1, 100}) {
        std::int32_t x = 7, y = 8;
        subTextPosition(0, code, box, "text", x, y);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
    }
}
