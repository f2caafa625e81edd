// The ripple routines without a window: frame counts and retiring, the blocks of a ring taken
// two pixels down and right and clipped to the picture, random centres, and frames that
// yield.
#include "plugins/screensavers/Ripple/modEffects.h"

#include <gtest/gtest.h>

#include <deque>

using namespace pixmoor::saver::ripple;

namespace {

// A picture whose every pixel tells its own position.
QImage codedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | QRgb(x << 12) | QRgb(y));
    return image;
}

// Random numbers from a list, then `rest` for ever; counts what was drawn.
struct ListedRandom {
    std::deque<double> values;
    double rest = 0.0;
    int drawn = 0;
    modEffects::RandomSource source() {
        return [this] {
            ++drawn;
            if (values.empty())
                return rest;
            const double value = values.front();
            values.pop_front();
            return value;
        };
    }
};

// Frames shown on the target.
struct Frames {
    int count = 0;
    bool keep = true;
    QImage last;
    modEffects::Target target() {
        return [this](const QImage& frame) {
            ++count;
            if (keep)
                last = frame.copy();
        };
    }
};

}  // namespace

TEST(RippleFrames, ARippleIsDrawnUntilItsRadiusReachesTheLargerSide) {
    struct Case {
        int width, height;
        int frames;  // radii 0, 3, ..., the last one below the larger side
    } const cases[] = {{1024, 768, 342}, {48, 64, 22}, {64, 48, 22}, {10, 3, 4}, {1, 1, 1}};
    for (const Case& c : cases) {
        ListedRandom random;
        Frames frames;
        frames.keep = false;
        modEffects effects(random.source());
        effects.subInitRippleBuffers(frames.target(),
                                     QImage(c.width, c.height, QImage::Format_RGB32));
        EXPECT_EQ(effects.MaxRadius(), std::max(c.width, c.height));
        effects.subAddRipple(c.width / 2, c.height / 2);
        int drawnWhileLive = 0;
        while (!effects.Ripples().empty() && drawnWhileLive < 2000) {
            effects.subDrawRipples();
            ++drawnWhileLive;
        }
        EXPECT_EQ(drawnWhileLive, c.frames) << c.width << "x" << c.height;
        EXPECT_EQ(frames.count, c.frames);
        // One block size drawn per ripple and frame.
        EXPECT_EQ(random.drawn, c.frames);
    }
}

TEST(RippleFrames, OlderRipplesRetireFirstAndOnlyLiveOnesAreKept) {
    ListedRandom random;
    Frames frames;
    modEffects effects(random.source());
    effects.subInitRippleBuffers(frames.target(), QImage(30, 20, QImage::Format_RGB32));
    effects.subAddRipple(0, 0);
    for (int i = 0; i < 4; ++i)
        effects.subDrawRipples();
    effects.subAddRipple(29, 19);
    ASSERT_EQ(effects.Ripples().size(), 2u);
    EXPECT_EQ(effects.Ripples()[0].Radius, 12);
    EXPECT_EQ(effects.Ripples()[1].Radius, 0);
    EXPECT_EQ(effects.Ripples()[1].Strength, 1);
    // The first draws radii 0 .. 27 (10 frames); the second 6 frames behind it.
    for (int i = 0; i < 6; ++i)
        effects.subDrawRipples();
    ASSERT_EQ(effects.Ripples().size(), 1u);
    EXPECT_EQ(effects.Ripples()[0].X, 29);
    EXPECT_EQ(effects.Ripples()[0].Radius, 18);
    // A smaller picture: the ripple carries on, drawn at 18, and retires at the new larger
    // side (21), not at the old one (30).
    effects.subInitRippleBuffers(frames.target(), QImage(21, 10, QImage::Format_RGB32));
    EXPECT_EQ(effects.MaxRadius(), 21);
    const int before = frames.count;
    effects.subDrawRipples();
    EXPECT_EQ(frames.count, before + 1);
    EXPECT_EQ(frames.last.size(), QSize(21, 10));
    EXPECT_TRUE(effects.Ripples().empty());
    // Hours of ripples keep no entries once they have retired.
    for (int i = 0; i < 2000; ++i) {
        effects.subAddRipple(i % 21, i % 10);
        effects.subDrawRipples();
    }
    EXPECT_LE(effects.Ripples().size(), 8u);
}

TEST(RippleRing, BlocksComeFromTwoPixelsDownAndRightClippedAtBothEnds) {
    const int width = 40;
    const int height = 30;
    const QImage plain = codedPicture(width, height);
    struct Case {
        int x, y;       // the centre, radius 0: every ring point is the centre
        double random;  // block size nearest(2r) + 1
        int blockSize;
    } const cases[] = {
        {10, 12, 0.0, 1},  {10, 12, 0.25, 1},  // nearest(0.5) = 0
        {10, 12, 0.3, 2},  {10, 12, 0.75, 3},  // nearest(1.5) = 2
        {10, 12, 0.99, 3}, {-1, -1, 0.9, 3},   // off the top left: only what lands inside
        {37, 5, 0.9, 3},   {39, 29, 0.9, 3},   // source off the right and bottom edges
        {40, 30, 0.9, 3},  {-3, 10, 0.9, 3},
    };
    for (const Case& c : cases) {
        ListedRandom random{{c.random}};
        Frames frames;
        modEffects effects(random.source());
        effects.subInitRippleBuffers(frames.target(), plain);
        effects.subAddRipple(c.x, c.y);
        effects.subDrawRipples();
        ASSERT_EQ(frames.count, 1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inBlock =
                    x >= c.x && x < c.x + c.blockSize && y >= c.y && y < c.y + c.blockSize;
                const bool sourceInside = x + 2 < width && y + 2 < height;
                const QRgb expected =
                    inBlock && sourceInside ? plain.pixel(x + 2, y + 2) : plain.pixel(x, y);
                ASSERT_EQ(frames.last.pixel(x, y), expected)
                    << "centre " << c.x << "," << c.y << " at " << x << "," << y;
            }
        // The plain picture itself is never drawn on.
        EXPECT_EQ(effects.PlainPicture().bits(), plain);
    }
}

TEST(RippleRing, ARingOf361PointsSitsAtItsRadius) {
    const QImage plain = codedPicture(64, 64);
    ListedRandom random;  // block size 1 throughout
    Frames frames;
    modEffects effects(random.source());
    effects.subInitRippleBuffers(frames.target(), plain);
    effects.subAddRipple(30, 30);
    for (int i = 0; i < 4; ++i)  // radii 0, 3, 6, then 9
        effects.subDrawRipples();
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (frames.last.pixel(x, y) == plain.pixel(x, y))
                continue;
            ++changed;
            ASSERT_EQ(frames.last.pixel(x, y), plain.pixel(x + 2, y + 2));
            const double distance = std::hypot(x - 30, y - 30);
            ASSERT_NEAR(distance, 9.0, 0.75) << x << "," << y;
        }
    EXPECT_GT(changed, 40);
    // Degree 0 and 90 (pi as the value 3.14159265358979).
    EXPECT_EQ(frames.last.pixel(39, 30), plain.pixel(41, 32));
    EXPECT_EQ(frames.last.pixel(30, 39), plain.pixel(32, 41));
    EXPECT_EQ(frames.last.pixel(21, 30), plain.pixel(23, 32));
}

TEST(RippleRing, ARandomCentreRoundsToTheEvenPixelAndMayLieOnTheEdge) {
    const struct {
        double r1, r2;
        int column, row;
    } cases[] = {
        {0.5, 0.25, 50, 12}, {0.0, 0.0, 0, 0}, {0.9999, 0.9999, 101, 50}, {0.2, 0.75, 20, 38}};
    for (const auto& c : cases) {
        ListedRandom random{{c.r1, c.r2}};
        modEffects effects(random.source());
        effects.subInitRippleBuffers({}, QImage(101, 50, QImage::Format_RGB32));
        effects.subAddRandomRipple();
        ASSERT_EQ(effects.Ripples().size(), 1u);
        EXPECT_EQ(effects.Ripples()[0].X, c.column) << c.r1;
        EXPECT_EQ(effects.Ripples()[0].Y, c.row) << c.r2;
        EXPECT_EQ(effects.Ripples()[0].Radius, 0);
    }
}

TEST(RippleYield, ATickOrAPressDuringAFrameStartsNoNestedFrame) {
    ListedRandom random;
    Frames frames;
    modEffects* self = nullptr;
    int yields = 0;
    modEffects effects(random.source(), [&] {
        ++yields;
        // What the event loop may run between two rings: another tick and a press.
        self->subDrawRipples();
        self->subAddRipple(5, 5);
        return true;
    });
    self = &effects;
    effects.subInitRippleBuffers(frames.target(), codedPicture(40, 30));
    effects.subAddRipple(10, 10);
    effects.subAddRipple(20, 20);
    effects.subDrawRipples();
    EXPECT_EQ(yields, 2);  // one per ring
    EXPECT_EQ(frames.count, 1);
    ASSERT_EQ(effects.Ripples().size(), 4u);
    EXPECT_EQ(effects.Ripples()[0].Radius, 3);
    EXPECT_EQ(effects.Ripples()[1].Radius, 3);
    // Ripples pressed during the frame start with the next one.
    EXPECT_EQ(effects.Ripples()[2].Radius, 0);
    EXPECT_EQ(effects.Ripples()[3].Radius, 0);

    // A yield that reports the end abandons the frame, and leaves the next call free to run.
    int endingYields = 0;
    modEffects ending(random.source(), [&endingYields] {
        ++endingYields;
        return false;
    });
    Frames none;
    ending.subInitRippleBuffers(none.target(), codedPicture(40, 30));
    ending.subAddRipple(10, 10);
    ending.subDrawRipples();
    ending.subDrawRipples();
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(endingYields, 2);
    EXPECT_EQ(ending.Ripples()[0].Radius, 0);
}

TEST(RippleBuffers, APictureBufferTakesANewBitmapAndItsRecord) {
    clsPIcture picture;
    picture.GetImageDC(QImage(33, 7, QImage::Format_ARGB32));
    EXPECT_EQ(picture.bmWidth, 33);
    EXPECT_EQ(picture.bmHeight, 7);
    EXPECT_EQ(picture.bmWidthBytes, 132);
    EXPECT_EQ(picture.bmPlanes, 1);
    EXPECT_EQ(picture.bmBitsPixel, 32);
    EXPECT_EQ(picture.bits().format(), QImage::Format_RGB32);
    picture.GetImageDC(QImage(5, 9, QImage::Format_RGB32));
    EXPECT_EQ(picture.bits().size(), QSize(5, 9));
    EXPECT_EQ(picture.bmWidth, 5);
    picture.ClearMemory();
    EXPECT_TRUE(picture.bits().isNull());
    EXPECT_EQ(picture.bmWidth, 0);
    // A frame without a picture draws nothing.
    modEffects effects([] { return 0.0; });
    Frames frames;
    effects.subInitRippleBuffers(frames.target(), QImage());
    effects.subAddRipple(1, 1);
    effects.subDrawRipples();
    EXPECT_EQ(frames.count, 0);
}
