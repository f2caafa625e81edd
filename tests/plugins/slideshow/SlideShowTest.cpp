// The slide-show viewer: reading its pictures and options, its buttons and its timer, and the
// error report of a show that cannot start.
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/slideshow/PictureButton.h"
#include "plugins/slideshow/frmMain.h"
#include "plugins/slideshow/modGeneral.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::slideshow;

namespace {

// Each test writes a small program file into a scratch directory, loads it through `modGeneral`
// and then inspects the window that load left behind. That window belongs to `modGeneral` and not
// to the fixture, so it has to be unloaded after every test or the next one would start with it.
class SlideShow : public testing::Test {
protected:
    void TearDown() override { modGeneral::subUnloadWindow(); }

    // Returns what `subLoadSlidesFrom` returns. Every call writes the same path, so a second load
    // in one test replaces the first file.
    bool load(const QList<test::PackPicture>& pictures, std::int16_t interval,
              bool withOptions = true) {
        const QString path = dir_.file("Show.exe");
        std::optional<ImagePack::SlideOptions> options;
        // With `withOptions` false the pack ends after its pictures, which is how the "no options"
        // case comes about.
        if (withOptions)
            options = ImagePack::SlideOptions{0x00203040, interval};
        test::writeAll(path, test::fncBuildPack("MZ", pictures, options));
        return modGeneral::subLoadSlidesFrom(path);
    }
    static void click(PictureButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    test::ScratchDir dir_;
    QStringList messages_;
    // Answers OK in place of a real box, which would wait for a user. It is declared after
    // `messages_` so that it is destroyed before the list it appends to.
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& r) {
        messages_.append(r.prompt);
        return int(vb::vbOK);
    }};
};

}  // namespace

// The limit lies between 65 s and 66 s: 65000 ms still fits in 16 unsigned bits (at most 65535),
// 66000 does not. Zero is accepted and gives 0.
TEST(SlideShowInterval, SecondsBecomeTheTimersMillisecondsOrAnError) {
    for (const auto& [seconds, ms] : {std::pair{5, 5000}, {1, 1000}, {65, 65000}, {0, 0}})
        EXPECT_EQ(modGeneral::fncTimerInterval(std::int16_t(seconds)), ms) << seconds;
    for (int seconds : {66, 100, -1, 32767}) {
        try {
            modGeneral::fncTimerInterval(std::int16_t(seconds));
            // Reached only when no error was raised; without it an accepted value would pass
            // unnoticed.
            ADD_FAILURE() << seconds << " was accepted";
        } catch (const vb::Err& e) {
            // 380 is the number of "Invalid property value", the message a show with a 66 s
            // interval reports below.
            EXPECT_EQ(e.number(), 380) << seconds;
        }
    }
}

TEST_F(SlideShow, StartsPausedOnTheFirstPictureCentredOnTheBackColour) {
    ASSERT_TRUE(load(test::fncThreePictures(), 5));
    frmMain* w = modGeneral::fncWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(modGeneral::gImageIndex.size(), 3);
    EXPECT_EQ(modGeneral::gSlideOptions, (ImagePack::SlideOptions{0x00203040, 5}));
    // `Tag` holds the index of the picture shown, as text counted from 0.
    EXPECT_EQ(w->Tag(), "0");
    EXPECT_FALSE(w->tmrShow.isActive());
    EXPECT_EQ(w->tmrShow.interval(), 5000);
    // The lowest byte of the stored colour is red: 0x00203040 gives red 0x40, green 0x30, blue
    // 0x20.
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0x40, 0x30, 0x20));
    EXPECT_EQ(w->PicLoader->size(), QSize(320, 200));
    EXPECT_EQ(w->PicLoader->geometry().center(), w->rect().center());
    // The bar: 260 x 60, centred on the bottom edge.
    EXPECT_EQ(w->picControls->geometry(), QRect((w->width() - 260) / 2, w->height() - 60, 260, 60));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(SlideShow, ButtonsStepWrapPlayAndPause) {
    ASSERT_TRUE(load(test::fncThreePictures(), 5));
    frmMain* w = modGeneral::fncWindow();
    click(w->cmdPrevious);
    EXPECT_EQ(w->Tag(), "2");
    // Index 2 is the 260 x 260 picture, so the size proves that the picture changed along with the
    // tag.
    EXPECT_EQ(w->PicLoader->size(), QSize(260, 260));
    click(w->cmdNext);
    EXPECT_EQ(w->Tag(), "0");
    // Play turns into Pause in the same place and starts the timer.
    const QPoint playAt = w->cmdPlay->pos();
    click(w->cmdPlay);
    EXPECT_TRUE(w->cmdPlay->isHidden());
    EXPECT_FALSE(w->cmdPause->isHidden());
    EXPECT_EQ(w->cmdPause->pos(), playAt);
    EXPECT_TRUE(w->tmrShow.isActive());
    // Calls the timer's handler directly instead of waiting out the 5 seconds. One tick moves from
    // 0 to 1 and must leave the timer running.
    w->tmrShow_Timer();
    EXPECT_EQ(w->Tag(), "1");
    EXPECT_TRUE(w->tmrShow.isActive());
    // Next stops the advance but leaves Pause showing; Pause brings Play back.
    click(w->cmdNext);
    EXPECT_EQ(w->Tag(), "2");
    EXPECT_FALSE(w->tmrShow.isActive());
    EXPECT_FALSE(w->cmdPause->isHidden());
    click(w->cmdPause);
    EXPECT_TRUE(w->cmdPause->isHidden());
    EXPECT_FALSE(w->cmdPlay->isHidden());
    // Keys do nothing; a double-click on the picture ends the show.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->fncUnloaded());
    QTest::mouseDClick(w->PicLoader, Qt::LeftButton);
    // The window is still read after the double-click, so ending the show must not delete it at
    // once.
    EXPECT_TRUE(w->fncUnloaded());
}

// Each axis is placed on its own. In a window 1000 pixels wide, centring 3000 pixels would give x
// = -1000, but 0 is expected; the height of 120 fits and stays centred.
TEST_F(SlideShow, APictureLargerThanTheWindowShowsFromItsCorner) {
    ASSERT_TRUE(load({{"big", test::fncSolidJpeg(QSize(3000, 120), Qt::gray)}}, 5));
    frmMain* w = modGeneral::fncWindow();
    EXPECT_EQ(w->PicLoader->pos(), QPoint(0, (w->height() - 120) / 2));
}

TEST_F(SlideShow, ShowsThatCannotStartAreReported) {
    QList<test::PackPicture> broken = test::fncThreePictures();
    // Only the first picture is spoiled, because it is the one shown at the start.
    broken[0].jpeg = "no picture";
    const struct {
        const char* what;
        QList<test::PackPicture> pictures;
        std::int16_t interval;
        bool withOptions;
        const char* message;  // null: ends without a message
    } cases[] = {
        {"interval of 66 s", test::fncThreePictures(), 66, true, "Invalid property value0"},
        {"no picture before OPTIONS", {}, 5, true, "Subscript out of range0"},
        {"first picture no picture", broken, 5, true, "Invalid picture0"},
        {"no options", test::fncThreePictures(), 5, false, "Input past end of file0"},
    };
    // All cases share one fixture, so the messages are cleared each time. A failed load must also
    // leave no window, not just return false.
    for (const auto& c : cases) {
        messages_.clear();
        EXPECT_FALSE(load(c.pictures, c.interval, c.withOptions)) << c.what;
        EXPECT_EQ(modGeneral::fncWindow(), nullptr) << c.what;
        EXPECT_EQ(messages_, QStringList{c.message}) << c.what;
    }
    // A file without a pack ends silently.
    messages_.clear();
    // Written without `fncBuildPack`, so nothing follows the program bytes. The return value is
    // false here as in the cases above; only the empty message list tells the two outcomes apart.
    test::writeAll(dir_.file("Bare.exe"), "MZ just a program");
    EXPECT_FALSE(modGeneral::subLoadSlidesFrom(dir_.file("Bare.exe")));
    EXPECT_TRUE(messages_.isEmpty());
}
