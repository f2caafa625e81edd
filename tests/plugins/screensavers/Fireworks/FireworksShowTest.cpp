// The fireworks show window: its settings, the surface of the first picture's size, the fade
// of each tick, the cross-fade to a later picture and its timers.
#include "platform/ui/PictureBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Fireworks/FireworksEffect.h"
#include "plugins/screensavers/Fireworks/FireworksProfile.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::fireworks;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// Runs the fireworks effect in a real show window, loaded from a generated three-picture pack,
// with the settings kept in a scratch config directory. SetUp redirects XDG_CONFIG_HOME before it
// stores the first setting; a test that needs others stores them before start(), which loads the
// pack and returns the effect. The tests then call the timer handlers directly, so the outcome of
// a single tick can be checked. TearDown unloads the window while the scratch settings still
// apply.
class FireworksShowWindow : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        settings::subSaveSetting("PlayMusic", "0");
        test::writeAll(pack_, test::fncBuildPack("MZ", test::fncThreePictures()));
    }
    void TearDown() override {
        saver::modMain::subUnloadShowWindow();
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    FireworksEffect* start() {
        EXPECT_TRUE(saver::modMain::subLoadImageListFrom(fncFireworksProfile(), pack_, 0));
        window_ = saver::modMain::fncShowWindow();
        // Null when there is no window or it runs another effect, so callers assert the result
        // before using it.
        return window_ ? dynamic_cast<FireworksEffect*>(window_->effect()) : nullptr;
    }
    // Needs a successful start(). QImage comparison also looks at the format, so the picture is
    // converted before it is held against the surface.
    QImage picture() const {
        return window_->picMain->Picture()->image().convertToFormat(QImage::Format_RGB32);
    }

    test::ScratchDir dir_;
    test::ScratchDir config_;
    // Built from dir_, which therefore has to be declared above it.
    QString pack_ = dir_.file("Show.scr");
    QByteArray saved_;
    saver::frmMain* window_ = nullptr;
};

}  // namespace

TEST_F(FireworksShowWindow, StartsWithItsDefaultsAndASurfaceOfThePicturesSize) {
    FireworksEffect* effect = start();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Timer2.interval(), 200);
    EXPECT_EQ(effect->Timer1.interval(), 10);
    EXPECT_TRUE(effect->Timer1.isActive());
    EXPECT_TRUE(effect->Timer2.isActive());
    EXPECT_EQ(window_->timerSound.interval(), 3000);
    EXPECT_EQ(window_->tmrShow.interval(), 3000);
    EXPECT_TRUE(window_->tmrShow.isActive());
    EXPECT_EQ(effect->Show.RocketSpeed, 20);
    EXPECT_FALSE(window_->picMain->isVisible());
    EXPECT_EQ(effect->Picture1->size(), QSize(320, 200));
    // Centred in the window.
    EXPECT_EQ(effect->Picture1->geometry().center(), window_->rect().center());
    // The first tick shows the picture 30/255 of the way from black.
    effect->Timer1_Timer();
    const QRgb shown = effect->Picture1->surface().pixel(160, 100);
    const QRgb wanted = picture().pixel(160, 100);
    // Subtracting the truncated remainder is not the same as scaling by 30/255: for 200 this gives
    // 200 - 176 = 24, the direct product 23.
    EXPECT_EQ(qRed(shown), qRed(wanted) - qRed(wanted) * 225 / 255);
    EXPECT_EQ(qGreen(shown), qGreen(wanted) - qGreen(wanted) * 225 / 255);
}

TEST_F(FireworksShowWindow, TailLength255HidesEveryRocketAndLaterPicturesAreStretchedIn) {
    settings::subSaveSetting("TailLength", "255");
    settings::subSaveSetting("LaunchRate", "0");  // read as 1 ms, never as a stopped timer
    FireworksEffect* effect = start();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Timer2.interval(), 1);
    for (int tick = 0; tick < 40; ++tick) {
        effect->Timer2_Timer();
        effect->Timer1_Timer();
        // Exact from the first tick: at 255 one tick restores the whole picture, leaving nothing
        // of a rocket behind.
        ASSERT_EQ(effect->Picture1->surface(), picture()) << tick;
    }
    // Keeps the loop above from passing merely because no rocket was launched.
    EXPECT_GE(effect->Show.LastRocket, 0);
    // The next picture (200 x 300) reaches the surface stretched to the first one's size.
    window_->tmrShow_Timer();
    ASSERT_EQ(window_->picMain->size(), QSize(200, 300));
    effect->Timer1_Timer();
    EXPECT_EQ(effect->Picture1->size(), QSize(320, 200));
    // One tick is enough here too, since the tail length is still 255.
    EXPECT_TRUE(test::fncNear(effect->Picture1->surface().pixel(160, 100), qRgb(40, 200, 60)));
    // The end stops the animation.
    window_->subEnd();
    EXPECT_FALSE(effect->Timer1.isActive());
    EXPECT_FALSE(effect->Timer2.isActive());
}
