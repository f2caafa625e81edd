// The sprite templates run on the X display from generated packs: the sprites move over the
// pictures as they change, a small mouse move leaves them running, a typed key ends the run,
// and a preview shows the picture without sprites.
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

constexpr QRgb kBackground = qRgb(0x80, 0x60, 0x40);  // stored as 0x00406080
constexpr QRgb kFirstPicture = qRgb(220, 40, 40);

class SpriteProgram : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }
    QString templatePath() const {
        return QString::fromUtf8(GetParam()).contains("Sleighjump") ? pixmoor::test::builtFile(SLEIGHJUMP) : pixmoor::test::builtFile(ORBLEAP);
    }
    QString keyPrefix() const {
        return templatePath() == pixmoor::test::builtFile(SLEIGHJUMP) ? QStringLiteral("Santa") : QStringLiteral("Balls");
    }
    // A screensaver made from the template with the three test pictures, changing pictures
    // every `transition` seconds.
    QString makeSaver(const QString& name, const char* transition = "60") {
        QFile program(templatePath());
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(), fncThreePictures()));
        store(name, "Transition", transition);
        store(name, "BgColor", QString::number(0x00406080));
        store(name, "UseDesktop", "0");
        store(name, "PlayMusic", "0");
        store(name, keyPrefix() + "Speed", "10");
        store(name, keyPrefix() + "Count", "99");  // more than the table: the maximum
        return path;
    }
    void store(const QString& application, const QString& key, const QString& value) {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        registry::SaveSetting(application, "SETTINGS", key, value);
        qputenv("XDG_CONFIG_HOME", saved);
    }
    // Sampled pixels of the screen around the centred first picture that are not the background.
    int spritePixels(const QImage& shot) const {
        QRect picture(0, 0, 330, 210);
        picture.moveCenter(screen_.center());
        int count = 0;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                count += !picture.contains(x, y) && !fncNear(shot.pixel(x, y), kBackground, 6);
        return count;
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_P(SpriteProgram, SpritesMoveOverThePictureUntilAKey) {
    fncXdotool({"mousemove", "200", "200"});
    ProgramRun run(makeSaver(GetParam(), "2"), {"/S"}, config_.path());
    ASSERT_TRUE(fncWaitFor([&] { return spritePixels(fncScreenshot()) > 200; }, 10000))
        << run.errors().toStdString();
    // The picture changes under the sprites (the second one is green), and they go on.
    ASSERT_TRUE(fncWaitFor(
        [&] { return fncNear(fncScreenshot().pixel(screen_.center()), qRgb(40, 200, 60)); }, 15000));
    QImage before = fncScreenshot();
    QThread::msleep(300);
    EXPECT_TRUE(fncImagesDiffer(before, fncScreenshot()));
    // A small mouse move leaves the run going; a typed key ends it within a second.
    fncXdotool({"mousemove", "210", "205"});
    EXPECT_FALSE(run.waitForEnd(500));
    fncXdotool({"key", "x"});
    EXPECT_TRUE(run.waitForEnd(1500));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_P(SpriteProgram, APreviewShowsThePictureWithoutSprites) {
    const QString saver = makeSaver(QStringLiteral("Preview") + GetParam());
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    ProgramRun preview(saver, {"/p", QString::number(host->winId())}, config_.path());
    ASSERT_TRUE(
        fncWaitFor([&] { return fncNear(fncScreenshot().pixel(140, 115), kFirstPicture); }, 10000))
        << preview.errors().toStdString();
    const QRect area(40, 40, 200, 150);
    const QImage first = fncScreenshot().copy(area);
    QThread::msleep(500);
    EXPECT_FALSE(fncImagesDiffer(first, fncScreenshot().copy(area)));
    EXPECT_TRUE(preview.running());
}

INSTANTIATE_TEST_SUITE_P(Templates, SpriteProgram, testing::Values("Sleighjump", "Orbleap"));
