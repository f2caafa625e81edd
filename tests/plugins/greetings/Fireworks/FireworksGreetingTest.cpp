// The fireworks greeting's window: a click bursts on the next tick 50 pixels above it, the
// same burst in every run; "f" toggles full screen, other keys and a double-click end it.
#include "platform/ui/PictureBox.h"
#include "plugins/greetings/Fireworks/frmMain.h"
#include "plugins/greetings/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/RecordingSoundSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::greetings;
using FireworksGreeting::frmMain;

namespace {

// Loads the fireworks window from a greeting pack in a scratch folder, sends it synthetic mouse
// and key events, and reads its rocket, sparks, timer and surface directly. A click arms the
// rocket and the timer, and the burst comes with a later tick. Tests call Timer1_Timer themselves,
// so they advance the animation without waiting for the clock. The current window in modMain and
// the sound sink are shared by the whole process, so each test has to put both back when it
// finishes.
class FireworksCard : public testing::Test {
protected:
    void SetUp() override {
        // setSoundSink hands back the sink it replaces, which is kept so that TearDown can restore
        // it.
        previous_ = sound::setSoundSink(std::make_unique<test::RecordingSoundSink>(sounds_));
    }
    void TearDown() override {
        // The window goes first, while the recording sink is still installed. The sink reports
        // into sounds_, so it must be replaced before the fixture's members are destroyed.
        modMain::subUnloadWindow();
        sound::setSoundSink(std::move(previous_));
    }

    // Writes a pack with one plain grey picture of the given size and opens it as the greeting.
    // The cast is unchecked and holds because the factory passed here makes a frmMain. The default
    // picture is 300 pixels high, which the vertical positions in the tests rely on.
    frmMain* load(const QSize& size = QSize(400, 300)) {
        const QString path = dir_.file("Card.exe");
        test::writeAll(
            path,
            test::fncBuildPack("ELF", {{"Single", test::fncSolidJpeg(size, QColor(90, 90, 90))}}));
        EXPECT_TRUE(
            modMain::subLoadImageListFrom(path, [] { return std::make_unique<frmMain>(); }));
        return static_cast<frmMain*>(modMain::fncWindow());
    }
    static void clickAt(frmMain* w, QPoint at) {
        QTest::mouseClick(w->Picture1, Qt::LeftButton, {}, at);
    }

    test::ScratchDir dir_;
    test::SoundRecord sounds_;
    std::unique_ptr<sound::SoundSink> previous_;
};

}  // namespace

TEST_F(FireworksCard, NothingMovesUntilTheFirstClick) {
    frmMain* w = load();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(400, 300));
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_FALSE(w->picMain->isVisible());
    EXPECT_TRUE(w->Picture1->isVisible());
    // picMain stays hidden and holds the source picture, while Picture1 is what the user sees.
    // Equal pixels show that the picture was drawn across before any tick.
    EXPECT_EQ(w->Picture1->surface().pixel(200, 150),
              w->picMain->Picture()->image().pixel(200, 150));
}

TEST_F(FireworksCard, AClickBurstsOnTheNextTickFiftyPixelsAboveIt) {
    frmMain* w = load();
    // The centre is the click's y less 50: 200 gives 150, 299 gives 249, and 20 gives -30, so a
    // burst above the top edge is not clamped.
    const struct {
        QPoint click;
        float centreY;
    } cases[] = {{{120, 200}, 150}, {{300, 20}, -30}, {{10, 299}, 249}};
    for (const auto& c : cases) {
        clickAt(w, c.click);
        EXPECT_TRUE(w->Timer1.isActive());
        // The click only arms the rocket: Exploded stays 0 until the tick below turns it to -1 and
        // fills Particles.
        EXPECT_EQ(w->Rocket.Exploded, 0);
        EXPECT_EQ(w->Rocket.TargetY, 300);
        w->Timer1_Timer();
        ASSERT_EQ(w->Rocket.Exploded, -1) << c.click.y();
        EXPECT_GE(w->Rocket.Particles.size(), 101u);
        EXPECT_LE(w->Rocket.Particles.size(), 200u);
        // All sparks still sit exactly on the centre after the bursting tick, so the floats can be
        // compared for equality.
        for (const auto& spark : w->Rocket.Particles) {
            EXPECT_EQ(spark.X, float(c.click.x()));
            EXPECT_EQ(spark.Y, c.centreY);
        }
    }
    // Each click played the sound once; a click while it plays does not restart it.
    EXPECT_EQ(sounds_.starts, 1);
}

TEST_F(FireworksCard, ASecondClickReplacesTheBurstWhileDrawnPixelsFade) {
    frmMain* w = load();
    clickAt(w, {100, 200});
    for (int tick = 0; tick < 60; ++tick)
        w->Timer1_Timer();
    const QImage before = w->Picture1->surface().copy();
    // QImage equality also compares the pixel format, so the picture is converted first. Otherwise
    // the two could differ by format alone.
    EXPECT_NE(before, w->picMain->Picture()->image().convertToFormat(QImage::Format_RGB32));
    clickAt(w, {300, 250});
    w->Timer1_Timer();
    EXPECT_EQ(w->Rocket.Particles[0].X, 300.0f);
    EXPECT_EQ(w->Rocket.Particles[0].Y, 200.0f);
    // The old sparks are no longer stepped; what they drew fades into the picture.
    for (int tick = 0; tick < 200 && w->Rocket.Particles[0].Dead == 0; ++tick)
        w->Timer1_Timer();
    for (int tick = 0; tick < 60; ++tick)
        w->Timer1_Timer();
    const QImage picture = w->picMain->Picture()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(w->Picture1->surface(), picture);
}

TEST_F(FireworksCard, TheFirstClickGivesTheSameBurstInEveryRun) {
    std::vector<fireworks::tParticle> first;
    for (int run = 0; run < 2; ++run) {
        frmMain* w = load();
        clickAt(w, {200, 200});
        w->Timer1_Timer();
        if (run == 0) {
            // Copied by value, because the next pass loads a new window and the comparison must
            // not depend on the old one.
            first = w->Rocket.Particles;
            continue;
        }
        ASSERT_EQ(w->Rocket.Particles.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            // Exact equality is meant: a newly loaded window has to repeat the same sequence of
            // values, not merely similar ones.
            EXPECT_EQ(w->Rocket.Particles[i].DX, first[i].DX);
            EXPECT_EQ(w->Rocket.Particles[i].Color, first[i].Color);
            EXPECT_EQ(w->Rocket.Particles[i].Life, first[i].Life);
        }
    }
}

TEST_F(FireworksCard, LowerCaseFTogglesFullScreenOtherKeysEndIt) {
    frmMain* w = load(QSize(320, 200));
    int ends = 0;
    QObject::connect(w, &GreetingWindow::ended, [&] { ++ends; });
    QTest::keyClick(w->Picture1, Qt::Key_F);  // "f"
    EXPECT_TRUE(w->FullScreen());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->size(), screen.size());
    // The picture keeps its size and is centred: on a screen 1024 wide its left edge is at (1024 -
    // 320) / 2 = 352.
    EXPECT_EQ(w->Picture1->pos(), QPoint((screen.width() - 320) / 2, (screen.height() - 200) / 2));
    QTest::keyClick(w->Picture1, Qt::Key_F);
    EXPECT_FALSE(w->FullScreen());
    EXPECT_EQ(w->size(), QSize(320, 200));
    EXPECT_EQ(w->Picture1->pos(), QPoint(0, 0));
    QTest::keyClick(w->Picture1, Qt::Key_Shift);  // types nothing
    EXPECT_EQ(ends, 0);
    // keyClicks types the capital letter, which counts as another key and ends the greeting
    // instead of toggling.
    QTest::keyClicks(w->Picture1, "F");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(w->FullScreen());
    EXPECT_FALSE(w->Timer1.isActive());
}

TEST_F(FireworksCard, ADoubleClickLaunchesThenEnds) {
    frmMain* w = load();
    int ends = 0;
    QObject::connect(w, &GreetingWindow::ended, [&] { ++ends; });
    clickAt(w, {50, 60});
    QTest::mouseDClick(w->Picture1, Qt::LeftButton, {}, QPoint(50, 60));
    // A double-click also contains ordinary presses, yet ended must be emitted just once and the
    // timer must be left stopped.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(w->Rocket.X, 50.0f);
    EXPECT_EQ(sounds_.starts, 1);
    EXPECT_FALSE(w->Timer1.isActive());
}
