// The fireworks screensaver run on the X display: rockets over the picture full screen, a
// mouse move leaves it running, a typed key ends it; the preview shows the plain picture.
#include "platform/registry/ProgramSettings.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

constexpr QRgb kBackground = qRgb(0x80, 0x60, 0x40);  // stored as 0x00406080
constexpr QRgb kGrey = qRgb(90, 90, 90);

class FireworksSaver : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }

    // A generated fireworks screensaver of one large grey picture, rockets every 20 ms.
    QString makeSaver(const QString& name) {
        QFile program(pixmoor::test::builtFile(FIREWORKS_SAVER));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        const QSize picture = screen_.size() - QSize(80, 60);
        EXPECT_TRUE(subWriteProgram(path, program.readAll(),
                                    {{"a", fncSolidJpeg(picture, QColor(kGrey))}}));
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        for (const auto& [key, value] : {std::pair{"BgColor", QString::number(0x00406080)},
                                         {"PlayMusic", "0"},
                                         {"LaunchRate", "20"},
                                         {"RocketSpeed", "40"},
                                         {"TailLength", "20"}})
            registry::SaveSetting(name, "SETTINGS", key, value);
        qputenv("XDG_CONFIG_HOME", saved);
        return path;
    }
    bool centreShows(QRgb colour, int timeoutMs) {
        return fncWaitFor([&] { return fncNear(fncScreenshot().pixel(screen_.center()), colour); },
                          timeoutMs);
    }
    // How many pixels of the picture's area differ from its grey.
    int sparksIn(const QImage& shot) const {
        int count = 0;
        const QRect area = screen_.adjusted(60, 50, -60, -50);
        for (int y = area.top(); y < area.bottom(); y += 2)
            for (int x = area.left(); x < area.right(); x += 2)
                count += !fncNear(shot.pixel(x, y), kGrey, 30);
        return count;
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(FireworksSaver, RocketsBurstOverThePictureUntilATypedKey) {
    ProgramRun run(makeSaver("Rockets"), {"/S"}, config_.path());
    // The picture fades in on the background colour.
    ASSERT_TRUE(centreShows(kGrey, 10000)) << run.errors().toStdString();
    EXPECT_TRUE(fncNear(fncScreenshot().pixel(5, 5), kBackground, 4));
    // Sparks come and go: two screenshots a second apart differ, both with sparks.
    ASSERT_TRUE(fncWaitFor([&] { return sparksIn(fncScreenshot()) > 20; }, 15000));
    const QImage first = fncScreenshot();
    QTest::qWait(1000);
    const QImage second = fncScreenshot();
    EXPECT_TRUE(fncImagesDiffer(first, second));
    EXPECT_GT(sparksIn(second), 20);
    // Moving the mouse and a key that types nothing leave it running; a typed key ends it.
    fncXdotool({"mousemove", "10", "10"});
    fncXdotool({"mousemove", "300", "200"});
    fncXdotool({"key", "shift"});
    EXPECT_FALSE(run.waitForEnd(700));
    fncXdotool({"key", "a"});
    ASSERT_TRUE(run.waitForEnd(1000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(FireworksSaver, APreviewShowsThePlainPicture) {
    const QString saver = makeSaver("Preview");
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    const unsigned long hostId = host->winId();
    ProgramRun preview(saver, {"/p", QString::number(hostId)}, config_.path());
    ASSERT_TRUE(fncWaitFor([&] { return fncChildWindows(hostId).size() == 1; }, 10000))
        << preview.errors().toStdString();
    ASSERT_TRUE(fncWaitFor([] { return fncNear(fncScreenshot().pixel(140, 115), kGrey); }, 15000));
    // No rocket ever: the preview stays the same.
    const QImage first = fncScreenshot().copy(40, 40, 200, 150);
    QTest::qWait(1000);
    EXPECT_FALSE(fncImagesDiffer(first, fncScreenshot().copy(40, 40, 200, 150)));
    EXPECT_TRUE(preview.running());
}
