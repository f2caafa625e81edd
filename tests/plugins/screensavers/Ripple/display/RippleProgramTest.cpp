// The ripple screensaver template run on the X display from a generated pack: ripples that
// start by themselves, a run that outlives mouse moves and ends on a key, and the plain
// picture in a preview.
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

const QColor kDark(120, 30, 30);
const QColor kLight(90, 220, 240);

class RippleProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }

    // A generated ripple screensaver of one checkered picture, 400 x 300, a ripple every
    // 200 ms.
    QString makeSaver(const QString& name) {
        QFile program(pixmoor::test::builtFile(RIPPLE_SAVER));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(),
                                    {{"a", fncCheckerJpeg(QSize(400, 300), 10, kDark, kLight)}}));
        for (const auto& [key, value] :
             {std::pair{"UseDesktop", "0"}, {"PlayMusic", "0"}, {"rippleCount", "200"}})
            subStoreSetting(config_.path(), name, key, value);
        return path;
    }
    static QImage shotOf(const QRect& area) { return fncScreenshot().copy(area); }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(RippleProgram, RipplesSpreadUntilAKeyIsTyped) {
    ProgramRun run(makeSaver("RippleRun"), {"/S"}, config_.path());
    const QRect area(screen_.center() - QPoint(200, 150), QSize(400, 300));
    ASSERT_TRUE(fncWaitFor(
        [&] {
            const QImage shot = shotOf(area);
            return fncNear(shot.pixel(5, 5), kLight.rgb(), 40) &&
                   fncNear(shot.pixel(15, 5), kDark.rgb(), 40);
        },
        10000))
        << run.errors().toStdString();
    QThread::msleep(300);
    const QImage first = shotOf(area);
    // Ripples start at random times and places: the picture moves within a few seconds.
    EXPECT_TRUE(fncWaitFor([&] { return fncImagesDiffer(first, shotOf(area)); }, 15000));
    fncXdotool({"mousemove", "10", "10"});
    fncXdotool(
        {"mousemove", QString::number(area.center().x()), QString::number(area.center().y())});
    EXPECT_FALSE(run.waitForEnd(700));
    fncXdotool({"key", "a"});
    ASSERT_TRUE(run.waitForEnd(1000));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(RippleProgram, APreviewShowsThePlainPicture) {
    const QString saver = makeSaver("RipplePreview");
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    const unsigned long hostId = host->winId();
    ProgramRun preview(saver, {"/p", QString::number(hostId)}, config_.path());
    ASSERT_TRUE(fncWaitFor([&] { return fncChildWindows(hostId).size() == 1; }, 10000))
        << preview.errors().toStdString();
    const QRect area(40, 40, 200, 150);
    ASSERT_TRUE(fncWaitFor(
        [&] {
            const QImage shot = shotOf(area);
            return fncNear(shot.pixel(2, 2), kLight.rgb(), 50) &&
                   fncNear(shot.pixel(7, 2), kDark.rgb(), 50);
        },
        5000));
    // No ripples in a preview, however long it runs.
    const QImage first = shotOf(area);
    QThread::msleep(1200);
    EXPECT_FALSE(fncImagesDiffer(first, shotOf(area)));
    EXPECT_TRUE(preview.running());
}
