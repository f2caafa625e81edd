// The fireworks greeting program on the X display: its window of the picture's size at the
// screen centre, a click that bursts, "f" to full screen and back, "F" to end, one instance.
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/TemplateRun.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::test;

namespace {

constexpr QRgb kGrey = qRgb(90, 90, 90);
const QSize kPicture(360, 240);

class FireworksGreetingProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!fncHasX11Display())
            GTEST_SKIP() << "needs an X display";
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }
    QString makeGreeting(const QString& name) {
        QFile program(pixmoor::test::builtFile(FIREWORKS_GREETING));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        const QString path = dir_.file(name + ".exe");
        EXPECT_TRUE(subWriteProgram(path, program.readAll(),
                                    {{"Single", fncSolidJpeg(kPicture, QColor(kGrey))}}));
        return path;
    }
    // The geometry of the visible window of process `pid` (empty while there is none).
    static QRect windowOf(qint64 pid) {
        const QString id = fncXdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
                               .section('\n', 0, 0);
        if (id.isEmpty())
            return QRect();
        const QString shell = fncXdotool({"getwindowgeometry", "--shell", id});
        const auto value = [&](const char* name) {
            const QRegularExpression re(QStringLiteral("%1=(-?\\d+)").arg(name));
            return re.match(shell).captured(1).toInt();
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }
    static bool waitForWindow(qint64 pid, const QRect& geometry, int timeoutMs = 10000) {
        return fncWaitFor([&] { return windowOf(pid) == geometry; }, timeoutMs);
    }

    QRect screen_;
    ScratchDir dir_;
    ScratchDir config_;
};

}  // namespace

TEST_F(FireworksGreetingProgram, AClickBurstsFTogglesFullScreenAndUpperCaseFEnds) {
    ProgramRun run(makeGreeting("Card"), {}, config_.path());
    const QRect centred(QPoint((screen_.width() - kPicture.width()) / 2,
                               (screen_.height() - kPicture.height()) / 2),
                        kPicture);
    ASSERT_TRUE(waitForWindow(run.pid(), centred))
        << windowOf(run.pid()).x() << " " << run.errors().toStdString();
    ASSERT_TRUE(
        fncWaitFor([&] { return fncNear(fncScreenshot().pixel(screen_.center()), kGrey); }, 15000));
    // Nothing moves before a click; a click bursts.
    const QImage still = fncScreenshot().copy(centred);
    QTest::qWait(300);
    EXPECT_FALSE(fncImagesDiffer(still, fncScreenshot().copy(centred)));
    const QPoint click = centred.center() + QPoint(0, 60);
    fncXdotool({"mousemove", QString::number(click.x()), QString::number(click.y()), "click", "1"});
    EXPECT_TRUE(
        fncWaitFor([&] { return fncImagesDiffer(still, fncScreenshot().copy(centred)); }, 15000));
    // "f" goes full screen with the picture centred, "f" again back to the picture's size.
    fncXdotool({"key", "f"});
    ASSERT_TRUE(waitForWindow(run.pid(), screen_));
    EXPECT_TRUE(fncNear(fncScreenshot().pixel(screen_.center()), kGrey, 40));
    EXPECT_TRUE(fncNear(fncScreenshot().pixel(5, 5), qRgb(0, 0, 0), 4));
    fncXdotool({"key", "f"});
    ASSERT_TRUE(waitForWindow(run.pid(), centred));
    // A second start while this one runs ends at once.
    {
        ProgramRun second(dir_.file("Card.exe"), {}, config_.path());
        EXPECT_TRUE(second.waitForEnd(15000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    EXPECT_TRUE(run.running());
    fncXdotool({"key", "F"});
    ASSERT_TRUE(run.waitForEnd(5000));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(FireworksGreetingProgram, WithoutAPictureItEndsWithoutAWindow) {
    const QString bare = dir_.file("Bare.exe");
    ASSERT_TRUE(QFile::copy(pixmoor::test::builtFile(FIREWORKS_GREETING), bare));
    ProgramRun run(bare, {}, config_.path());
    ASSERT_TRUE(run.waitForEnd(5000));
    EXPECT_EQ(run.exitCode(), 0);
}
