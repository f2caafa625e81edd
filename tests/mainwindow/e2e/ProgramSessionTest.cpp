// The program as a user runs it: started on a desktop with a window manager, refusing a second
// copy, closed through the window manager.
#include "tests/mainwindow/e2e/DesktopSession.h"
#include "tests/mainwindow/e2e/ScreenColours.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pixmoor::test {
namespace {

constexpr const char* kProgram = PIXMOOR_PROGRAM;
constexpr const char* kShots = PIXMOOR_SHOTS;

// Waits for a process to end; its exit code, or -1 after the time.
int waitForExit(QProcess* process, int timeoutMs) {
    return DesktopSession::waitForExit(process, timeoutMs);
}

class ProgramSessionTest : public testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<DesktopSession>(scratch_.path());
        ASSERT_TRUE(session_->ready()) << "no X display or window manager could be started";
    }
    void TearDown() override {
        if (HasFailure()) {
            const QString shot = QString::fromLatin1(kShots) + "/failure-" +
                                 QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                 ".png";
            if (session_->screenshot(shot))
                std::cerr << "screenshot kept: " << shot.toStdString() << "\n";
        }
        session_.reset();
    }

    // The first visible window whose title matches, waiting for it to appear.
    QString findWindow(const QString& title) { return session_->findWindow(title); }

    QString hive() const { return scratch_.file("config/Korrin Imaging/registry.reg"); }

    ScratchDir scratch_;
    std::unique_ptr<DesktopSession> session_;
};

TEST_F(ProgramSessionTest, StartsOnceRefusesASecondCopyAndClosesThroughTheWindowManager) {
    QProcess* first = session_->start(QString::fromLatin1(kProgram));
    const QString window = findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    // The window manager shows it maximised on the 1280 x 1024 screen.
    QString geometry;
    QElapsedTimer clock;
    clock.start();
    int width = 0;
    while (clock.elapsed() < 20000) {
        geometry = session_->xdotool({"getwindowgeometry", "--shell", window});
        const auto match = QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(geometry);
        width = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (width >= 1200)
            break;
        QThread::msleep(200);
    }
    EXPECT_GE(width, 1200) << geometry.toStdString();
    QThread::msleep(1500);
    session_->screenshot(QString::fromLatin1(kShots) + "/main-window.png");

    // A second start shows the refusal; Return closes it and that copy ends.
    QProcess* second = session_->start(QString::fromLatin1(kProgram));
    const QString refusal = findWindow(QStringLiteral("Batch image processor"));
    ASSERT_FALSE(refusal.isEmpty()) << "the single-instance message did not appear";
    session_->screenshot(QString::fromLatin1(kShots) + "/second-instance.png");
    session_->xdotool({"windowactivate", "--sync", refusal});
    session_->xdotool({"key", "--clearmodifiers", "Return"});
    EXPECT_EQ(waitForExit(second, 30000), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(hive())) << "the refused copy must store nothing";

    // Closing through the window manager ends the program normally and stores the settings.
    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_EQ(waitForExit(first, 60000), 0);
    EXPECT_TRUE(QFileInfo::exists(hive()));
}

TEST_F(ProgramSessionTest, ListsTheStoredFolderAndPreviewsAClickedPhoto) {
    // My Pictures, the folder of a first start, holds a few photos of distinct colours.
    const QString pictures = scratch_.file("home/Pictures");
    QDir().mkpath(pictures);
    const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(40, 70, 200), qRgb(230, 200, 40)};
    const char* const names[] = {"harbour.jpg", "meadow.jpg", "sea.jpg", "sun.jpg"};
    for (int i = 0; i < 4; ++i) {
        QImage photo(1200, 800, QImage::Format_RGB32);
        photo.fill(colours[i]);
        ASSERT_TRUE(photo.save(pictures + "/" + names[i], "JPEG", 90));
    }
    session_->start(QString::fromLatin1(kProgram));
    const QString window = findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";

    // The folder pane (lower left) lists the photos with their thumbnails.
    const QString shots = QString::fromLatin1(kShots);
    const QRect folderPane(0, 640, 640, 320), previewPane(390, 70, 440, 630);
    const QRgb sea = colours[2];
    QPoint thumbnail;
    QElapsedTimer clock;
    clock.start();
    while (thumbnail.isNull() && clock.elapsed() < 60000) {
        QThread::msleep(500);
        ASSERT_TRUE(session_->screenshot(shots + "/folder-listed.png"));
        thumbnail = findColour(QImage(shots + "/folder-listed.png"), folderPane, sea, 24);
    }
    ASSERT_FALSE(thumbnail.isNull()) << "no thumbnail of sea.jpg in the folder list";
    EXPECT_EQ(countColour(QImage(shots + "/folder-listed.png"), previewPane, sea, 24), 0);

    // A click on its row shows it in the preview.
    const QPoint at = thumbnail + QPoint(10, 10);
    session_->xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    session_->xdotool({"click", "1"});
    int previewed = 0;
    clock.restart();
    while (previewed < 10000 && clock.elapsed() < 30000) {
        QThread::msleep(500);
        ASSERT_TRUE(session_->screenshot(shots + "/photo-previewed.png"));
        previewed = countColour(QImage(shots + "/photo-previewed.png"), previewPane, sea, 24);
    }
    EXPECT_GE(previewed, 10000) << "the preview does not show sea.jpg";
}

}  // namespace
}  // namespace pixmoor::test
