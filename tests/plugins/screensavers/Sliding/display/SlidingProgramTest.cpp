// The Sliding template run on the X display from a generated pack: the picture slides through
// the screen, slow mouse moves leave it running, a 45-pixel jump or a key ends it, and a
// preview slides inside its host.
#include "platform/registry/ProgramSettings.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <memory>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

// Starts the built program as a separate process and judges it from outside, by screenshots, its
// child window and its exit. Each test builds a saver under its own name, stores settings for that
// name in a scratch folder and passes the same folder to the process. Input is sent after the red
// first picture has been seen moving, since earlier input could miss a window that is not up yet.
constexpr QRgb kFirstPicture = qRgb(220, 40, 40);

class SlidingProgram : public testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so nothing below needs its own check
    // for a display.
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The file and its
    // settings share one name, and speed 10, the top of the range, makes movement plain within a
    // short wait.
    QString makeSaver(const QString& name) {
        QFile program(pixmoor::test::builtFile(SLIDING));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(), fncThreePictures()));
        store(name, "ScrollingSpeed", "10");
        // Stored as decimal text, 4219008, with red in the lowest byte: the background is (128,
        // 96, 64), a different colour from the red picture being looked for.
        store(name, "BgColor", QString::number(0x00406080));
        store(name, "UseDesktop", "0");
        store(name, "PlayMusic", "0");
        return path;
    }
    // SaveSetting runs in the test process and finds its folder through the environment, so the
    // variable is switched around this one call.
    void store(const QString& application, const char* key, const QString& value) {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        registry::SaveSetting(application, "SETTINGS", key, value);
        qputenv("XDG_CONFIG_HOME", saved);
    }
    // Waits until the first picture shows on the screen, then until it has moved.
    void expectSliding(ProgramRun& run) {
        ASSERT_TRUE(fncWaitFor(
            [&] {
                const QImage shot = fncScreenshot();
                // The first picture is centred and 320 pixels wide, so it crosses the middle row
                // and steps of 8 cannot jump over it.
                for (int x = 0; x < shot.width(); x += 8)
                    if (fncNear(shot.pixel(x, shot.height() / 2), kFirstPicture))
                        return true;
                return false;
            },
            10000))
            << run.errors().toStdString();
        const QImage before = fncScreenshot();
        QThread::msleep(200);
        EXPECT_TRUE(fncImagesDiffer(before, fncScreenshot()));
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(SlidingProgram, SlowMovesLeaveItRunningA45PixelJumpEndsIt) {
    // Parks the pointer before the program starts, so the first move, to (310, 320), is at most 20
    // pixels on either axis from a known place.
    fncXdotool({"mousemove", "300", "300"});
    ProgramRun run(makeSaver("Jump"), {"/S"}, config_.path());
    expectSliding(run);
    // Moves of 44 pixels at a time, each from the last position taken.
    for (const char* x : {"310", "354", "398"}) {
        fncXdotool({"mousemove", x, "320"});
        // The pause lets each move arrive by itself. If 310 to 398 came through as one move, it
        // would be a jump of 88 and end the run.
        QThread::msleep(100);
    }
    EXPECT_FALSE(run.waitForEnd(400));
    // From 398 to 443 is 45 pixels, one more than the steps before, with y unchanged so that x
    // alone decides.
    fncXdotool({"mousemove", "443", "320"});
    EXPECT_TRUE(run.waitForEnd(1500));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(SlidingProgram, AKeyEndsIt) {
    fncXdotool({"mousemove", "300", "300"});
    ProgramRun run(makeSaver("Key"), {"/S"}, config_.path());
    expectSliding(run);
    fncXdotool({"key", "x"});
    EXPECT_TRUE(run.waitForEnd(1500));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(SlidingProgram, APreviewSlidesInsideItsHost) {
    const QString saver = makeSaver("Preview");
    // Declared before the preview so that it is destroyed after it. Being frameless, its picture
    // area matches the screen rectangle captured below, and the black background cannot pass for
    // the red picture.
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setStyleSheet("background: #000000");
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    ProgramRun preview(saver, {"/p", QString::number(host->winId())}, config_.path());
    // One child window means the program has attached itself to the host; before that a screenshot
    // would show just the black widget.
    ASSERT_TRUE(fncWaitFor([&] { return fncChildWindows(host->winId()).size() == 1; }, 10000))
        << preview.errors().toStdString();
    const QRect area(40, 40, 200, 150);
    ASSERT_TRUE(fncWaitFor(
        [&] {
            const QImage shot = fncScreenshot().copy(area);
            for (int x = 0; x < shot.width(); x += 4)
                if (fncNear(shot.pixel(x, 75), kFirstPicture))
                    return true;
            return false;
        },
        5000));
    // Compares the host's area alone, so changes elsewhere on the screen do not count as sliding.
    const QImage before = fncScreenshot().copy(area);
    QThread::msleep(150);
    EXPECT_TRUE(fncImagesDiffer(before, fncScreenshot().copy(area)));
    // Input does nothing to a preview.
    fncXdotool({"mousemove", "100", "100", "click", "1"});
    // This move is 100 pixels across and 70 down from the click, both inside the host and over the
    // 45-pixel limit, so a full run would have ended.
    fncXdotool({"mousemove", "200", "170"});
    EXPECT_FALSE(preview.waitForEnd(500));
}
