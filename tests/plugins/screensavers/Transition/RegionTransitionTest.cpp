// The reveal routine: the region of every style at its steps, the curtains' slats, and how a
// reveal runs and stops.
#include "plugins/screensavers/Transition/modTransition.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <vector>

using namespace pixmoor::saver;

namespace {

// Left, top, right, bottom (exclusive) as a region.
QRegion ltrb(int left, int top, int right, int bottom) {
    return QRegion(left, top, right - left, bottom - top);
}

// Records the regions a reveal sets, with an optional action at each step.
class Recorder {
public:
    explicit Recorder(std::function<void(int)> atStep = {}) : atStep_(std::move(atStep)) {
        previous_ = modTransition::setStepObserver([this](const QRegion& region) {
            regions.push_back(region);
            if (atStep_)
                atStep_(int(regions.size()) - 1);
        });
    }
    ~Recorder() {
        modTransition::setStepObserver(std::move(previous_));
        modTransition::gblnEnding = false;
    }
    std::vector<QRegion> regions;

private:
    std::function<void(int)> atStep_;
    modTransition::StepObserver previous_;
};

}  // namespace

TEST(RegionTransition, EveryStyleGrowsItsRegionFromItsEdgeOrCentre) {
    const struct {
        int style, step, width, height, count;
        QRegion region;
    } cases[] = {
        // 800 x 600 in 4 steps, step 1: sx = 200, sy = 150.
        {0, 1, 800, 600, 4, ltrb(0, 0, 200, 600)},
        {1, 1, 800, 600, 4, ltrb(600, 0, 800, 600)},
        {2, 1, 800, 600, 4, ltrb(0, 0, 800, 150)},
        {3, 1, 800, 600, 4, ltrb(0, 450, 800, 600)},
        {4, 1, 800, 600, 4, ltrb(0, 0, 200, 150)},
        {5, 1, 800, 600, 4, ltrb(0, 450, 200, 600)},
        {6, 1, 800, 600, 4, ltrb(600, 0, 800, 150)},
        {7, 1, 800, 600, 4, ltrb(600, 450, 800, 600)},
        {8, 1, 800, 600, 4, ltrb(300, 0, 500, 600)},
        {9, 1, 800, 600, 4, ltrb(0, 225, 800, 375)},
        {10, 1, 800, 600, 4, ltrb(300, 225, 500, 375)},
        {11, 1, 800, 600, 4, ltrb(300, 200, 500, 400)},
        // The last step of style 11 is a square larger than the picture.
        {11, 4, 800, 600, 4, ltrb(0, -100, 800, 700)},
        {11, 4, 300, 600, 4, ltrb(-150, 0, 450, 600)},
        // Halves go to the even pixel: 2.5 -> 2, 1.5 -> 2.
        {0, 1, 5, 3, 2, ltrb(0, 0, 2, 3)},
        {1, 1, 5, 3, 2, ltrb(2, 0, 5, 3)},
        {2, 1, 5, 3, 2, ltrb(0, 0, 5, 2)},
        {3, 1, 5, 3, 2, ltrb(0, 2, 5, 3)},
        // 801 wide, style 8, step 0: 400.5 gives 400 on both sides.
        {8, 0, 801, 600, 60, QRegion()},
        // Styles that draw nothing.
        {14, 3, 800, 600, 4, QRegion()},
        {-1, 3, 800, 600, 4, QRegion()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modTransition::fncStepRegion(c.style, c.step, c.width, c.height, c.count),
                  c.region)
            << "style " << c.style << " step " << c.step;
}

TEST(RegionTransition, OneStepHidesThenShowsTheWholePicture) {
    const QRect whole(0, 0, 641, 479);
    for (int style = 0; style <= 11; ++style) {
        EXPECT_TRUE(modTransition::fncStepRegion(style, 0, 641, 479, 1).isEmpty()) << style;
        const QRegion last = modTransition::fncStepRegion(style, 1, 641, 479, 1);
        if (style == 11)
            EXPECT_TRUE(last.contains(whole)) << style;
        else
            EXPECT_EQ(last, QRegion(whole)) << style;
    }
}

TEST(RegionTransition, CurtainsGrowSlatsThatCoverThePictureAtTheLastStep) {
    const struct {
        int count, width, height;
    } cases[] = {
        {1, 320, 200},  // a pitch of 0 would never show anything
        {2, 320, 200},  // pitch 1: nothing, then every line
        {5, 800, 600},  // pitch 2 and 241 slats would leave the bottom 118 lines hidden
        {9, 333, 777},  // another 4k + 1
        {60, 1920, 1080}, {7, 640, 480},
    };
    for (const int style : {modTransition::kCurtainHorizontal, modTransition::kCurtainVertical}) {
        for (const auto& c : cases) {
            const int pitch = modTransition::fncCurtainPitch(c.count);
            bool cut = true;
            EXPECT_TRUE(modTransition::fncCurtainRegion(style, 0, c.width, c.height, c.count, cut)
                            .isEmpty());
            EXPECT_FALSE(cut);
            const QRegion last =
                modTransition::fncCurtainRegion(style, pitch, c.width, c.height, c.count, cut);
            EXPECT_TRUE(last.contains(QRect(0, 0, c.width, c.height)))
                << "style " << style << " count " << c.count;
        }
    }
    EXPECT_EQ(modTransition::fncCurtainPitch(2), 1);
    EXPECT_EQ(modTransition::fncCurtainPitch(5), 2);  // 2.5 -> 2
    EXPECT_EQ(modTransition::fncCurtainPitch(7), 4);  // 3.5 -> 4
    // Between the first and last step, slats of thickness j start at every pitch.
    bool cut = false;
    const QRegion rows = modTransition::fncCurtainRegion(12, 1, 100, 40, 8, cut);
    EXPECT_EQ(rows, ltrb(0, 0, 100, 1) + ltrb(0, 4, 100, 5) + ltrb(0, 8, 100, 9) +
                        ltrb(0, 12, 100, 13) + ltrb(0, 16, 100, 17) + ltrb(0, 20, 100, 21) +
                        ltrb(0, 24, 100, 25) + ltrb(0, 28, 100, 29) + ltrb(0, 32, 100, 33) +
                        ltrb(0, 36, 100, 37) + ltrb(0, 40, 100, 41));
    const QRegion columns = modTransition::fncCurtainRegion(13, 2, 10, 30, 8, cut);
    EXPECT_EQ(columns, ltrb(0, 0, 2, 30) + ltrb(4, 0, 6, 30) + ltrb(8, 0, 10, 30));
    // The show's end stops the slats too.
    modTransition::gblnEnding = true;
    EXPECT_TRUE(modTransition::fncCurtainRegion(12, 3, 100, 100, 8, cut).isEmpty());
    EXPECT_TRUE(cut);
    modTransition::gblnEnding = false;
}

TEST(RegionTransition, ARevealSetsEveryStepAndEndsOnTheWholePicture) {
    QWidget box;
    box.resize(90, 60);
    box.hide();
    {
        Recorder record;
        EXPECT_TRUE(modTransition::fncRegionTransition(&box, 0, 1, 3));
        ASSERT_EQ(record.regions.size(), 4u);
        EXPECT_TRUE(record.regions[0].isEmpty());
        EXPECT_EQ(record.regions[1], ltrb(0, 0, 30, 60));
        EXPECT_EQ(record.regions[3], QRegion(box.rect()));
        EXPECT_FALSE(box.isHidden());  // made visible first
        EXPECT_EQ(box.mask(), QRegion(box.rect()));
    }
    {
        // A step count below 1 counts as 1; the first step hides the whole box.
        Recorder record([&](int step) {
            if (step == 0) {
                EXPECT_FALSE(box.mask().intersects(box.rect()));
            }
        });
        EXPECT_TRUE(modTransition::fncRegionTransition(&box, 7, 1, 0));
        EXPECT_EQ(record.regions.size(), 2u);
    }
    {
        // Curtains: pitch + 1 steps.
        Recorder record;
        EXPECT_TRUE(modTransition::fncRegionTransition(&box, 12, 1, 6));
        EXPECT_EQ(record.regions.size(), 4u);
        EXPECT_TRUE(record.regions.back().contains(box.rect()));
    }
    {
        // "In Sequence" and unknown styles draw nothing; the box is still made visible.
        Recorder record;
        box.hide();
        EXPECT_FALSE(modTransition::fncRegionTransition(&box, 14, 1, 3));
        EXPECT_FALSE(modTransition::fncRegionTransition(&box, 99, 1, 3));
        EXPECT_TRUE(record.regions.empty());
        EXPECT_FALSE(box.isHidden());
    }
}

TEST(RegionTransition, TheShowsEndStopsTheRevealBeforeItsNextStep) {
    QWidget box;
    box.resize(40, 40);
    for (const int style : {0, 11, 13}) {
        // The end comes while step 1 pauses (as a click handled there would).
        Recorder record([](int step) {
            if (step == 1)
                modTransition::gblnEnding = true;
        });
        EXPECT_FALSE(modTransition::fncRegionTransition(&box, style, 50, 20));
        EXPECT_EQ(record.regions.size(), 2u) << style;
    }
    modTransition::gblnEnding = true;
    Recorder none;
    EXPECT_FALSE(modTransition::fncRegionTransition(&box, 0, 1, 20));
    EXPECT_TRUE(none.regions.empty());
}
