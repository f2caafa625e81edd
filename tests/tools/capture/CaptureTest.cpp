// Screen capture on a real X display whose root window is one colour (xsetroot): each mode of
// "Whole Screen", an unwritable capture folder, and "Select Region" through the editor.
#include "core/helpers/modFileSystem.h"
#include "core/settings/File.h"
#include "core/settings/SettingsRecords.h"
#include "platform/screen/XScreenGrabber.h"
#include "platform/shell/ShellWindows.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/SideToolWindow.h"
#include "tools/ToolImageBox.h"
#include "tools/fCaptureRectangle.h"
#include "tools/frmCapture.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using namespace pixmoor;

namespace {

// Paints the root window and the main window in two known colours, so a shot is checked by
// sampling its pixels. The fixture sets the grabber, the global capture settings and the palette;
// a test then presses the buttons of frmCapture, waits for a row in lvPages and loads the image
// whose path is in the row's Tag. The forms are shared instances reached through Default(), so
// TearDown unloads them to keep a chosen mode out of the next test.
const QColor kRoot(60, 120, 180);
const QColor kMainWindow(200, 30, 40);
const QRect kMainWindowPlace(40, 50, 300, 200);

// Qt reports xcb only when it runs on X. On other platforms SetUp skips the test, though TearDown
// still runs, so it has to work without a finished SetUp.
bool hasDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// JPEG is lossy, so each channel may be off by up to 8: a green of 120 passes from 112 to 128. The
// two colours differ by 140 in red and cannot be mistaken for each other.
bool near(QRgb pixel, const QColor& colour) {
    constexpr int kJpegError = 8;
    return std::abs(qRed(pixel) - colour.red()) <= kJpegError &&
           std::abs(qGreen(pixel) - colour.green()) <= kJpegError &&
           std::abs(qBlue(pixel) - colour.blue()) <= kJpegError;
}

// Pixels of a grid over the shot that do not show the colour expected there.
int wrongPixels(const QImage& shot, const QRect& windowArea) {
    int wrong = 0;
    // Sampling starts 2 pixels in and steps by 23, so a 120 by 80 shot gets 6 columns and 4 rows,
    // 24 samples. A null image gives no samples and therefore 0 wrong pixels, which is why callers
    // check the size first.
    for (int y = 2; y < shot.height(); y += 23)
        for (int x = 2; x < shot.width(); x += 23) {
            // An empty windowArea contains no point, so the root colour is then expected
            // everywhere.
            const QColor expected = windowArea.contains(x, y) ? kMainWindow : kRoot;
            wrong += near(shot.pixel(x, y), expected) ? 0 : 1;
        }
    return wrong;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay())
            GTEST_SKIP() << "needs an X display";
        // The X server's pixels, also when the test runs inside a Wayland session.
        screen::setGrabber(std::make_unique<screen::XScreenGrabber>());
        ASSERT_EQ(test::runProgram("xsetroot", {"-solid", kRoot.name()}), 0);
        gCapture.folderPath = folder_.path();
        gCapture.GenericName = QStringLiteral("Captured");
        gCapture.ScreenType = 0;
        gFolder.FileSize = 0;
        // Without a frame the window shows its own colour right up to the edges of
        // kMainWindowPlace, with no title bar to count as wrong pixels.
        main_.frmMain.setWindowFlag(Qt::FramelessWindowHint);
        main_.frmMain.setAutoFillBackground(true);
        QPalette palette = main_.frmMain.palette();
        palette.setColor(QPalette::Window, kMainWindow);
        main_.frmMain.setPalette(palette);
        screen_ = QGuiApplication::primaryScreen()->geometry().size();
    }
    void TearDown() override {
        screen::setGrabber(nullptr);
        frmCapture::Unload();
        fCaptureRectangle::Unload();
        // Deferred deletions wait for an event loop, so any still pending are carried out here,
        // before main_ is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showMainWindow() {
        // A capture leaves the main window maximized, so that state is cleared before the geometry
        // is set.
        main_.frmMain.setWindowState(Qt::WindowNoState);
        main_.frmMain.setGeometry(kMainWindowPlace);
        main_.frmMain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_.frmMain));
        QTest::qWait(200);
    }
    // Runs the event loop while it waits, so a capture that finishes after the click can still add
    // its row. It gives up after 5 seconds.
    bool waitForRows(int count) {
        return QTest::qWaitFor([&] { return main_.lvPages.listItems().Count() >= count; }, 5000);
    }

    test::SideToolWindow main_;
    test::ScratchDir folder_;
    QSize screen_;
};

TEST_F(CaptureTest, WholeScreenInEachModeWritesTheScreenAndAddsItsRow) {
    // Only mode 1 leaves the main window in the shot; modes 0 and 2 must show nothing but the root
    // colour.
    const struct {
        std::int16_t mode;
        bool mainWindowInShot;
    } modes[] = {{0, false}, {1, true}, {2, false}};
    // The basket is not emptied between modes, so the rows grow from 1 to 3 and this count is also
    // the 1-based index of the newest one.
    int rows = 0;
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        showMainWindow();
        // Stale entries in both lists prove that a capture replaces the old metadata instead of
        // adding to it.
        main_.lvExif.listItems().Add(0, {}, QStringLiteral("old"));
        main_.lvIPTC.listItems().Add(0, {}, QStringLiteral("old"));
        frmCapture& form = frmCapture::Default();
        form.show();
        form.optCapture[std::size_t(m.mode)]->click();
        form.cmdCapture_Click();
        EXPECT_FALSE(form.isVisible());
        ASSERT_TRUE(waitForRows(++rows));

        const ui::ListItemPtr row = main_.lvPages.listItems().Item(rows);
        const QString path = row->Tag();
        EXPECT_TRUE(path.startsWith(folder_.file("Captured_")) && path.endsWith(".jpg"));
        const QImage shot(path);
        ASSERT_EQ(shot.size(), screen_);
        EXPECT_EQ(wrongPixels(shot, m.mainWindowInShot ? kMainWindowPlace : QRect()), 0);

        EXPECT_EQ(row->Key(), path);
        EXPECT_EQ(row->Text(), modFileSystem::fncGetBaseName(path));
        EXPECT_EQ(row->SubItems(1),
                  QStringLiteral("%1 X %2").arg(screen_.width()).arg(screen_.height()));
        EXPECT_EQ(row->SubItems(2), modFileSystem::fncFormatFileSize(QFileInfo(path).size(), 0));
        EXPECT_EQ(row->SubItems(3), Scripting::File(path).Type());
        EXPECT_EQ(row->SubItems(4), path);
        EXPECT_TRUE(main_.ilPages.listImages().find(path));

        EXPECT_EQ(main_.ibMain.Tag(), path);
        EXPECT_EQ(main_.PicTiff.Tag(), path);
        EXPECT_EQ(QImage::fromData(frmMainBaskets().gvarOriginalImage, "JPG").size(), screen_);
        // The metadata lists start again: no EXIF, the (empty) IPTC fields of the shot.
        EXPECT_EQ(main_.lvExif.listItems().Count(), 0);
        EXPECT_EQ(main_.lvIPTC.listItems().Count(), test::kIptcListRows);
        EXPECT_NE(main_.lvIPTC.listItems().Item(1)->Text(), QStringLiteral("old"));
        EXPECT_EQ(main_.lvIPTC.Tag(), path);
        EXPECT_EQ(shell::fncWindowState(&main_.frmMain), shell::vbMaximized);
        EXPECT_TRUE(main_.frmMain.isVisible());
        // "Whole Screen" only hides the dialog: it keeps the mode chosen.
        EXPECT_TRUE(frmCapture::Loaded());
        EXPECT_EQ(frmCapture::Default().intCaptureMode, m.mode);
    }
    EXPECT_TRUE(main_.prompts.isEmpty());
    EXPECT_TRUE(main_.reports.isEmpty());
}

TEST_F(CaptureTest, UnderAWindowManagerDesktopModeMinimisesTheWindowsAndShowsTheDesktop) {
    QProcess manager;
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager.waitForStarted())
        GTEST_SKIP() << "needs openbox";
    // Desktop mode is tested here with a manager running, so the capture must not start before one
    // is detected.
    ASSERT_TRUE(QTest::qWaitFor([] { return shell::fncWindowManagerRunning(); }, 10000));
    QTest::qWait(1000);  // announced before it manages windows
    showMainWindow();
    frmCapture& form = frmCapture::Default();
    form.optCapture[0]->click();
    form.cmdCapture_Click();
    ASSERT_TRUE(waitForRows(1));
    const QImage shot(main_.lvPages.listItems().Item(1)->Tag());
    ASSERT_EQ(shot.size(), screen_);
    EXPECT_EQ(wrongPixels(shot, QRect()), 0);
    EXPECT_EQ(shell::fncWindowState(&main_.frmMain), shell::vbMaximized);
    manager.terminate();
    manager.waitForFinished();
    // The manager has to be gone before the next test, which expects a display without one.
    EXPECT_TRUE(QTest::qWaitFor([] { return !shell::fncWindowManagerRunning(); }, 10000));
}

TEST_F(CaptureTest, AnUnwritableFolderGivesThePermissionMessageAndNoRowButThePreviewKeepsTheShot) {
    // A plain file stands where a parent folder is needed, so creating the folder fails even for a
    // user whom permission bits do not stop.
    test::writeAll(folder_.file("plain"), "a file, not a folder");
    gCapture.folderPath = folder_.file("plain") + "/captures";
    frmCapture& form = frmCapture::Default();
    form.optCapture[1]->click();
    form.cmdCapture_Click();
    ASSERT_EQ(main_.prompts.size(), 1);
    EXPECT_TRUE(main_.prompts[0].startsWith(
        "You don't seem to have adequate permission to save file in that selected folder!"));
    EXPECT_EQ(main_.lvPages.listItems().Count(), 0);
    EXPECT_TRUE(main_.reports.isEmpty());
    // The preview has the size of the screen, so the shot reached it although saving failed.
    EXPECT_EQ(main_.ibMain.ImageWidth(), screen_.width());
    EXPECT_EQ(main_.ibMain.ImageHeight(), screen_.height());
}

TEST_F(CaptureTest, SelectRegionHandsTheShotToTheEditorAndClosesTheDialog) {
    showMainWindow();
    // Set before the first Default() call, because the form takes its mode from ScreenType when it
    // is created. Choosing mode 0 and leaving through Exit must then survive, as 0 and not 2.
    gCapture.ScreenType = 2;
    frmCapture& form = frmCapture::Default();
    EXPECT_EQ(form.intCaptureMode, 2);
    form.optCapture[0]->click();
    form.cmdExit_Click();
    EXPECT_EQ(frmCapture::Default().intCaptureMode, 0);  // Exit kept it

    frmCapture::Default().CmdCustom_Click();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return fCaptureRectangle::Loaded() && fCaptureRectangle::Default().isVisible(); },
        5000));
    EXPECT_FALSE(frmCapture::Loaded());
    fCaptureRectangle& editor = fCaptureRectangle::Default();
    const QImage shot = editor.ImageBox1->Picture()->image();
    ASSERT_EQ(shot.size(), screen_);
    EXPECT_EQ(wrongPixels(shot, QRect()), 0) << "the main window was out of the way";

    // Both corners belong to the region: 100 to 219 is 120 pixels across and 80 to 159 is 80 down.
    editor.ImageBox1_OnMouseDown(100, 80);
    editor.ImageBox1_OnMouseMove(219, 159);
    editor.ImageBox1_OnMouseUp();
    editor.cmdBar_Click(1);
    ASSERT_EQ(main_.lvPages.listItems().Count(), 1);
    const QImage region(main_.lvPages.listItems().Item(1)->Tag());
    EXPECT_EQ(region.size(), QSize(120, 80));
    EXPECT_EQ(wrongPixels(region, QRect()), 0);
    EXPECT_TRUE(main_.frmMain.isVisible());

    // Closed for good: the next opening reads ScreenType again.
    EXPECT_EQ(frmCapture::Default().intCaptureMode, 2);
}

}  // namespace
