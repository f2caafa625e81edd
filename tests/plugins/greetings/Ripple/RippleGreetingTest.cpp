// The ripple greeting's window: a ripple and the sound on every press, frames every 10 ms, and
// the gestures that end it.
#include "platform/sound/PlaySound.h"
#include "platform/ui/PictureBox.h"
#include "plugins/greetings/Ripple/frmMain.h"
#include "plugins/greetings/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/RecordingSoundSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::greetings;

namespace {

class RippleGreetingWindow : public testing::Test {
protected:
    void SetUp() override {
        savedSink_ = sound::setSoundSink(std::make_unique<test::RecordingSoundSink>(sound_));
        const QString path = dir_.file("Card.exe");
        test::writeAll(path, test::fncBuildPack(
                                 "ELF-program",
                                 {{"Single", test::fncCheckerJpeg(QSize(200, 150), 5,
                                                                  QColor(200, 30, 30),
                                                                  QColor(30, 200, 200))}}));
        ASSERT_TRUE(modMain::subLoadImageListFrom(
            path, [] { return std::make_unique<RippleGreeting::frmMain>([] { return 0.5; }); }));
        window_ = static_cast<RippleGreeting::frmMain*>(modMain::fncWindow());
        QObject::connect(window_, &GreetingWindow::ended, [this] { ++ends_; });
    }
    void TearDown() override {
        // The window is unloaded while the recording sink and ends_ still exist, since its sounds
        // and its ended signal lead to them.
        modMain::subUnloadWindow();
        sound::setSoundSink(std::move(savedSink_));
    }

    test::ScratchDir dir_;
    test::SoundRecord sound_;
    std::unique_ptr<sound::SoundSink> savedSink_;
    RippleGreeting::frmMain* window_ = nullptr;
    int ends_ = 0;
};

}  // namespace

TEST_F(RippleGreetingWindow, APressStartsARippleAndTheSoundOnceAndTicksDrawIt) {
    EXPECT_EQ(window_->size(), QSize(200, 150));
    EXPECT_FALSE(window_->Timer1.isActive());
    EXPECT_TRUE(window_->effects().Ripples().empty());
    // A deep copy taken before the first press, because the surface itself is drawn on by the
    // ticks.
    const QImage plain = window_->picMain->surface().copy();
    QTest::mouseClick(window_->picMain, Qt::LeftButton, {}, QPoint(60, 40));
    ASSERT_EQ(window_->effects().Ripples().size(), 1u);
    EXPECT_EQ(window_->effects().Ripples()[0].X, 60);
    // The ripple keeps the click's own y, counted from the top, with no flip to a bottom-up row.
    EXPECT_EQ(window_->effects().Ripples()[0].Y, 40);
    EXPECT_TRUE(window_->Timer1.isActive());
    EXPECT_EQ(window_->Timer1.interval(), 10);
    EXPECT_EQ(sound_.starts, 1);
    // A click on the picture ends nothing; a press while the sound plays does not restart it.
    QTest::mouseClick(window_->picMain, Qt::LeftButton, {}, QPoint(100, 100));
    // The second press adds to the list and leaves the first ripple at index 0, which the radius
    // check below relies on.
    EXPECT_EQ(window_->effects().Ripples().size(), 2u);
    EXPECT_EQ(sound_.starts, 1);
    EXPECT_EQ(ends_, 0);
    // A few ticks draw the rings onto the picture.
    window_->Timer1_Timer();
    window_->Timer1_Timer();
    EXPECT_NE(window_->picMain->surface(), plain);
    // The first ripple has reached radius 6 after the two ticks above.
    EXPECT_EQ(window_->effects().Ripples()[0].Radius, 6);
}

TEST_F(RippleGreetingWindow, ADoubleClickOrATypedKeyEndsIt) {
    // Shift produces no text, so it does not count as a typed key here.
    QTest::keyClick(window_->picMain, Qt::Key_Shift);
    EXPECT_EQ(ends_, 0);
    QTest::mouseDClick(window_->picMain, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(ends_, 1);
    // The presses within the double-click can start the timer, so ending has to stop it again.
    EXPECT_FALSE(window_->Timer1.isActive());
}

TEST_F(RippleGreetingWindow, ATypedKeyEndsIt) {
    // Unlike Shift, this key carries text, and one click of it gives one ending.
    QTest::keyClick(window_->picMain, Qt::Key_X);
    EXPECT_EQ(ends_, 1);
}
