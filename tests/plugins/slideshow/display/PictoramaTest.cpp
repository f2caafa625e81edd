// The slide-show template program run on the X display: paused at start, Play, Previous and
// Next with the mouse, no keys, a double-click ends it; its answers to "/C" and "/P"; a show
// whose interval the timer refuses.
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

constexpr QRgb kBack = qRgb(0x40, 0x30, 0x20);  // BackColor 0x00203040
constexpr QRgb kRed = qRgb(220, 40, 40);
constexpr QRgb kGreen = qRgb(40, 200, 60);
constexpr QRgb kBlue = qRgb(40, 70, 220);

class Pictorama : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
        bar_ = QPoint((screen_.width() - 260) / 2, screen_.height() - 60);
    }
    QString makeShow(const QString& name, std::int16_t interval) {
        QFile program(pixmoor::test::builtFile(PICTORAMA));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".exe");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(), fncThreePictures(),
                                    ImagePack::SlideOptions{0x00203040, interval}));
        return path;
    }
    bool centreShows(QRgb colour, int timeoutMs) {
        return fncWaitFor([&] { return fncNear(fncScreenshot().pixel(screen_.center()), colour); },
                          timeoutMs);
    }
    // Clicks the bar at `x` pixels from its left edge.
    void clickBar(int x) {
        fncXdotool({"mousemove", QString::number(bar_.x() + x), QString::number(bar_.y() + 30),
                    "click", "1"});
    }
    // Waits for a window of process `pid`.
    static bool windowOf(qint64 pid) {
        return fncWaitFor(
            [pid] {
                return !fncXdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
                            .isEmpty();
            },
            10000);
    }

    QRect screen_;
    QPoint bar_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(Pictorama, PlaysWithItsButtonsAndEndsOnADoubleClick) {
    ProgramRun run(makeShow("Holiday", 1), {}, config_.path());
    ASSERT_TRUE(centreShows(kRed, 10000)) << run.errors().toStdString();
    EXPECT_TRUE(fncNear(fncScreenshot().pixel(5, 5), kBack, 4));
    // Paused: nothing changes while the interval passes.
    EXPECT_FALSE(centreShows(kGreen, 1600));
    // Previous from the first picture wraps to the last; Next wraps back to the first.
    clickBar(35);
    ASSERT_TRUE(centreShows(kBlue, 3000));
    clickBar(158);
    ASSERT_TRUE(centreShows(kRed, 3000));
    // Play: the picture changes after the interval.
    const QImage paused = fncScreenshot();
    clickBar(96);
    ASSERT_TRUE(centreShows(kGreen, 3000));
    EXPECT_TRUE(fncImagesDiffer(paused, fncScreenshot()));
    // Keys do nothing; a double-click on the background ends the show.
    fncXdotool({"key", "Escape", "q", "Return"});
    EXPECT_FALSE(run.waitForEnd(500));
    fncXdotool({"mousemove", "5", "5", "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(run.waitForEnd(3000));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(Pictorama, ConfigureShowsItsBoxAndPreviewEndsAtOnce) {
    const QString show = makeShow("Switches", 5);
    {
        ProgramRun preview(show, {"/P", "1234"}, config_.path());
        ASSERT_TRUE(preview.waitForEnd(5000));
        EXPECT_EQ(preview.exitCode(), 0);
        ProgramRun other(show, {"/x"}, config_.path());
        ASSERT_TRUE(other.waitForEnd(5000));
    }
    ProgramRun configure(show, {"/c"}, config_.path());
    ASSERT_TRUE(windowOf(configure.pid()));
    EXPECT_FALSE(fncXdotool({"search", "--onlyvisible", "--name", "^Config$"}).isEmpty());
    EXPECT_FALSE(centreShows(kRed, 300));
    fncXdotool({"key", "Return"});
    ASSERT_TRUE(configure.waitForEnd(5000));
    EXPECT_EQ(configure.exitCode(), 0);
}

TEST_F(Pictorama, AnIntervalTheTimerRefusesGivesTheErrorBox) {
    ProgramRun run(makeShow("TooSlow", 66), {"/S"}, config_.path());
    ASSERT_TRUE(windowOf(run.pid()));
    EXPECT_FALSE(fncXdotool({"search", "--onlyvisible", "--name", "^TooSlow$"}).isEmpty());
    EXPECT_FALSE(centreShows(kRed, 300));
    fncXdotool({"key", "Return"});
    ASSERT_TRUE(run.waitForEnd(5000));
    EXPECT_EQ(run.exitCode(), 0);
}
