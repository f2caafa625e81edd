// The lens screensaver template run on the X display from a generated pack: the lens moving
// by itself, following the mouse, ending on a key, and the plain picture in a preview.
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/StoredSettings.h"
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

using namespace pixmoor::test;

namespace {

// Runs the built lens screensaver as a process of its own and judges it by screenshots of the X
// display. makeSaver writes the program with one checkered picture and stores its settings in the
// scratch config directory; it has to finish before ProgramRun starts the program with that
// directory. The tests wait until the checkerboard is on the screen, take a shot of its area and
// compare later shots with it. Without an X display they are skipped.
const QColor kDark(30, 30, 120);
const QColor kLight(240, 220, 90);

class LensProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }

    // A generated lens screensaver of one checkered picture, 400 x 300.
    QString makeSaver(const QString& name, const QString& autoMove) {
        QFile program(pixmoor::test::builtFile(LENS_SAVER));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(),
                                    {{"a", fncCheckerJpeg(QSize(400, 300), 10, kDark, kLight)}}));
        // The first pair names its type because the list's element type is deduced from it; the
        // braced pairs after it cannot supply one.
        for (const auto& [key, value] : {std::pair<const char*, QString>{"UseDesktop", "0"},
                                         {"PlayMusic", "0"},
                                         {"LensAutoMove", autoMove}})
            subStoreSetting(config_.path(), name, key, value);
        return path;
    }
    // The picture's area on the screen, once it shows the checkerboard.
    QRect waitForPicture(int timeoutMs) {
        const QRect area(screen_.center() - QPoint(200, 150), QSize(400, 300));
        const bool shown = fncWaitFor(
            [&] {
                const QImage shot = fncScreenshot();
                // The squares are 10 pixels wide, so x 5 and 15 fall in the middle of the first
                // two, clear of blurred edges and of a position off by one. The two colours differ
                // by 210 in red, so a tolerance of 40 cannot confuse them.
                return fncNear(shot.pixel(area.topLeft() + QPoint(5, 5)), kLight.rgb(), 40) &&
                       fncNear(shot.pixel(area.topLeft() + QPoint(15, 5)), kDark.rgb(), 40);
            },
            timeoutMs);
        // A default QRect is invalid, which is how callers recognise a timeout.
        return shown ? area : QRect();
    }
    static QImage shotOf(const QRect& area) { return fncScreenshot().copy(area); }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(LensProgram, TheLensMovesByItselfUntilAKeyIsTyped) {
    ProgramRun run(makeSaver("LensAuto", "1"), {"/S"}, config_.path());
    const QRect area = waitForPicture(10000);
    ASSERT_TRUE(area.isValid()) << run.errors().toStdString();
    const QImage first = shotOf(area);
    QThread::msleep(1000);
    EXPECT_TRUE(fncImagesDiffer(first, shotOf(area)));
    fncXdotool({"mousemove", "10", "10"});
    fncXdotool({"mousemove", QString::number(screen_.center().x()),
                QString::number(screen_.center().y())});
    // Here the wait has to time out: with auto-move on, the two mouse moves must not end the
    // program.
    EXPECT_FALSE(run.waitForEnd(700));
    fncXdotool({"key", "a"});
    ASSERT_TRUE(run.waitForEnd(1000));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(LensProgram, WithoutAutoMoveNothingChangesUntilTheMouseMoves) {
    // Parks the pointer in the corner before the start, so that the move further down is a real
    // one onto the picture.
    fncXdotool({"mousemove", "0", "0"});
    ProgramRun run(makeSaver("LensMouse", "0"), {"/S"}, config_.path());
    const QRect area = waitForPicture(10000);
    ASSERT_TRUE(area.isValid()) << run.errors().toStdString();
    const QImage plain = shotOf(area);
    QThread::msleep(500);
    // Half a second without a change shows that the lens does not move by itself.
    EXPECT_FALSE(fncImagesDiffer(plain, shotOf(area)));
    fncXdotool({"mousemove", QString::number(area.center().x() + 7),
                QString::number(area.center().y() + 3)});
    EXPECT_TRUE(fncWaitFor([&] { return fncImagesDiffer(plain, shotOf(area)); }, 15000));
    EXPECT_TRUE(run.running());
    fncXdotool({"click", "1"});
    ASSERT_TRUE(run.waitForEnd(1000));
}

TEST_F(LensProgram, APreviewShowsThePlainPicture) {
    // Auto-move is on, so the still picture at the end shows that a preview ignores it.
    const QString saver = makeSaver("LensPreview", "1");
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    // winId creates the native window if need be; the preview process receives this number and
    // puts its own window inside.
    const unsigned long hostId = host->winId();
    ProgramRun preview(saver, {"/p", QString::number(hostId)}, config_.path());
    ASSERT_TRUE(fncWaitFor([&] { return fncChildWindows(hostId).size() == 1; }, 10000))
        << preview.errors().toStdString();
    const QRect area(40, 40, 200, 150);
    // The picture scaled to the host: checkered, and still.
    ASSERT_TRUE(fncWaitFor(
        [&] {
            // 400 x 300 shown at 200 x 150 halves the squares to 5 pixels, so x 2 and 7 are the
            // middles of the first two.
            const QImage shot = shotOf(area);
            return fncNear(shot.pixel(2, 2), kLight.rgb(), 50) &&
                   fncNear(shot.pixel(7, 2), kDark.rgb(), 50);
        },
        5000));
    const QImage first = shotOf(area);
    QThread::msleep(700);
    EXPECT_FALSE(fncImagesDiffer(first, shotOf(area)));
    EXPECT_TRUE(preview.running());
}
