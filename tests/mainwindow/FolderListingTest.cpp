// The folder listing: which files, their rows in both views, the timer, the stop flag, the view
// switches and one listing at a time.
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <map>

namespace pixmoor::test {
namespace {

using preview::writeJpeg;

// Counts how often a widget is shown: each listing of a folder with files shows its bar once.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

class FolderListingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        // The start-up listing of the stored folder is over before a test lists its own.
        QTest::qWait(300);
    }
    void TearDown() override {
        close(window_);
        MainWindowTest::TearDown();
    }

    // The mixed folder of the listing table.
    QString mixedFolder() {
        const QString folder = dir_.file("mixed");
        QDir().mkpath(folder);
        writeJpeg(folder + "/photo.jpg", 64, 48);
        preview::writePng32(folder + "/alpha.png", 80, 60);
        preview::writeTiffPages(folder + "/pages.tif",
                                {{40, 30}, {20, 10}, {20, 10}, {20, 10}, {20, 10}});
        writeJpeg(folder + "/copy.jpe", 32, 24);
        writeJpeg(folder + "/SHOUT.JPG", 30, 20);
        writeJpeg(folder + "/Case.jpg", 16, 16);
        writeJpeg(folder + "/case.jpg", 18, 18);
        preview::writeRandomBytes(folder + "/camera.nef", 4096);
        writeAll(folder + "/notes.txt", "not an image");
        writeJpeg(folder + "/old.jpeg.bak", 10, 10);
        return folder;
    }

    // Lists a folder as the tree and the timer do.
    void list(const QString& folder) {
        window_->ftvBrowse_FolderChange(folder);
        window_->timerShowFiles_Timer();
    }

    // File name -> the texts of its row (resolution, pages).
    std::map<QString, QStringList> rows() const {
        std::map<QString, QStringList> out;
        for (const ui::ListItemPtr& row : window_->lvFolder->listItems().items())
            out[row->Text()] = {row->SubItems(1), row->SubItems(3)};
        return out;
    }

    std::unique_ptr<frmMain> window_;
};

TEST_F(FolderListingTest, BothViewsListTheImagesOfTheFolderWithTheirTexts) {
    const QString folder = mixedFolder();
    struct Case {
        int view;
        std::map<QString, QStringList> expected;
    };
    const Case cases[] = {
        // The header reader gives an RGBA PNG 24 bits, as it does every 8-bit RGB PNG.
        {3,
         {{"photo.jpg", {"64 X 48 X 24", "1"}},
          {"alpha.png", {"80 X 60 X 24", "1"}},
          {"pages.tif", {"40 X 30 X 24", "5"}},
          {"copy.jpe", {"", "1"}},
          {"SHOUT.JPG", {"30 X 20 X 24", "1"}},
          {"Case.jpg", {"16 X 16 X 24", "1"}},
          {"case.jpg", {"18 X 18 X 24", "1"}},
          {"camera.nef", {"", "1"}}}},
        // No loader decodes the random .nef: no row in the thumbnail view.
        {0,
         {{"photo.jpg", {"64 x 48", "1"}},
          {"alpha.png", {"80 x 60", "1"}},
          {"pages.tif", {"40 x 30", "5"}},
          {"copy.jpe", {"32 x 24", "1"}},
          {"SHOUT.JPG", {"30 x 20", "1"}},
          {"Case.jpg", {"16 x 16", "1"}},
          {"case.jpg", {"18 x 18", "1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        gFolder.view = c.view;
        list(folder);
        EXPECT_EQ(rows(), c.expected);
        EXPECT_FALSE(window_->pbQueue->Visible());
        EXPECT_EQ(modMain::gblnStopProcess, 0);
        EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("folder")).Text(),
                  QStringLiteral("Current Folder - ") + folder);
        // Thumbnails only in the thumbnail view, keyed like the rows by the path as it is.
        EXPECT_EQ(window_->ilFolder->listImages().Count(), c.view == 0 ? int(c.expected.size()) : 0);
    }

    // The other columns of one row.
    const QString path = folder + "/photo.jpg";
    const ui::ListItemPtr row = window_->lvFolder->listItems().find(path);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Tag(), path);
    EXPECT_EQ(row->SmallIcon().toString(), path);
    EXPECT_TRUE(window_->ilFolder->listImages().find(path));
    EXPECT_EQ(row->SubItems(2), modFileSystem::fncFormatFileSize(QFileInfo(path).size(), 0));
    EXPECT_EQ(row->SubItems(4), QStringLiteral("JPEG image"));
    EXPECT_EQ(row->SubItems(6),
              QLocale::system().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat));
}

// The thumbnails are made on the workers: the rows still come in the order of the list, with the
// pictures and sizes of a listing on one thread.
TEST_F(FolderListingTest, ThumbnailsMadeOnWorkersFillTheRowsInTheOrderOfTheList) {
    const QString folder = dir_.file("workers");
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < 24; ++i) {
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        // The first files are the largest: they are ready last.
        writeJpeg(folder + QLatin1Char('/') + names.last(), 400 - 12 * i, 300 - 9 * i);
    }
    writeAll(folder + "/p05x.jpg", "not a picture");
    gFolder.view = 0;
    const std::int16_t workers = gSaveSingle.iWorkers;
    std::vector<QStringList> orders;
    std::vector<std::vector<QImage>> pictures;
    for (const std::int16_t count : {4, 1}) {
        gSaveSingle.iWorkers = count;
        list(folder);
        QStringList order;
        std::vector<QImage> images;
        for (const ui::ListItemPtr& row : window_->lvFolder->listItems().items()) {
            order << row->Text() + QLatin1Char(' ') + row->SubItems(1);
            images.push_back(window_->ilFolder->listImages().find(row->Tag())->Picture()->image());
        }
        orders.push_back(order);
        pictures.push_back(images);
    }
    gSaveSingle.iWorkers = workers;
    ASSERT_EQ(orders[0].size(), 24);
    EXPECT_EQ(orders[0].first(), QStringLiteral("p00.jpg 400 x 300"));
    EXPECT_EQ(orders[0][6], QStringLiteral("p06.jpg 328 x 246"));
    EXPECT_EQ(orders[0], orders[1]);
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_FALSE(window_->pbQueue->Visible());
}

TEST_F(FolderListingTest, FolderChangesWithin200msListTheLastFolderOnce) {
    const QString first = dir_.file("first"), second = dir_.file("second");
    QDir().mkpath(first);
    QDir().mkpath(second);
    writeJpeg(first + "/a.jpg", 8, 8);
    writeJpeg(second + "/b.jpg", 8, 8);
    ShowCounter listings(window_->pbQueue);
    window_->ftvBrowse_FolderChange(first);
    window_->ftvBrowse_FolderChange(second);
    EXPECT_EQ(modMain::gblnStopProcess, -1);
    QTest::qWait(500);
    EXPECT_EQ(listings.shows, 1);
    EXPECT_EQ(rows().count("b.jpg"), 1u);
    EXPECT_EQ(rows().size(), 1u);

    // A node of the tree that is no folder changes nothing.
    window_->ftvBrowse_FolderChange(QString());
    EXPECT_FALSE(window_->timerShowFiles->isActive());
    EXPECT_EQ(modMain::gblnStopProcess, 0);
}

TEST_F(FolderListingTest, AFolderChangeDuringAListingWaitsUntilThatListingHasStopped) {
    const QString first = dir_.file("first"), second = dir_.file("second");
    QDir().mkpath(first);
    QDir().mkpath(second);
    for (int i = 0; i < 6; ++i)
        writeJpeg(first + QStringLiteral("/a%1.jpg").arg(i), 8, 8);
    writeJpeg(second + "/b.jpg", 8, 8);
    gFolder.view = 3;
    QString panelInsideTheYield;
    bool nested = false;
    // Runs in the first yield of the first listing: the tree changes and the timer fires.
    QTimer::singleShot(0, [&] {
        window_->ftvBrowse_FolderChange(second);
        window_->timerShowFiles_Timer();
        nested = true;
        panelInsideTheYield = window_->sbMain->Panels(QStringLiteral("folder")).Text();
    });
    list(first);
    ASSERT_TRUE(nested);
    EXPECT_EQ(panelInsideTheYield, QStringLiteral("Current Folder - ") + first);
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("folder")).Text(),
              QStringLiteral("Current Folder - ") + second);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows().count("b.jpg"), 1u);
    EXPECT_FALSE(window_->fncListingRuns());
}

TEST_F(FolderListingTest, AClickOnTheProgressBarKeepsTheRowsListedSoFar) {
    const QString folder = dir_.file("many");
    QDir().mkpath(folder);
    for (int i = 0; i < 12; ++i)
        writeJpeg(folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 8, 8);
    gFolder.view = 3;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (window_->lvFolder->listItems().Count() >= 3 && window_->pbQueue->Visible()) {
            watcher.stop();
            QTest::mouseClick(window_->pbQueue, Qt::LeftButton);
        }
    });
    watcher.start();
    list(folder);
    const int listed = window_->lvFolder->listItems().Count();
    EXPECT_GE(listed, 3);
    EXPECT_LE(listed, 4);
    EXPECT_FALSE(window_->pbQueue->Visible());
    EXPECT_EQ(modMain::gblnStopProcess, 0);
}

TEST_F(FolderListingTest, ThumbnailViewAfterDetailListsAgainButDetailAfterThumbnailDoesNot) {
    const QString folder = dir_.file("views");
    QDir().mkpath(folder);
    writeJpeg(folder + "/a.jpg", 40, 20);
    writeJpeg(folder + "/b.jpg", 20, 40);
    gFolder.view = 3;
    list(folder);
    EXPECT_EQ(rows()["a.jpg"].at(0), QStringLiteral("40 X 20 X 24"));

    ShowCounter listings(window_->pbQueue);
    window_->cmdFolderView[1]->click();
    EXPECT_EQ(gFolder.view, 0);
    EXPECT_EQ(listings.shows, 1);
    EXPECT_EQ(rows()["a.jpg"].at(0), QStringLiteral("40 x 20"));
    EXPECT_EQ(window_->lvFolder->SmallIcons(), window_->ilFolder);

    window_->cmdFolderView[0]->click();
    EXPECT_EQ(gFolder.view, 3);
    EXPECT_EQ(listings.shows, 1);
    EXPECT_EQ(rows()["a.jpg"].at(0), QStringLiteral("40 x 20"));
    EXPECT_EQ(window_->lvFolder->SmallIcons(), window_->illvFolder);
    for (const ui::ListItemPtr& row : window_->lvFolder->listItems().items())
        EXPECT_EQ(row->SmallIcon().toInt(), 1);

    // Back to thumbnails with the pictures there: the rows only take them again.
    window_->cmdFolderView[1]->click();
    EXPECT_EQ(listings.shows, 1);
    EXPECT_EQ(window_->lvFolder->listItems().find(folder + "/b.jpg")->SmallIcon().toString(),
              folder + "/b.jpg");
}

TEST_F(FolderListingTest, MissingOrEmptyFoldersListNothing) {
    writeJpeg(dir_.file("x.jpg"), 8, 8);
    list(dir_.path());
    ASSERT_EQ(window_->lvFolder->listItems().Count(), 1);

    const QString missing = dir_.file("gone");
    list(missing);
    EXPECT_EQ(window_->lvFolder->listItems().Count(), 0);
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("folder")).Text(),
              QStringLiteral("Current Folder - ") + missing);
    // An early end leaves the stop flag of the folder change.
    EXPECT_EQ(modMain::gblnStopProcess, -1);

    // Names without one of the extensions: the bar runs and is hidden again.
    const QString other = dir_.file("other");
    QDir().mkpath(other);
    writeAll(other + "/a.txt", "a");
    ShowCounter listings(window_->pbQueue);
    list(other);
    EXPECT_EQ(listings.shows, 1);
    EXPECT_EQ(window_->lvFolder->listItems().Count(), 0);
    EXPECT_FALSE(window_->pbQueue->Visible());
}

}  // namespace
}  // namespace pixmoor::test
