// Adding folder rows to the image basket by a drop, on a work box and loaders of the test's own:
// which rows and page files result when pages or whole files fail.
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/BasketAdding.h"
#include "core/helpers/modListViewDrapDrop.h"
#include "core/jobs/WorkerPool.h"
#include "core/settings/modFSO.h"
#include "platform/app/TempFolder.h"
#include "platform/com/HResult.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace pixmoor;
namespace ba = pixmoor::BasketAdding;

namespace {

// A work box that "reads" pages of any size; pages listed in `failing` raise the image box's
// failure, pages in `fatal` an error of another kind.
class FakePageBox : public ba::PageWorkBox {
public:
    // Page numbers, counted from 1. The two sets lead to different outcomes: a failing page is
    // skipped and the drop goes on, while a fatal one ends the whole drop.
    std::set<int> failing, fatal;

    void setReadImageNumber(std::int32_t page) override { page_ = page; }
    void LoadFromFile(const QString&) override {
        // The page number must be set before loading, because it decides here whether the load
        // fails and how wide the image becomes.
        if (failing.count(page_))
            throw vb::Err(com::E_UNEXPECTED, QStringLiteral("Cannot read the page"));
        if (fatal.count(page_))
            throw vb::Err(vb::vbErrInvalidProcedureCall);
        image_ = QImage(20 + page_, 10, QImage::Format_RGB32);
        image_.fill(Qt::darkCyan);
    }
    gdi::PicturePtr Picture() override { return gdi::Picture::fromImage(image_); }
    std::int32_t ImageWidth() const override { return image_.width(); }
    std::int32_t ImageHeight() const override { return image_.height(); }
    void SaveToFile(const QString& path) override {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is passed because the data contains a null byte; as a plain C string it would
        // end after three characters.
        file.write("II*\0page", 8);
    }

private:
    int page_ = 1;
    QImage image_;
};

QImage boxImage() {
    QImage image(55, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class BasketAddingTest : public testing::Test {
protected:
    void SetUp() override {
        modFSO::subSetupFS();
        // The tests select several rows and drop them together, so the lists must allow more than
        // one selection.
        for (ui::ListView* list : {&folder, &basket, &scratch})
            list->setMultiSelect(true);
        for (const char* caption : {"File Name", "Resolution", "Size", "Pages", "Type"})
            folder.columnHeaders().Add(0, {}, caption);
        // The column order fixes the sub-item numbers used later: the path is the fifth column and
        // so sub-item 4.
        for (const char* caption :
             {"File Name", "Resolution", "Size", "Type", "Path", "Description"})
            basket.columnHeaders().Add(0, {}, caption);
        scratch.columnHeaders().Add(0, {}, "Path");
        status.Add(QStringLiteral("folder"), {}, 100, true);
        // The services are shared by the whole program, so they are copied before being replaced
        // and put back in TearDown. The replacements below refer to this fixture and must not
        // outlive it.
        ba::Services& s = ba::services();
        saved_ = s;
        // Any path containing "broken" fails with a null picture. Otherwise the size of 21 by 10
        // is handed back through the references, apart from the 55 by 40 thumbnail.
        s.LoadPic = [](const QString& path, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                       std::int32_t& width, std::int32_t& height) -> gdi::PicturePtr {
            if (path.contains(QLatin1String("broken")))
                return nullptr;
            width = 21;
            height = 10;
            return gdi::Picture::fromImage(boxImage());
        };
        s.ResizePicture = [](gdi::Handle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::uint32_t,
                             bool) { return gdi::Picture::fromImage(boxImage()); };
        s.newPageWorkBox = [this] {
            auto made = std::make_unique<FakePageBox>();
            // Each new box copies the sets when it is made, so a test has to fill them before it
            // drops.
            made->failing = failing;
            made->fatal = fatal;
            return made;
        };
        s.fncWindowClosed = [] { return false; };
        // Records the name of the failing routine in place of showing a report, so a test can tell
        // a reported error from a skipped file.
        previousPresenter_ = modGlobalErrorHandling::setReportPresenter(
            [this] { reports << modGlobalErrorHandling::gstrErrorRoutine; });
    }
    void TearDown() override {
        ba::services() = saved_;
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
    }

    // A selected folder row as the listing makes it.
    void folderRow(const QString& name, int pages) {
        // No file is created at this path. The replaced loaders never open one, so a name and a
        // page count are enough.
        const QString path = dir.filePath(name);
        const ui::ListItemPtr row = folder.listItems().Add(0, path, name);
        row->setTag(path);
        row->setSubItems(1, QStringLiteral("21 X 10 X 24"));
        row->setSubItems(2, QStringLiteral("1.00KB"));
        // The page count decides how a row is added: with 1 it becomes a single basket row, with 3
        // a row and a page file for each page, such as doc(1).
        row->setSubItems(3, QString::number(pages));
        row->setSubItems(4, QStringLiteral("Picture"));
        row->setSelected(true);
        folder.setSelectedItem(row);
    }

    void drop() {
        modListViewDrapDrop::subDragFilesToNewControl_OwnImageList(
            &folder, &folderImages, &basket, &basketImages, &scratch, &progress, &status);
    }

    static QStringList texts(const ui::ListView& list) {
        QStringList out;
        for (const ui::ListItemPtr& row : list.listItems().items())
            out << row->Text();
        return out;
    }

    // Looks only for names that begin with "doc", so a test that counts page files has to call its
    // file of several pages doc.tif.
    static QStringList pageFiles() {
        return QDir(app::TempFolder::path()).entryList({"doc*.tif"}, QDir::Files);
    }

    QTemporaryDir dir;
    ui::ListView folder, basket, scratch;
    ui::ImageList folderImages, basketImages;
    ui::ProgressBar progress;
    ui::StatusBar status;
    std::set<int> failing, fatal;
    QStringList reports;

private:
    ba::Services saved_;
    std::function<void()> previousPresenter_;
};

TEST_F(BasketAddingTest, APageTheBoxCannotReadGetsNoRowAndLeavesNoFile) {
    folderRow(QStringLiteral("broken.png"), 1);
    folderRow(QStringLiteral("doc.tif"), 3);
    folderRow(QStringLiteral("photo.png"), 1);
    // Page 2 of doc.tif is lost, so pages 1 and 3 keep their own numbers and are not counted anew.
    failing = {2};
    drop();
    EXPECT_EQ(texts(basket), QStringList({"doc(1)", "doc(3)", "photo"}));
    // The drop names the file it could not add by its row's text.
    EXPECT_EQ(texts(scratch), QStringList({"broken.png"}));
    EXPECT_EQ(pageFiles().size(), 2);
    // A row finds its thumbnail by its key, so a row without an image under that key would have no
    // picture.
    for (const ui::ListItemPtr& row : basket.listItems().items())
        EXPECT_TRUE(basketImages.listImages().find(row->Key())) << row->Text().toStdString();
    for (int page : {1, 2}) {
        const ui::ListItemPtr row = basket.listItems().Item(page);
        // A page row points to its own file in the temporary folder, while the path column still
        // names the document it came from.
        EXPECT_TRUE(app::TempFolder::contains(row->Tag()) && QFile::exists(row->Tag()));
        EXPECT_EQ(row->SubItems(4), dir.filePath(QStringLiteral("doc.tif")));
    }
    // Items count from 1, so this is doc(3). The page box would give a width of 23 for page 3; the
    // 21 is the width in the folder row and from the replaced loader.
    EXPECT_EQ(basket.listItems().Item(2)->SubItems(1), QStringLiteral("21 X 10"));
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(status.Panels(QStringLiteral("folder")).Text(), QString());
    EXPECT_TRUE(reports.isEmpty());
    // The temporary folder is shared between tests. Two files left behind here would turn the next
    // test's count of 1 into 3.
    for (const QString& file : pageFiles())
        QFile::remove(app::TempFolder::path() + "/" + file);
}

TEST_F(BasketAddingTest, AnUnexpectedErrorIsReportedAndKeepsTheRowsAddedSoFar) {
    folderRow(QStringLiteral("photo.png"), 1);
    folderRow(QStringLiteral("doc.tif"), 3);
    folderRow(QStringLiteral("last.png"), 1);
    fatal = {2};
    drop();
    EXPECT_EQ(reports, QStringList({"subDragFilesToNewControl_OwnImageList"}));
    // photo and page 1 were finished before the error, while page 3 and last.png are never
    // reached.
    EXPECT_EQ(texts(basket), QStringList({"photo", "doc(1)"}));
    EXPECT_EQ(pageFiles().size(), 1) << "the failed page's file is removed";
    // The drop ends where it failed: its progress and status stay as they were.
    EXPECT_TRUE(progress.Visible());
    EXPECT_TRUE(
        status.Panels(QStringLiteral("folder")).Text().contains(QLatin1String("Pages 2 of 3")));
    for (const QString& file : pageFiles())
        QFile::remove(app::TempFolder::path() + "/" + file);
}

// The thumbnails of one-page files are made ahead on the workers: the rows come in the order of
// the add, each with its own thumbnail, and a load's message is shown at its row's turn.
TEST_F(BasketAddingTest, ThumbnailsMadeAheadComeInTheOrderOfTheAdd) {
    // Atomic because several workers may load at the same time.
    std::atomic<int> onWorkers = 0;
    ba::services().LoadPic = [&](const QString& path, std::int32_t, std::int32_t, std::int32_t,
                                 std::uint32_t, std::int32_t& width,
                                 std::int32_t& height) -> gdi::PicturePtr {
        onWorkers += WorkerPool::onWorkerThread() ? 1 : 0;
        // The number comes from the name: "f5.png" gives "f5" and then 5.
        const int n = QFileInfo(path).completeBaseName().mid(1).toInt();
        // Early files take longest: they are ready last.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * (12 - n)));
        if (n == 5)
            vb::MsgBox(QStringLiteral("file 5 is odd"));
        if (n == 7)
            return nullptr;
        width = 10 + n;
        height = 10;
        QImage image(55, 40, QImage::Format_RGB32);
        // A different red for each file, at most 240, marks the thumbnail so that it can be
        // matched to its row.
        image.fill(qRgb(n * 20, 0, 0));
        return gdi::Picture::fromImage(image);
    };
    QStringList messages;
    vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& request) {
        // Noting the rows present at this moment shows when the message appeared, not just that it
        // did.
        messages << request.prompt + QStringLiteral(" after ") + texts(basket).join(',');
        return int(vb::vbOK);
    });
    QStringList expected;
    for (int n = 1; n <= 12; ++n) {
        folderRow(QStringLiteral("f%1.png").arg(n), 1);
        if (n != 7)
            expected << QStringLiteral("f%1").arg(n);
    }
    drop();
    EXPECT_EQ(texts(basket), expected);
    EXPECT_EQ(texts(scratch), QStringList{"f7.png"});
    // The load of file 5 may finish well before its turn, but its message waits until the four
    // rows ahead of it are in the basket.
    EXPECT_EQ(messages, QStringList{"file 5 is odd after f1,f2,f3,f4"});
    for (const ui::ListItemPtr& row : basket.listItems().items()) {
        const int n = row->Text().mid(1).toInt();
        // The replaced ResizePicture returns a white image, so this red also shows that the
        // loader's own picture was used.
        EXPECT_EQ(basketImages.listImages().find(row->Key())->Picture()->image().pixel(0, 0),
                  qRgb(n * 20, 0, 0))
            << row->Text().toStdString();
    }
    // Only some loading on workers is required, since how many files they take can vary from run
    // to run.
    EXPECT_GT(onWorkers, 0);
    EXPECT_TRUE(reports.isEmpty());
}

}  // namespace
