// The slide-show template inside the program: the resource the generators read is the template
// as last built, and a show made of it runs.
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace pixmoor::test {
namespace {

TEST(SlideShowResource, TheProgramCarriesTheCurrentTemplateAndAShowOfItRuns) {
    QFile resource(QStringLiteral(":/PLUGINS/SLIDESHOW"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray carried = resource.readAll();
    // The bytes are compared before the display check, so a stale resource is reported even where
    // no show can run.
    EXPECT_EQ(carried, readAll(pixmoor::test::builtFile(PICTORAMA)));
    if (!fncHasX11Display())
        GTEST_SKIP() << "running a show needs an X display";

    ScratchDir dir;
    ScratchDir config;
    const QString show = dir.file(QStringLiteral("Holiday.exe"));
    // The show is built from the bytes read out of the resource, not from the template file, so
    // the run below exercises what the program really carries.
    ASSERT_TRUE(subWriteProgram(show, carried, fncThreePictures(), ImagePack::SlideOptions{0x00203040, 1}));
    ProgramRun run(show, {}, config.path());
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    // Polls for up to ten seconds until the centre of the screen turns red, which shows that a
    // picture is up before the clicks are sent.
    ASSERT_TRUE(fncWaitFor([&] { return fncNear(fncScreenshot().pixel(centre), qRgb(220, 40, 40)); }, 10000))
        << run.errors().toStdString();
    // Two clicks 80 ms apart make a double click, which has to end the show within five seconds.
    fncXdotool({"mousemove", "5", "5", "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(run.waitForEnd(5000));
    EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
}

}  // namespace
}  // namespace pixmoor::test
