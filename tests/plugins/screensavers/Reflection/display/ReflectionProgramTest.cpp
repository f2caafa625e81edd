// The reflection screensaver run on the X display: a moving mirror image below the picture, and
// a click on it ends the show.
#include "platform/registry/ProgramSettings.h"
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

constexpr QRgb kBackground = qRgb(0x80, 0x60, 0x40);  // stored as 0x00406080

class ReflectionProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }
    QString makeSaver(const QString& name) {
        QFile program(pixmoor::test::builtFile(REFLECTION_SAVER));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(), {fncThreePictures().first()}));
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        registry::SaveSetting(name, "SETTINGS", "BgColor", QString::number(0x00406080));
        registry::SaveSetting(name, "SETTINGS", "UseDesktop", "0");
        registry::SaveSetting(name, "SETTINGS", "PlayMusic", "0");
        qputenv("XDG_CONFIG_HOME", saved);
        return path;
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(ReflectionProgram, AWavingMirrorImageBelowThePictureAndAClickOnItEnds) {
    ProgramRun run(makeSaver("Mirror"), {"/S"}, config_.path());
    // The picture (320 x 200, red) centred with 150 pixels kept free below it.
    const QPoint origin((screen_.width() - 320) / 2, (screen_.height() - 350) / 2);
    ASSERT_TRUE(fncWaitFor(
        [&] {
            return fncNear(fncScreenshot().pixel(origin + QPoint(160, 100)), qRgb(220, 40, 40));
        },
        10000))
        << run.errors().toStdString();
    // Below it, the band: the picture's colours over the background, fading downwards.
    const QRect band(origin.x() - 20, origin.y() + 200, 360, 100);
    const QPoint nearTop = origin + QPoint(160, 206);
    ASSERT_TRUE(
        fncWaitFor([&] { return !fncNear(fncScreenshot().pixel(nearTop), kBackground, 8); }, 15000));
    const QImage shot = fncScreenshot();
    EXPECT_GT(qRed(shot.pixel(nearTop)), qRed(kBackground));
    EXPECT_TRUE(fncNear(shot.pixel(origin + QPoint(160, 298)), kBackground, 8));
    // The wave moves: the band changes over time.
    const QImage first = shot.copy(band);
    EXPECT_TRUE(
        fncWaitFor([&] { return fncImagesDiffer(first, fncScreenshot().copy(band)); }, 15000));
    // A small mouse move leaves it running; a click on the band ends it.
    fncXdotool({"mousemove", "10", "10"});
    fncXdotool({"mousemove", "13", "11"});
    EXPECT_FALSE(run.waitForEnd(700));
    const QPoint onBand = band.center();
    fncXdotool(
        {"mousemove", QString::number(onBand.x()), QString::number(onBand.y()), "click", "1"});
    ASSERT_TRUE(run.waitForEnd(1500));
    EXPECT_EQ(run.exitCode(), 0);
}
