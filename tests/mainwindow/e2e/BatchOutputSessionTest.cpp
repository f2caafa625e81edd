// The batch output as a user runs it: the photos of the listed folder go into the basket by
// the keyboard, the batch output dialog is opened from the "Image Basket" menu, PNG is chosen
// and Save pressed; the PNG files that appear are read back with netpbm's decoder.
#include "tests/mainwindow/e2e/DesktopSession.h"
#include "tests/mainwindow/e2e/ScreenColours.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace pixmoor::test {
namespace {

constexpr const char* kBatchProgram = PIXMOOR_PROGRAM;
constexpr const char* kBatchShots = PIXMOOR_SHOTS;

struct Photo {
    const char* name;
    QSize size;
    QRgb colour;
};

constexpr Photo kPhotos[] = {{"harbour.jpg", {640, 480}, qRgb(200, 40, 40)},
                             {"meadow.jpg", {300, 400}, qRgb(40, 160, 60)},
                             {"sea.jpg", {512, 256}, qRgb(40, 70, 200)}};

// A PNG file decoded by pngtopnm: its size and the colour of its middle point; an empty size
// when the file does not decode (yet).
struct Decoded {
    QSize size;
    QRgb middle = 0;
};

Decoded decodePng(const QString& path) {
    QByteArray pnm;
    if (runProgram(QStringLiteral("pngtopnm"), {path}, &pnm) != 0)
        return {};
    const QImage image = QImage::fromData(pnm, "PPM");
    if (image.isNull())
        return {};
    return {image.size(), image.pixel(image.width() / 2, image.height() / 2)};
}

class BatchOutputSessionTest : public testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<DesktopSession>(scratch_.path());
        ASSERT_TRUE(session_->ready()) << "no X display or window manager could be started";
    }
    void TearDown() override {
        if (HasFailure()) {
            const QString shot = pixmoor::test::builtFile(kBatchShots) + "/failure-batch-output.png";
            if (session_->screenshot(shot))
                std::cerr << "screenshot kept: " << shot.toStdString() << "\n";
        }
        session_.reset();
    }

    // Takes screen pictures until `found` holds for one, for at most `timeoutMs`.
    template <typename Found>
    bool waitForScreen(const QString& name, int timeoutMs, Found found) {
        const QString shot = pixmoor::test::builtFile(kBatchShots) + "/" + name;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (session_->screenshot(shot) && found(QImage(shot)))
                return true;
            QThread::msleep(500);
        }
        return false;
    }

    ScratchDir scratch_;
    std::unique_ptr<DesktopSession> session_;
};

TEST_F(BatchOutputSessionTest, TheListedPhotosAreSavedAsPngFilesOfTheirSizes) {
    // My Pictures, the folder of a first start, holds the photos.
    const QString pictures = scratch_.file("home/Pictures");
    QDir().mkpath(pictures);
    QList<QByteArray> sources;
    for (const Photo& photo : kPhotos) {
        QImage image(photo.size, QImage::Format_RGB32);
        image.fill(photo.colour);
        ASSERT_TRUE(image.save(pictures + "/" + photo.name, "JPEG", 90));
        sources << readAll(pictures + "/" + photo.name);
    }
    QProcess* program = session_->start(pixmoor::test::builtFile(kBatchProgram));
    const QString window = session_->findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";

    // The folder pane (lower left) lists the photos with their thumbnails; the basket pane
    // (lower right) is empty.
    const QRect folderPane(0, 740, 630, 240), basketPane(680, 780, 580, 200);
    const auto showsAll = [](const QRect& area) {
        return [area](const QImage& screen) {
            for (const Photo& photo : kPhotos)
                if (countColour(screen, area, photo.colour, 24) < 50)
                    return false;
            return true;
        };
    };
    ASSERT_TRUE(waitForScreen("batch-folder-listed.png", 60000, showsAll(folderPane)))
        << "the folder list does not show the three photos";

    // A click on a row gives the list the focus; Ctrl+A and Enter put every file into the basket.
    QImage listed(pixmoor::test::builtFile(kBatchShots) + "/batch-folder-listed.png");
    const QPoint row = findColour(listed, folderPane, kPhotos[0].colour, 24) + QPoint(10, 10);
    session_->xdotool({"mousemove", "--sync", QString::number(row.x()), QString::number(row.y())});
    session_->xdotool({"click", "1"});
    QThread::msleep(500);
    session_->xdotool({"key", "--clearmodifiers", "ctrl+a"});
    session_->xdotool({"key", "--clearmodifiers", "Return"});
    ASSERT_TRUE(waitForScreen("batch-basket.png", 60000, showsAll(basketPane)))
        << "the basket does not show the three photos: Ctrl+A and Enter in the folder list did not add them";

    // "Image Basket", its first item "Save as Image documents". Alt+M is also "Metadata"'s key:
    // the second press reaches the second item.
    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+m"});
    QThread::msleep(700);
    session_->xdotool({"key", "--clearmodifiers", "Escape"});
    QThread::msleep(300);
    session_->xdotool({"key", "--clearmodifiers", "alt+m"});
    QThread::msleep(700);
    session_->xdotool({"key", "--clearmodifiers", "Down", "Return"});
    const QString dialog = session_->findWindow(QStringLiteral("^Output images in batch"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << "the batch output dialog did not open";
    session_->xdotool({"windowactivate", "--sync", dialog});
    QThread::msleep(500);
    // The format list has the focus: typing the start of a caption picks the first item that
    // starts so ("Portable Network PNG 24"; a space would open the list); Enter is Save.
    session_->xdotool({"type", "--delay", "40", "Portable"});
    QThread::msleep(500);
    session_->screenshot(pixmoor::test::builtFile(kBatchShots) + "/batch-dialog.png");
    session_->xdotool({"key", "--clearmodifiers", "Return"});

    // Each photo gets its PNG beside it, of its size and colour; the photos stay as they were.
    QList<Decoded> written;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        written.clear();
        for (const Photo& photo : kPhotos)
            written << decodePng(pictures + "/" + QFileInfo(photo.name).completeBaseName() + ".png");
        if (std::all_of(written.begin(), written.end(), [](const Decoded& d) { return !d.size.isEmpty(); }))
            break;
        QThread::msleep(250);
    }
    for (int i = 0; i < int(std::size(kPhotos)); ++i) {
        EXPECT_EQ(written[i].size, kPhotos[i].size) << kPhotos[i].name;
        EXPECT_TRUE(nearColour(written[i].middle, kPhotos[i].colour, 8)) << kPhotos[i].name;
        EXPECT_EQ(readAll(pictures + "/" + kPhotos[i].name), sources[i]) << kPhotos[i].name;
    }
    EXPECT_EQ(QDir(pictures).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 3);

    // The job has ended: the program closes normally.
    QThread::msleep(1000);
    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_EQ(DesktopSession::waitForExit(program, 60000), 0);
}

}  // namespace
}  // namespace pixmoor::test

namespace pixmoor::test {
namespace {

// Edit mode from the menu bar: a Resize to 320 x 320 without the ratio and a Sharpen are
// confirmed through their panels, "Finish" leaves edit mode, and the batch output writes every
// photo of the basket fitted into 320 x 320.
TEST_F(BatchOutputSessionTest, TasksConfirmedInEditModeShapeTheBatch) {
    const QString pictures = scratch_.file("home/Pictures");
    QDir().mkpath(pictures);
    const Photo photos[] = {{"wide.jpg", {640, 480}, qRgb(200, 40, 40)},
                            {"tall.jpg", {480, 640}, qRgb(40, 70, 200)}};
    for (const Photo& photo : photos) {
        QImage image(photo.size, QImage::Format_RGB32);
        image.fill(photo.colour);
        ASSERT_TRUE(image.save(pictures + "/" + photo.name, "JPEG", 90));
    }
    QProcess* program = session_->start(pixmoor::test::builtFile(kBatchProgram));
    const QString window = session_->findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    const QRect folderPane(0, 740, 630, 240);
    ASSERT_TRUE(waitForScreen("edit-folder-listed.png", 60000, [&](const QImage& screen) {
        return countColour(screen, folderPane, photos[0].colour, 24) >= 50 &&
               countColour(screen, folderPane, photos[1].colour, 24) >= 50;
    })) << "the folder list does not show the two photos";

    // xdotool's synchronous move waits for a motion that never comes when the pointer is
    // already there (until its timeout), so a second click on the same point does not move.
    QPoint pointer(-1, -1);
    const auto click = [this, &pointer](int x, int y) {
        if (pointer != QPoint(x, y))
            session_->xdotool({"mousemove", "--sync", QString::number(x), QString::number(y)});
        pointer = QPoint(x, y);
        session_->xdotool({"click", "1"});
        QThread::msleep(400);
    };
    const auto typeInto = [&](int x, int y, const char* text) {
        // The number fields take digits only: the old text is selected and erased by keys.
        click(x, y);
        session_->xdotool({"key", "--clearmodifiers", "End", "shift+Home", "BackSpace"});
        session_->xdotool({"type", "--delay", "40", text});
        QThread::msleep(300);
    };
    // A click on a row previews the photo; Ctrl+A and Enter put both into the basket.
    QImage listed(pixmoor::test::builtFile(kBatchShots) + "/edit-folder-listed.png");
    const QPoint row = findColour(listed, folderPane, photos[0].colour, 24) + QPoint(10, 10);
    click(row.x(), row.y());
    session_->xdotool({"key", "--clearmodifiers", "ctrl+a"});
    session_->xdotool({"key", "--clearmodifiers", "Return"});
    QThread::msleep(1500);

    // "Photo Adjustments": its second item, Resize, enters edit mode with the Resize panel.
    // Preview shows the 320 x 320 picture (a quarter of the 640 x 480 one's red points) before
    // Confirm; on a busy machine the steps are tried again once.
    const QPoint confirm(1168, 814), preview(990, 814), ratio(913, 584), width(980, 530),
        height(980, 557);
    const QRect view(30, 70, 1000, 900);
    const auto resized = [&](const QImage& screen) {
        const int red = countColour(screen, view, photos[0].colour, 24);
        return red > 320 * 320 / 4 - 2000 && red < 320 * 320 / 4 + 2000;
    };
    bool previewed = false;
    for (int attempt = 0; attempt < 2 && !previewed; ++attempt) {
        session_->xdotool({"windowactivate", "--sync", window});
        session_->xdotool({"key", "--clearmodifiers", "alt+a"});
        QThread::msleep(1500);
        session_->xdotool({"key", "--clearmodifiers", "Down", "Down", "Return"});
        QThread::msleep(3000);
        if (attempt == 0)
            click(ratio.x(), ratio.y());
        typeInto(width.x(), width.y(), "320");
        typeInto(height.x(), height.y(), "320");
        click(preview.x(), preview.y());
        previewed = waitForScreen("edit-resize-preview.png", 20000, resized);
    }
    ASSERT_TRUE(previewed) << "the Resize panel did not preview 320 x 320";
    click(confirm.x(), confirm.y());
    QThread::msleep(1500);
    // Sharpen, the eleventh item, confirmed as its panel opens; then "Finish".
    session_->xdotool({"key", "--clearmodifiers", "alt+a"});
    QThread::msleep(1500);
    QStringList downs{"key", "--clearmodifiers"};
    for (int i = 0; i < 11; ++i)
        downs << "Down";
    session_->xdotool(downs << "Return");
    QThread::msleep(3000);
    click(confirm.x(), confirm.y());
    QThread::msleep(1000);
    session_->screenshot(pixmoor::test::builtFile(kBatchShots) + "/edit-confirmed.png");
    click(confirm.x(), confirm.y());
    QThread::msleep(1500);
    ASSERT_TRUE(waitForScreen("edit-finished.png", 30000, [&](const QImage& screen) {
        return countColour(screen, folderPane, photos[1].colour, 24) >= 50;
    })) << "Finish did not bring the folder list back";

    // The batch output as PNG, as in the test above.
    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+m"});
    QThread::msleep(700);
    session_->xdotool({"key", "--clearmodifiers", "Escape"});
    QThread::msleep(300);
    session_->xdotool({"key", "--clearmodifiers", "alt+m"});
    QThread::msleep(700);
    session_->xdotool({"key", "--clearmodifiers", "Down", "Return"});
    const QString dialog = session_->findWindow(QStringLiteral("^Output images in batch"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << "the batch output dialog did not open";
    session_->xdotool({"windowactivate", "--sync", dialog});
    QThread::msleep(500);
    session_->xdotool({"type", "--delay", "40", "Portable"});
    QThread::msleep(500);
    session_->xdotool({"key", "--clearmodifiers", "Return"});

    // The batch fits each photo into 320 x 320.
    const QSize expected[] = {{320, 240}, {240, 320}};
    QList<Decoded> written;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        written.clear();
        for (const Photo& photo : photos)
            written << decodePng(pictures + "/" + QFileInfo(photo.name).completeBaseName() + ".png");
        if (std::all_of(written.begin(), written.end(), [](const Decoded& d) { return !d.size.isEmpty(); }))
            break;
        QThread::msleep(250);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(written[i].size, expected[i]) << photos[i].name;
        EXPECT_TRUE(nearColour(written[i].middle, photos[i].colour, 12)) << photos[i].name;
    }
    QThread::msleep(1000);
    session_->xdotool({"windowactivate", "--sync", window});
    session_->xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_EQ(DesktopSession::waitForExit(program, 60000), 0);
}

}  // namespace
}  // namespace pixmoor::test
