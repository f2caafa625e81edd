// A screensaver template program (the runtime without an effect) run on the X display: full
// screen, as a copy without pictures, inside a preview host window, and several instances
// coordinated through the clipboard.
#include "platform/registry/ProgramSettings.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

constexpr QRgb kBackground = qRgb(0x80, 0x60, 0x40);  // stored as 0x00406080

class TemplateProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }

    // A generated screensaver: the template with the three test pictures, named `name`.scr,
    // with the common settings stored for it.
    QString makeSaver(const QString& name, const QString& templatePath = pixmoor::test::builtFile(TEST_SAVER),
                      bool sound = false) {
        QFile program(templatePath);
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".scr");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(), fncThreePictures()));
        store(name, "Transition", "1");
        store(name, "BgColor", QString::number(0x00406080));
        store(name, "UseDesktop", "0");
        store(name, "PlayMusic", sound ? "1" : "0");
        return path;
    }
    void store(const QString& application, const char* key, const QString& value) {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        registry::SaveSetting(application, "SETTINGS", key, value);
        qputenv("XDG_CONFIG_HOME", saved);
    }
    // Waits until the screen's centre shows `colour`.
    bool centreShows(QRgb colour, int timeoutMs) {
        return fncWaitFor(
            [&] {
                const QImage shot = fncScreenshot();
                return fncNear(shot.pixel(shot.rect().center()), colour);
            },
            timeoutMs);
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(TemplateProgram, FullScreenShowsThePicturesInTurnUntilAKey) {
    // With its sound on: the audio output plays it, or refuses it where there is none.
    ProgramRun run(makeSaver("FullScreen", pixmoor::test::builtFile(TEST_SAVER), true), {"/S"}, config_.path());
    // The first picture (320 x 200, red) centred on the background colour.
    ASSERT_TRUE(centreShows(qRgb(220, 40, 40), 10000)) << run.errors().toStdString();
    const QImage first = fncScreenshot();
    const QPoint origin((screen_.width() - 320) / 2, (screen_.height() - 200) / 2);
    EXPECT_TRUE(fncNear(first.pixel(origin + QPoint(20, 20)), qRgb(220, 40, 40)));
    EXPECT_TRUE(fncNear(first.pixel(origin + QPoint(-10, 20)), kBackground, 4));
    EXPECT_TRUE(fncNear(first.pixel(5, 5), kBackground, 4));
    // After "Transition" (1 s) the second picture (green) shows.
    ASSERT_TRUE(centreShows(qRgb(40, 200, 60), 3000));
    EXPECT_TRUE(fncImagesDiffer(first, fncScreenshot()));
    // Moving the mouse leaves it running; a typed key ends it.
    fncXdotool({"mousemove", "10", "10"});
    fncXdotool({"mousemove", "300", "200"});
    EXPECT_FALSE(run.waitForEnd(700));
    fncXdotool({"key", "a"});
    ASSERT_TRUE(run.waitForEnd(1500));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(TemplateProgram, TheDesktopSnapshotStaysTheBackground) {
    // Something on the desktop before the screensaver starts.
    auto marker = std::make_unique<QWidget>();
    marker->setWindowFlag(Qt::FramelessWindowHint);
    marker->setStyleSheet("background: #ff00ff");
    marker->setGeometry(0, 0, 120, 120);
    marker->show();
    ASSERT_TRUE(fncWaitFor(
        [] { return fncNear(fncScreenshot().pixel(60, 60), qRgb(255, 0, 255), 4); }, 15000));
    const QString saver = makeSaver("Desktop");
    store("Desktop", "UseDesktop", "1");
    ProgramRun run(saver, {"/S"}, config_.path());
    ASSERT_TRUE(centreShows(qRgb(220, 40, 40), 10000));
    // Gone from the desktop, the marker stays in the snapshot, also after a picture change.
    marker.reset();
    ASSERT_TRUE(centreShows(qRgb(40, 200, 60), 3000));
    EXPECT_TRUE(fncNear(fncScreenshot().pixel(60, 60), qRgb(255, 0, 255), 4));
}

TEST_F(TemplateProgram, ACopyWithoutPicturesEndsAtOnce) {
    const QString bare = dir_.file("Bare.scr");
    ASSERT_TRUE(QFile::copy(pixmoor::test::builtFile(TEST_SAVER), bare));
    for (const QStringList& arguments : {QStringList{}, QStringList{"/S"}}) {
        ProgramRun run(bare, arguments, config_.path());
        ASSERT_TRUE(run.waitForEnd(5000));
        EXPECT_EQ(run.exitCode(), 0);
    }
    // The template itself (its ".scr" twin does not exist) ends the same way.
    ProgramRun run(pixmoor::test::builtFile(TEST_SAVER), {}, config_.path());
    ASSERT_TRUE(run.waitForEnd(5000));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(TemplateProgram, APreviewLivesInItsHostAndLetsOnlyAFullScreenRunBeside) {
    const QString saver = makeSaver("Preview");
    auto host = std::make_unique<QWidget>();
    host->setWindowFlag(Qt::FramelessWindowHint);
    host->setGeometry(40, 40, 200, 150);
    host->show();
    ASSERT_TRUE(fncWaitFor([&] { return host->isVisible(); }, 15000));
    const unsigned long hostId = host->winId();
    QGuiApplication::clipboard()->setText("something else");

    ProgramRun preview(saver, {"/p", QString::number(hostId)}, config_.path());
    ASSERT_TRUE(fncWaitFor([&] { return fncChildWindows(hostId).size() == 1; }, 10000))
        << preview.errors().toStdString();
    EXPECT_EQ(fncChildWindows(hostId).first().geometry, QRect(0, 0, 200, 150));
    // The first picture, scaled to the host.
    ASSERT_TRUE(fncWaitFor(
        [&] { return fncNear(fncScreenshot().pixel(140, 115), qRgb(220, 40, 40)); }, 15000));
    EXPECT_TRUE(fncWaitFor([] { return QGuiApplication::clipboard()->text() == "Preview"; }, 15000));
    // Input does nothing to a preview.
    fncXdotool({"mousemove", "100", "100", "click", "1"});
    fncXdotool({"key", "a"});
    EXPECT_FALSE(preview.waitForEnd(700));

    // Under "Preview", a full-screen instance of the same program starts beside it.
    {
        ProgramRun full(saver, {"/S"}, config_.path());
        EXPECT_TRUE(centreShows(qRgb(220, 40, 40), 10000));
        EXPECT_TRUE(full.running());
    }
    // Under any other clipboard text, a second instance ends at once.
    QGuiApplication::clipboard()->setText("not the signal");
    ProgramRun refused(saver, {"/S"}, config_.path());
    ASSERT_TRUE(refused.waitForEnd(5000));
    EXPECT_EQ(refused.exitCode(), 0);
    EXPECT_TRUE(preview.running());

    // The preview ends with its host.
    host.reset();
    EXPECT_TRUE(preview.waitForEnd(5000));
}

TEST_F(TemplateProgram, ATemplateThatClearsTheClipboardClearsItAtEveryStart) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("kept until a start");
    ProgramRun settings(makeSaver("Clearing", pixmoor::test::builtFile(TEST_SAVER_CLEARING)), {"/c"}, config_.path());
    EXPECT_TRUE(fncWaitFor([&] { return clipboard->text().isEmpty(); }, 15000));
    EXPECT_TRUE(settings.running());
}
