// The lens greeting program on the X display: its window of the picture's size at the screen
// centre, still until the mouse moves over it, one instance at a time, ended by a key.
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

// Runs the built lens program as a separate process and judges it from outside, by window
// geometry, screenshots and exit codes. The test packs a checkered picture behind the program,
// waits for the centred window and its first paint, then moves the pointer, tries a second
// instance and ends the first with a key. The order matters, because each step needs the first
// process still running.
const QSize kPicture(360, 240);

}  // namespace

TEST(LensGreetingProgram, StillUntilTheMouseMovesAndOnlyOneInstance) {
    if (!fncHasX11Display())
        GTEST_SKIP() << "needs an X display";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ScratchDir dir;
    ScratchDir config;
    QFile program(pixmoor::test::builtFile(LENS_GREETING));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QString path = dir.file("Card.exe");
    ASSERT_TRUE(subWriteProgram(
        path, program.readAll(),
        {{"Single", fncCheckerJpeg(kPicture, 8, QColor(20, 20, 90), QColor(250, 240, 200))}}));
    // Parks the pointer in the screen corner before the start, so that it does not rest over the
    // centred window and bring up the lens early.
    fncXdotool({"mousemove", "0", "0"});
    ProgramRun run(path, {}, config.path());
    const QRect centred(QPoint((screen.width() - kPicture.width()) / 2,
                               (screen.height() - kPicture.height()) / 2),
                        kPicture);
    ASSERT_TRUE(fncWaitFor([&] { return fncWindowOfProcess(run.pid()) == centred; }, 10000))
        << run.errors().toStdString();
    // The window can have its geometry before it is painted, so wait for a pixel of the light top
    // left square. The tolerance of 40 allows for JPEG loss.
    ASSERT_TRUE(fncWaitFor(
        [&] { return fncNear(fncScreenshot().pixel(centred.topLeft() + QPoint(3, 3)),
                             qRgb(250, 240, 200), 40); },
        5000));
    const QImage still = fncScreenshot().copy(centred);
    QThread::msleep(400);
    EXPECT_FALSE(fncImagesDiffer(still, fncScreenshot().copy(centred)));
    fncXdotool({"mousemove", QString::number(centred.center().x() + 5),
                QString::number(centred.center().y() - 3)});
    EXPECT_TRUE(
        fncWaitFor([&] { return fncImagesDiffer(still, fncScreenshot().copy(centred)); }, 15000));
    {
        // Uses the same file and settings folder as the running greeting, and has to leave with
        // exit code 0.
        ProgramRun second(path, {}, config.path());
        EXPECT_TRUE(second.waitForEnd(5000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    EXPECT_TRUE(run.running());
    // Shift types no text, so this shows that the bare key press is enough.
    fncXdotool({"key", "Shift_L"});
    ASSERT_TRUE(run.waitForEnd(1000));
    EXPECT_EQ(run.exitCode(), 0);
}
