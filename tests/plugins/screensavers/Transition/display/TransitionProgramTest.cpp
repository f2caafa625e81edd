// The region transition screensaver run on the X display: a reveal grows over the background,
// a typed key ends it at once while a small mouse move does not, and reveals run in a preview.
#include "platform/registry/ProgramSettings.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

constexpr QRgb kBackground = qRgb(0x80, 0x60, 0x40);  // stored as 0x00406080
constexpr QRgb kPictureColours[] = {qRgb(220, 40, 40), qRgb(40, 200, 60), qRgb(40, 70, 220)};

bool fncShowsAPicture(QRgb pixel) {
    return std::any_of(std::begin(kPictureColours), std::end(kPictureColours),
                       [&](QRgb colour) { return fncNear(pixel, colour); });
}

class TransitionProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }
    // A generated screensaver of the three test pictures revealing from the left in `count`
    // steps of 60 ms.
    QString makeSaver(const QString& name, int count) {
        QFile program(pixmoor::test::builtFile(TRANSITION_SAVER));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(), fncThreePictures()));
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        const std::pair<const char*, QString> values[] = {
            {"Transition", "1"},
            {"BgColor", QString::number(0x00406080)},
            {"UseDesktop", "0"},
            {"PlayMusic", "0"},
            {"TransitionStyle", "0"},
            {"TransitionSpeed", "60"},
            {"TransitionCount", QString::number(count)}};
        for (const auto& [key, value] : values)
            registry::SaveSetting(name, "SETTINGS", key, value);
        qputenv("XDG_CONFIG_HOME", saved);
        return path;
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(TransitionProgram, ARevealGrowsFromTheLeftOverTheBackgroundAndAKeyEndsIt) {
    ProgramRun run(makeSaver("Reveal", 40), {"/S"}, config_.path());
    // The first picture (320 x 200, red) is centred; from the left, its left part shows first
    // while its right part still shows the background.
    const QPoint origin((screen_.width() - 320) / 2, (screen_.height() - 200) / 2);
    const QPoint left = origin + QPoint(40, 100);
    const QPoint right = origin + QPoint(280, 100);
    QImage half;
    ASSERT_TRUE(fncWaitFor(
        [&] {
            half = fncScreenshot();
            return fncNear(half.pixel(left), qRgb(220, 40, 40)) &&
                   fncNear(half.pixel(right), kBackground, 4);
        },
        10000))
        << run.errors().toStdString();
    ASSERT_TRUE(
        fncWaitFor([&] { return fncNear(fncScreenshot().pixel(right), qRgb(220, 40, 40)); }, 15000));
    EXPECT_TRUE(fncImagesDiffer(half, fncScreenshot()));
    // A small mouse move leaves it running; a key typed in the middle of a reveal ends it
    // within a second (two on a loaded machine).
    fncXdotool({"mousemove", "10", "10"});
    fncXdotool({"mousemove", "14", "12"});
    EXPECT_FALSE(run.waitForEnd(700));
    ASSERT_TRUE(fncWaitFor(
        [&] {
            return fncShowsAPicture(fncScreenshot().pixel(left)) &&
                   fncNear(fncScreenshot().pixel(right), kBackground, 4);
        },
        8000));
    QElapsedTimer clock;
    clock.start();
    fncXdotool({"key", "a"});
    ASSERT_TRUE(run.waitForEnd(3000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(TransitionProgram, RevealsRunInsideAPreview) {
    const QString saver = makeSaver("InPreview", 20);
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    const unsigned long hostId = host->winId();
    ProgramRun preview(saver, {"/p", QString::number(hostId)}, config_.path());
    ASSERT_TRUE(fncWaitFor([&] { return fncChildWindows(hostId).size() == 1; }, 10000))
        << preview.errors().toStdString();
    // A later picture revealed from the left inside the host: part picture, part background.
    const QPoint left(40 + 20, 40 + 75);
    const QPoint right(40 + 180, 40 + 75);
    EXPECT_TRUE(fncWaitFor(
        [&] {
            const QImage shot = fncScreenshot();
            return fncShowsAPicture(shot.pixel(left)) && fncNear(shot.pixel(right), kBackground, 4);
        },
        8000));
    EXPECT_TRUE(fncWaitFor([&] { return fncShowsAPicture(fncScreenshot().pixel(right)); }, 15000));
    EXPECT_TRUE(preview.running());
    host.reset();
    EXPECT_TRUE(preview.waitForEnd(5000));
}
