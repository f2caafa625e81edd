// The ripple greeting program on the X display: its window of the picture's size at the screen
// centre, a ripple on a press, one instance at a time, ended by a double-click.
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

using namespace pixmoor::test;

namespace {

// Runs the built ripple program as its own process on a checkered picture and watches it through
// screenshots and its exit code. It waits for the centred window and its first paint, checks that
// the picture stays still, then clicks to start a ripple. A second instance is tried while the
// first runs, and a double-click ends the first.
const QSize kPicture(320, 200);

}  // namespace

TEST(RippleGreetingProgram, APressAddsARippleAndADoubleClickEndsIt) {
    if (!fncHasX11Display())
        GTEST_SKIP() << "needs an X display";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ScratchDir dir;
    ScratchDir config;
    QFile program(pixmoor::test::builtFile(RIPPLE_GREETING));
    // The template must open before readAll below, or the greeting would be written without a
    // program in front of its pictures.
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QString path = dir.file("Card.exe");
    ASSERT_TRUE(subWriteProgram(
        path, program.readAll(),
        {{"Single", fncCheckerJpeg(kPicture, 8, QColor(120, 30, 30), QColor(90, 220, 240))}}));
    ProgramRun run(path, {}, config.path());
    const QRect centred(QPoint((screen.width() - kPicture.width()) / 2,
                               (screen.height() - kPicture.height()) / 2),
                        kPicture);
    ASSERT_TRUE(fncWaitFor([&] { return fncWindowOfProcess(run.pid()) == centred; }, 10000))
        << run.errors().toStdString();
    // Geometry alone does not prove that the picture is painted. The pixel at (3, 3) lies in the
    // first square of side 8, and the tolerance covers JPEG loss.
    ASSERT_TRUE(fncWaitFor(
        [&] { return fncNear(fncScreenshot().pixel(centred.topLeft() + QPoint(3, 3)),
                             qRgb(90, 220, 240), 40); },
        5000));
    // No ripple comes by itself.
    const QImage still = fncScreenshot().copy(centred);
    // Long enough for many frames at the window's 10 ms interval, so a ripple that started by
    // itself would show.
    QThread::msleep(400);
    EXPECT_FALSE(fncImagesDiffer(still, fncScreenshot().copy(centred)));
    fncXdotool({"mousemove", QString::number(centred.center().x()),
                QString::number(centred.center().y()), "click", "1"});
    EXPECT_TRUE(
        fncWaitFor([&] { return fncImagesDiffer(still, fncScreenshot().copy(centred)); }, 15000));
    // A single click must leave the program running; only then does the second start below test
    // the one-instance rule.
    EXPECT_TRUE(run.running());
    {
        ProgramRun second(path, {}, config.path());
        EXPECT_TRUE(second.waitForEnd(5000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    // The pointer is still where the earlier click left it, over the window. The 80 ms gap is
    // short enough for the two clicks to count as a double-click.
    fncXdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(run.waitForEnd(1500));
    EXPECT_EQ(run.exitCode(), 0);
}
