// The program as a user runs it: started on a desktop with a window manager, refusing a second
// copy, closed through the window manager.
#include "tests/mainwindow/e2e/DesktopSession.h"
#include "tests/mainwindow/e2e/ScreenColours.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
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
            const QString shot =
                pixmoor::test::builtFile(kShots) + "/failure-" +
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

    // The program's first run stores every setting; then its browse folder becomes `folder`,
    // which the next start lists.
    void storeBrowseFolder(const QString& folder) {
        QProcess* first = session_->start(pixmoor::test::builtFile(kProgram));
        const QString window = findWindow(QStringLiteral("^Tarvik Pixmoor$"));
        ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
        session_->xdotool({"windowactivate", "--sync", window});
        session_->xdotool({"key", "--clearmodifiers", "alt+F4"});
        ASSERT_EQ(waitForExit(first, 60000), 0);
        QByteArray text = readAll(hive());
        const QRegularExpression stored(QStringLiteral("\"browsePath\"=\"[^\"\\n]*\""));
        ASSERT_TRUE(stored.match(QString::fromUtf8(text)).hasMatch());
        text = QString::fromUtf8(text)
                   .replace(stored, QStringLiteral("\"browsePath\"=\"") + folder + "\"")
                   .toUtf8();
        writeAll(hive(), text);
    }

    // A TIFF of `pages` pages of different colours, joined by the TIFF tools from netpbm pages.
    bool writeTiff(const QString& path, int pages) {
        QStringList parts;
        for (int p = 1; p <= pages; ++p) {
            QImage page(120 + 20 * p, 90, QImage::Format_RGB32);
            page.fill(QColor::fromHsv(p * 100 % 360, 200, 220));
            const QString ppm = scratch_.file(QStringLiteral("page%1.ppm").arg(p));
            const QString tif = scratch_.file(QStringLiteral("page%1.tif").arg(p));
            QByteArray converted;
            if (!page.save(ppm) || runProgram("pnmtotiff", {ppm}, &converted) != 0)
                return false;
            writeAll(tif, converted);
            parts << tif;
        }
        return runProgram("tiffcp", parts << path) == 0;
    }

    // The page files the program keeps in its private temporary folder.
    QStringList pageFiles() const {
        QStringList found;
        QDirIterator it(scratch_.file("tmp"), {"*.tif"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QFileInfo(it.next()).fileName();
        found.sort();
        return found;
    }

    // Chooses item `index` of the "Task Basket" menu of the menu bar with the keyboard, as a
    // user does: Alt+K opens it, the arrow keys reach the item, Return runs it.
    void chooseTaskBasketItem(const QString& window, int index) {
        session_->xdotool({"windowactivate", "--sync", window});
        session_->xdotool({"key", "--clearmodifiers", "alt+k"});
        QThread::msleep(700);
        for (int i = 0; i <= index; ++i)
            session_->xdotool({"key", "Down"});
        session_->xdotool({"key", "Return"});
    }

    // Answers the file dialog titled `title` with a full path typed into its name field; false
    // when the dialog did not appear or did not close.
    bool answerFileDialog(const QString& title, const QString& path) {
        const QString dialog = findWindow(QStringLiteral("^") + title + QStringLiteral("$"));
        if (dialog.isEmpty())
            return false;
        session_->xdotool({"windowactivate", "--sync", dialog});
        QThread::msleep(300);
        session_->xdotool({"key", "--clearmodifiers", "ctrl+a"});
        session_->xdotool({"type", "--delay", "15", path});
        // A first Return may only close the name completer's list.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QThread::msleep(400);
            session_->xdotool({"key", "Return"});
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 3000) {
                if (session_->xdotool({"search", "--onlyvisible", "--name",
                                       QStringLiteral("^") + title + QStringLiteral("$")})
                        .isEmpty())
                    return true;
                QThread::msleep(200);
            }
        }
        return false;
    }

    static bool waitForFile(const QString& path, int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(path) && clock.elapsed() < timeoutMs)
            QThread::msleep(200);
        return QFileInfo::exists(path);
    }

    ScratchDir scratch_;
    std::unique_ptr<DesktopSession> session_;
};

TEST_F(ProgramSessionTest, StartsOnceRefusesASecondCopyAndClosesThroughTheWindowManager) {
    QProcess* first = session_->start(pixmoor::test::builtFile(kProgram));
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
    session_->screenshot(pixmoor::test::builtFile(kShots) + "/main-window.png");

    // A second start shows the refusal; Return closes it and that copy ends.
    QProcess* second = session_->start(pixmoor::test::builtFile(kProgram));
    const QString refusal = findWindow(QStringLiteral("Batch image processor"));
    ASSERT_FALSE(refusal.isEmpty()) << "the single-instance message did not appear";
    session_->screenshot(pixmoor::test::builtFile(kShots) + "/second-instance.png");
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
    session_->start(pixmoor::test::builtFile(kProgram));
    const QString window = findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";

    // The folder pane (lower left) lists the photos with their thumbnails.
    const QString shots = pixmoor::test::builtFile(kShots);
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

TEST_F(ProgramSessionTest, CtrlAAndEnterInTheFolderListAddTheFilesToTheBasket) {
    const QString album = scratch_.file("home/Pictures/album");
    QDir().mkpath(album);
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    ASSERT_TRUE(photo.save(album + "/photo.jpg"));
    ASSERT_TRUE(writeTiff(album + "/scan.tif", 3));
    storeBrowseFolder(album);
    ASSERT_FALSE(HasFatalFailure());

    QProcess* program = session_->start(pixmoor::test::builtFile(kProgram));
    const QString window = findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    // The stored folder is listed once the window is up.
    QThread::msleep(3000);
    session_->xdotool({"windowactivate", "--sync", window});
    // A click into the rows area of the folder list (lower left) gives it the focus.
    const QString geometry = session_->xdotool({"getwindowgeometry", "--shell", window});
    const auto size = [&](const char* key) {
        return QRegularExpression(QString::fromLatin1(key) + QStringLiteral("=(\\d+)"))
            .match(geometry)
            .captured(1)
            .toInt();
    };
    const int x = size("WIDTH") / 10;
    const int y = size("HEIGHT") * 83 / 100;
    session_->xdotool(
        {"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
    QThread::msleep(500);
    session_->xdotool({"key", "--clearmodifiers", "ctrl+a"});
    session_->xdotool({"key", "--clearmodifiers", "Return"});

    // Each page of the document becomes a page file of its own.
    QElapsedTimer clock;
    clock.start();
    QStringList pages;
    while (clock.elapsed() < 60000) {
        pages = pageFiles();
        if (pages.size() >= 3)
            break;
        QThread::msleep(250);
    }
    ASSERT_EQ(pages.size(), 3) << pages.join(' ').toStdString();
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(pages[p - 1].startsWith(QStringLiteral("scan.tif%1_").arg(p)))
            << pages[p - 1].toStdString();
    QThread::msleep(1500);
    session_->screenshot(pixmoor::test::builtFile(kShots) + "/basket.png");

    // Closing ends the program normally and takes the page files with it.
    session_->xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_EQ(waitForExit(program, 60000), 0);
    EXPECT_TRUE(pageFiles().isEmpty());
}

// The "Task Basket" menu of the menu bar: a task basket opened through it is saved through it
// under another name and opened again.
TEST_F(ProgramSessionTest, TaskBasketMenuSavesTheTaskBasketAndOpensItAgain) {
    const QString baskets = scratch_.file("home/baskets");
    QDir().mkpath(baskets);
    QByteArray records;
    for (const QByteArrayList& task : {QByteArrayList{"59", "invert"}, QByteArrayList{"4", "orientation", "1"}}) {
        QByteArrayList fields = task;
        while (fields.size() < 19)
            fields << QByteArray();
        records += "\"" + fields.join("\",\"") + "\"\r\n";
    }
    writeAll(baskets + "/two.tb2", records);

    QProcess* program = session_->start(pixmoor::test::builtFile(kProgram));
    const QString window = findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    QThread::msleep(2000);

    chooseTaskBasketItem(window, 1);  // Open Task Basket
    ASSERT_TRUE(answerFileDialog(QStringLiteral("Open task basket"), baskets + "/two.tb2"));
    chooseTaskBasketItem(window, 2);  // Save Task Basket
    ASSERT_TRUE(answerFileDialog(QStringLiteral("Save task basket"), baskets + "/saved"));
    ASSERT_TRUE(waitForFile(baskets + "/saved.tb2"));
    EXPECT_EQ(readAll(baskets + "/saved.tb2"), records);

    // The saved basket opens again: saving it once more gives the same records.
    chooseTaskBasketItem(window, 1);
    ASSERT_TRUE(answerFileDialog(QStringLiteral("Open task basket"), baskets + "/saved.tb2"));
    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+k"});
    QThread::msleep(700);
    session_->screenshot(pixmoor::test::builtFile(kShots) + "/task-basket-menu.png");
    session_->xdotool({"key", "Escape"});
    chooseTaskBasketItem(window, 2);
    ASSERT_TRUE(answerFileDialog(QStringLiteral("Save task basket"), baskets + "/again.tb2"));
    ASSERT_TRUE(waitForFile(baskets + "/again.tb2"));
    EXPECT_EQ(readAll(baskets + "/again.tb2"), records);

    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_EQ(waitForExit(program, 60000), 0);
}

}  // namespace
}  // namespace pixmoor::test
