// The start-up every greeting shares: the pack of its own file, the window of the picture's
// size at the centre of the screen, and full screen.
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "plugins/greetings/runtime/GreetingWindow.h"
#include "plugins/greetings/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

using namespace pixmoor;
using namespace pixmoor::greetings;

namespace {

// A greeting window with nothing but its picture.
class PlainGreeting final : public GreetingWindow {
public:
    // The box is a child of the window, which therefore deletes it. Auto-size makes the box take
    // the picture's size, which Form_Load then reads.
    PlainGreeting() {
        picMain = new ui::PictureBox(this);
        picMain->setAutoSize(true);
        setPictureBoxes({picMain});
    }
    // The picture has to be set before the window is sized, because picMain->size() follows it
    // only from then on.
    void Form_Load() override {
        picMain->setPicture(gdi::Picture::fromImage(modMain::fncLoadFirstPicture()));
        picMain->move(0, 0);
        subSizeToPicture(picMain->size());
    }
    // There are no timers here, so the override just counts calls for the test of ending.
    void subStopTimers() override { ++stops; }

    ui::PictureBox* picMain = nullptr;
    int stops = 0;
};

// Writes a pack, loads it into a PlainGreeting and unloads it after each test, so that no window
// in modMain carries over to the next.
class GreetingStart : public testing::Test {
protected:
    void TearDown() override { modMain::subUnloadWindow(); }

    // Uses the same file name every time, so a later call in one test replaces the earlier pack.
    // An empty list gives a pack without pictures.
    QString writeGreeting(const QList<test::PackPicture>& pictures) {
        const QString path = dir_.file("Card.exe");
        test::writeAll(path, test::fncBuildPack("ELF-program", pictures));
        return path;
    }
    static bool load(const QString& path) {
        return modMain::subLoadImageListFrom(path,
                                             [] { return std::make_unique<PlainGreeting>(); });
    }
    // A null window stays null through the cast, so tests can also use this to check that nothing
    // was loaded.
    static PlainGreeting* window() { return static_cast<PlainGreeting*>(modMain::fncWindow()); }
    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }

    test::ScratchDir dir_;
};

}  // namespace

TEST_F(GreetingStart, ShowsThePictureInAWindowOfItsSizeAtTheScreenCentre) {
    const QColor red(220, 40, 40);
    ASSERT_TRUE(load(writeGreeting({{"Single", test::fncSolidJpeg(QSize(321, 200), red)}})));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->size(), QSize(321, 200));
    // (800 - 321) / 2 = 239.5 goes to the even 240.
    const QRect area = screen();
    // lrint rounds halves to the even number in the default rounding mode. On a screen 1024 wide,
    // 351.5 becomes 352, where integer division would give 351. The height needs no rounding when
    // the screen's height is even.
    EXPECT_EQ(window()->pos(), QPoint(area.x() + int(std::lrint((area.width() - 321) / 2.0)),
                                      area.y() + (area.height() - 200) / 2));
    EXPECT_EQ(window()->picMain->pos(), QPoint(0, 0));
    // JPEG does not keep colours exactly, so the pixel is only required to be near the red.
    EXPECT_TRUE(test::fncNear(window()->picMain->Picture()->image().pixel(160, 100), red.rgb()));
    EXPECT_EQ(modMain::gstrPackFile, dir_.file("Card.exe"));
    EXPECT_TRUE(modMain::gstrTempImage.endsWith("/SavImg.tmp"));
}

TEST_F(GreetingStart, APictureLargerThanTheScreenReachesPastItsEdges) {
    const QRect area = screen();
    const QSize big = area.size() + QSize(200, 100);
    ASSERT_TRUE(load(writeGreeting({{"Single", test::fncSolidJpeg(big, Qt::blue)}})));
    // Centring goes negative instead of stopping at the screen edge: 200 pixels too wide puts the
    // left edge 100 before the screen, and 100 too high puts the top 50 above it.
    EXPECT_EQ(window()->geometry(), QRect(area.topLeft() - QPoint(100, 50), big));
}

TEST_F(GreetingStart, WithoutAPackThereIsNoWindow) {
    // The template itself, or a file cut short in its trailer.
    const QString bare = dir_.file("Bare.exe");
    test::writeAll(bare, QByteArray("ELF-program without pictures"));
    EXPECT_FALSE(load(bare));
    EXPECT_FALSE(load(dir_.file("Missing.exe")));
    QByteArray cut = test::fncBuildPack("ELF", {{"Single", test::fncSolidJpeg({8, 8}, Qt::red)}});
    // Dropping the last three bytes damages the end of an otherwise valid pack, which must be
    // treated like a file with no pack.
    cut.chop(3);
    test::writeAll(bare, cut);
    EXPECT_FALSE(load(bare));
    EXPECT_EQ(window(), nullptr);
}

// A missing pack makes loading return false, but a readable pack with bad contents throws. Bytes
// that are no picture give error 481, and a pack with no pictures gives the subscript error.
TEST_F(GreetingStart, APictureThatCannotBeShownIsARunTimeError) {
    struct Case {
        QList<test::PackPicture> pictures;
        std::int32_t error;
    };
    const Case cases[] = {
        {{{"Single", QByteArray("not a picture at all")}}, 481},
        {{}, vb::vbErrSubscriptOutOfRange},
    };
    for (const Case& c : cases) {
        try {
            load(writeGreeting(c.pictures));
            // Reached only when load returns without throwing, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        // The failed load must not leave a half-loaded window behind as the current one.
        EXPECT_EQ(window(), nullptr);
    }
}

TEST_F(GreetingStart, FullScreenCentresThePictureAndGoesBackToThePicturesSize) {
    ASSERT_TRUE(load(writeGreeting({{"Single", test::fncSolidJpeg({300, 200}, Qt::green)}})));
    PlainGreeting* w = window();
    // Taken before the switch, since leaving full screen has to bring back this position as well
    // as the size.
    const QPoint normal = w->pos();
    w->subSetFullScreen(true);
    EXPECT_TRUE(w->FullScreen());
    const QRect area = screen();
    EXPECT_EQ(w->size(), area.size());
    // On an 800 by 600 screen the 300 by 200 picture would sit at (250, 200) within the window.
    EXPECT_EQ(w->picMain->pos(), QPoint((area.width() - 300) / 2, (area.height() - 200) / 2));
    w->subSetFullScreen(false);
    EXPECT_FALSE(w->FullScreen());
    EXPECT_EQ(w->geometry(), QRect(normal, QSize(300, 200)));
    EXPECT_EQ(w->picMain->pos(), QPoint(0, 0));
}

// The whole text has to be exactly "f": "ff" rules out a test of the first character alone, and
// the control character is what Ctrl+F gives in ASCII.
TEST(GreetingKeys, OnlyALowerCaseFTogglesFullScreen) {
    EXPECT_TRUE(GreetingWindow::fncIsFullScreenKey("f"));
    for (const char* other : {"F", "ff", "", "g", "\x06"})
        EXPECT_FALSE(GreetingWindow::fncIsFullScreenKey(other)) << other;
}

TEST_F(GreetingStart, EndingStopsTheTimersOnceAndSaysSo) {
    ASSERT_TRUE(load(writeGreeting({{"Single", test::fncSolidJpeg({50, 40}, Qt::green)}})));
    int ends = 0;
    QObject::connect(window(), &GreetingWindow::ended, [&] { ++ends; });
    window()->close();
    // close() has already ended the greeting, so this second request must neither emit ended nor
    // stop the timers again. The window object stays readable until TearDown unloads it.
    window()->subEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(window()->stops, 1);
    EXPECT_TRUE(window()->fncEnded());
    EXPECT_FALSE(window()->isVisible());
}
