/*
 * Exercises the image basket commands and the file functions beneath them against real list,
 * thumbnail and progress controls. Before each test the fixture binds its controls to the global
 * main-window record and its lambdas to the global services, so file dialogs, message boxes and
 * error reports end up in string lists instead of on screen. Tests fill the basket one file at a
 * time or from a basket file, then compare rows, thumbnails, written bytes and logged texts. The
 * command number chooses the action: 0 starts a new basket, 1 opens, 2 saves and 3 removes the
 * selected rows.
 */
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/BasketFixtures.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace pixmoor;
using pixmoor::test::markedImage;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::TestImageBox;
using pixmoor::test::writeAll;
namespace basket = pixmoor::modSaveOpenImageList;
namespace eh = pixmoor::modGlobalErrorHandling;

namespace {

// The main window's basket controls, bound for the commands, with real thumbnail services.
class ImageBasketTest : public testing::Test {
protected:
    void SetUp() override {
        // The first heading belongs to the row's own Text and the other five to SubItems 1 to 5,
        // so the tests read Resolution as 1, Path as 4 and Description as 5.
        for (const char* column :
             {"File Name", "Resolution", "Size", "Type", "Path", "Description"})
            lvPages.columnHeaders().Add(0, {}, column);
        for (const char* column : {"Group", "Reference", "Live"})
            lvTemp.columnHeaders().Add(0, {}, column);
        MainWindowBaskets& w = frmMainBaskets();
        // The record is global, so it is replaced by a fresh one first; a pointer set by an
        // earlier test would otherwise remain beside the ones bound here.
        w = MainWindowBaskets{};
        w.lvPages = &lvPages;
        w.ilPages = &ilPages;
        w.lvTemp = &lvTemp;
        w.ibMain = &ibMain;
        w.pbQueue = &pbQueue;
        w.setQueueStatus = [this](const QString& text) { status << text; };
        BatchServices& s = batchServices();
        s = BatchServices{};
        test::bindThumbnailServices(s);
        // The dialog is answered from chosenFile and chosenFilter as they stand at the moment of
        // the call, so a test sets them just before it runs a command. An empty chosenFile plays
        // the part of Cancel.
        s.subShowOpen = [this](const FileDialogRequest& r) {
            dialogs << r.title;
            return FileDialogResult{chosenFile, chosenFilter};
        };
        s.subShowSave = s.subShowOpen;
        modFSO::subSetupFS();
        gFolder.FileSize = 0;
        // The setter hands back the presenter it replaces, which TearDown needs. Each report is
        // logged by the name of the routine that failed.
        previousReport = eh::setReportPresenter([this] { reports << eh::gstrErrorRoutine; });
        previousMsgBox = vb::setMsgBoxHandler([this](const vb::MsgBoxRequest& r) {
            messages << r.prompt;
            // Read when the box is shown, not when the handler is set, so a test can change the
            // reply between two commands.
            return answer;
        });
    }

    // The installed lambdas hold a pointer to this fixture. They must be taken out of the global
    // hooks and records here, or a later call would reach a destroyed object.
    void TearDown() override {
        eh::setReportPresenter(previousReport);
        vb::setMsgBoxHandler(previousMsgBox);
        frmMainBaskets() = MainWindowBaskets{};
        batchServices() = BatchServices{};
    }

    // Writes a picture into the scratch folder and returns its full path; the file format follows
    // from the extension in the name. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    QString image(const QString& name, int width, int height, QRgb colour = qRgb(10, 90, 200)) {
        const QString path = dir.file(name);
        EXPECT_TRUE(markedImage(width, height, colour).save(path));
        return path;
    }

    // Goes straight to the list function rather than through a command, so it asks nothing and
    // leaves the status log alone.
    void add(const QString& path) { basket::subAddEntryToListView(path, lvPages, ibMain, ilPages); }

    // Every column of every row, with the row's tag and whether its thumbnail is there.
    QStringList rows() const {
        QStringList out;
        for (const ui::ListItemPtr& row : lvPages.listItems().items()) {
            QStringList fields{row->Text()};
            for (int k = 1; k <= 5; ++k)
                fields << row->SubItems(k);
            // An ordinary file's row is tagged with its own path. A page of a multi-page TIFF is
            // tagged with the separate file made for that page, while column 4 still names the
            // source.
            fields << (row->Tag() == row->SubItems(4) ? "tag=path" : "tag=page");
            // Row and thumbnail are tied together only by a shared key, so a row whose key is
            // unknown to the image list shows up here as "no thumb".
            fields << (ilPages.listImages().find(row->Key()) ? "thumb" : "no thumb");
            out << fields.join("|");
        }
        return out;
    }

    QStringList descriptions() const {
        QStringList out;
        for (const ui::ListItemPtr& row : lvPages.listItems().items())
            out << row->SubItems(5);
        return out;
    }

    // Opens a basket without the dialog, the question or the failure message of the command, so
    // the returned flag tells whether it worked.
    bool open(const QString& file) {
        return basket::fncOpenImageBasket(file, lvPages, ilPages, lvTemp, ibMain, pbQueue);
    }

    ScratchDir dir;
    ui::ListView lvPages, lvTemp;
    ui::ImageList ilPages;
    ui::ProgressBar pbQueue;
    TestImageBox ibMain;
    QStringList status, dialogs, reports, messages;
    QString chosenFile;
    std::int32_t chosenFilter = 1;
    int answer = vb::vbOK;
    eh::ReportPresenter previousReport;
    vb::MsgBoxHandler previousMsgBox;
};

}  // namespace

TEST_F(ImageBasketTest, ImagesWithDescriptionsReopenWithTheSameRows) {
    add(image("harbour.jpg", 64, 48));
    add(image("Harbour.png", 30, 40));  // differs only in case: a row of its own
    add(image("night.v2.png", 20, 10));
    ASSERT_EQ(lvPages.listItems().Count(), 3);
    // The comma and the quotes would break a plain comma-separated record, so this text tests the
    // quoting both ways.
    lvPages.listItems().Item(1)->setSubItems(5, "Dawn, \"golden\" hour");
    lvPages.listItems().Item(3)->setSubItems(5, "Stars");
    const QStringList before = rows();
    // Only the last extension is cut from the shown name: "harbour.jpg" gives "harbour", but
    // "night.v2.png" keeps its inner dot and gives "night.v2".
    EXPECT_EQ(before[0].section('|', 0, 1), "harbour|64 X 48");
    EXPECT_EQ(before[2].section('|', 0, 1), "night.v2|20 X 10");
    EXPECT_EQ(before[2].section('|', 4, 4), dir.file("night.v2.png"));

    QString name = dir.file("trip");
    // The name is passed as a variable because the function completes it: with type 2, "trip"
    // comes back as "trip.ibd". The caller must use the changed name afterwards.
    ASSERT_TRUE(basket::fncSaveImageBasket(2, name, lvPages, frmMainBaskets().lstUniqueFiles));
    EXPECT_EQ(name, dir.file("trip.ibd"));
    // One record per file, each ended by CR LF. Inner quotes are doubled, and an empty description
    // is still written as "" so that every record has two fields.
    EXPECT_EQ(readAll(name), ("\"" + dir.file("harbour.jpg") +
                              "\",\"Dawn, \"\"golden\"\" hour\"\r\n\"" + dir.file("Harbour.png") +
                              "\",\"\"\r\n\"" + dir.file("night.v2.png") + "\",\"Stars\"\r\n")
                                 .toUtf8());

    // A fourth row is added after saving. If opening appended instead of replacing, the rows and
    // the thumbnail count of 3 below would not match.
    add(image("other.png", 8, 8));
    ASSERT_TRUE(open(name));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(ilPages.listImages().Count(), 3);
    EXPECT_EQ(lvPages.SmallIcons(), &ilPages);
    EXPECT_FALSE(pbQueue.Visible());
    // The bar is hidden again after the open but keeps its last value, one step for each of the
    // three files.
    EXPECT_EQ(pbQueue.Value(), 3);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ImageBasketTest, MultiPageTiffGivesARowPerPageWithItsOwnPageFile) {
    QList<QImage> pages;
    // Every page differs in size and colour, so a swapped page is noticed: page 3 is 30 by 10 with
    // a red value of 120.
    for (int i = 1; i <= 5; ++i)
        pages << markedImage(10 * i, 7 + i, qRgb(40 * i, 0, 0));
    const QString scan = dir.file("scan.tif");
    ASSERT_TRUE(test::writeTiffPages(scan, pages));
    add(scan);

    ASSERT_EQ(lvPages.listItems().Count(), 5);
    QSet<QString> files;
    for (int i = 1; i <= 5; ++i) {
        const ui::ListItemPtr row = lvPages.listItems().Item(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(row->Text(), QString("scan%1").arg(i));
        EXPECT_EQ(row->SubItems(1), QString("%1 X %2").arg(10 * i).arg(7 + i));
        // The path column keeps the original TIFF for all five rows; it is the tag that leads to
        // the single page.
        EXPECT_EQ(row->SubItems(4), scan);
        EXPECT_EQ(row->Key(), row->Tag());
        EXPECT_TRUE(app::TempFolder::contains(row->Tag()));
        // The page file's name starts with the row's text and an underscore, such as "scan2_" for
        // page 2.
        EXPECT_TRUE(QFileInfo(row->Tag()).fileName().startsWith(QString("scan%1_").arg(i)));
        const QList<QImage> saved = test::readTiffPages(row->Tag());
        // Must stop the test on failure, since the next line indexes the first page.
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(qRed(saved[0].pixel(3, 3)), 40 * i);
        files.insert(row->Tag());
    }
    // A set drops duplicates, so five entries prove that no two pages share a file.
    EXPECT_EQ(files.size(), 5);
    EXPECT_EQ(ilPages.listImages().Count(), 5);

    // A one-page TIFF is an ordinary one-image row.
    const QString single = dir.file("single.tif");
    ASSERT_TRUE(test::writeTiffPages(single, {markedImage(9, 9, qRgb(0, 0, 255))}));
    add(single);
    // Rows 1 to 5 are the pages added before, which makes this row 6. Its tag is the user's own
    // file, so no page file was made for it.
    EXPECT_EQ(lvPages.listItems().Item(6)->Tag(), single);
}

// Each description is written with its own file and comes back to that file's first row, so
// a multi-page file or a missing file no longer moves descriptions onto other images.
TEST_F(ImageBasketTest, DescriptionsStayWithTheirOwnFiles) {
    const QString scan = dir.file("scan.tif");
    ASSERT_TRUE(test::writeTiffPages(
        scan, {markedImage(8, 8, 1), markedImage(8, 8, 2), markedImage(8, 8, 3)}));
    add(scan);
    const QString jpeg = image("sea.jpg", 12, 12);
    add(jpeg);
    const QStringList own{"page one", "page two", "page three", "the sea"};
    for (int i = 1; i <= 4; ++i)
        lvPages.listItems().Item(i)->setSubItems(5, own[i - 1]);
    QString name = dir.file("mixed.ibd");
    ASSERT_TRUE(basket::fncSaveImageBasket(2, name, lvPages, frmMainBaskets().lstUniqueFiles));
    // Four rows become two records, because pages of one file are saved once. The first page's
    // description stands for the whole file; those of pages two and three are not written.
    EXPECT_EQ(readAll(name),
              ("\"" + scan + "\",\"page one\"\r\n\"" + jpeg + "\",\"the sea\"\r\n").toUtf8());
    ASSERT_TRUE(open(name));
    // The scan expands into three rows again, and the single saved description goes to the first.
    // The next record still lands on the fourth row.
    EXPECT_EQ(descriptions(), QStringList({"page one", "", "", "the sea"}));

    // The first file has gone: the others open with their own descriptions, silently.
    const QString a = image("a.png", 5, 5), b = image("b.png", 6, 6), c = image("c.png", 7, 7);
    writeAll(name,
             ("\"" + a + "\",\"A\"\r\n\"" + b + "\",\"B\"\r\n\"" + c + "\",\"C\"\r\n").toUtf8());
    // Removed only after the basket file names it, so the open meets a record whose image is
    // missing.
    QFile::remove(a);
    ASSERT_TRUE(open(name));
    EXPECT_EQ(descriptions(), QStringList({"B", "C"}));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    // A last record without its description ends the file; the records before it are kept.
    writeAll(name, ("\"" + b + "\",\"B\"\r\n\"" + c + "\"\r\n").toUtf8());
    // The open still succeeds although the last record holds a path and no description; the row
    // for that path is left out.
    ASSERT_TRUE(open(name));
    EXPECT_EQ(descriptions(), QStringList({"B"}));
}

TEST_F(ImageBasketTest, SaveCommandNamesTheFileByTheChosenFilter) {
    add(image("a.png", 5, 5));
    add(image("b.png", 5, 5));
    // Filter 1 gives the paths-only layout and ".ibf", filter 2 adds descriptions and ".ibd". An
    // extension already typed is recognised in either case and not added again, so "three.IBF"
    // stays as it is.
    const struct {
        const char* typed;
        std::int32_t filter;
        const char* written;
    } cases[] = {
        {"one", 1, "one.ibf"},       {"two", 2, "two.ibd"},       {"three.IBF", 1, "three.IBF"},
        {"four.IBD", 2, "four.IBD"}, {"five.txt", 3, "five.txt"},  // another filter: the
                                                                   // description layout, no
                                                                   // extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        chosenFile = dir.file(c.typed);
        chosenFilter = c.filter;
        basket::subImageBasket(2);
        const QByteArray bytes = readAll(dir.file(c.written));
        const bool descriptionLayout = c.filter != 1;
        // With two rows, the description layout has one comma per record and the other layout has
        // none. The count holds only while the scratch paths themselves contain no comma.
        EXPECT_EQ(bytes.count(','), descriptionLayout ? 2 : 0);
        EXPECT_TRUE(bytes.startsWith("\"" + dir.file("a.png").toUtf8() + "\""));
        EXPECT_EQ(bytes.count("\r\n"), 2);
    }
    EXPECT_EQ(dialogs.size(), 5);
    EXPECT_TRUE(messages.isEmpty());

    // The folder does not exist, so the file cannot be created and the command has to tell the
    // user.
    chosenFile = dir.file("no/folder/x.ibf");
    basket::subImageBasket(2);
    EXPECT_EQ(messages, QStringList({"Error saving image basket!\r\nPlease try again!"}));
    chosenFile.clear();  // cancelled
    basket::subImageBasket(2);
    // Still the one message from the failed save: cancelling the dialog is not a failure.
    EXPECT_EQ(messages.size(), 1);
}

// Opening asks before it replaces a basket, and a file that cannot be read leaves the basket
// as it was.
TEST_F(ImageBasketTest, OpenCommandKeepsTheBasketUnlessTheFileIsRead) {
    const QString a = image("a.png", 5, 5);
    add(a);
    const QStringList before = rows();
    writeAll(dir.file("good.ibf"), ("\"" + image("b.png", 6, 6) + "\"\r\n").toUtf8());
    // The first record is fine and the second is not, which shows whether the open reads
    // everything before it touches the list.
    writeAll(dir.file("short.ibf"), ("\"" + a + "\"\r\nx\r\n").toUtf8());
    // Its content is the same as that of a good basket, so the refusal below rests on the file's
    // name.
    writeAll(dir.file("basket.txt"), ("\"" + a + "\"\r\n").toUtf8());
    const QString ask = "There are currently files in the Basket!.\r\nDo you want to continue?";
    const QString failed =
        "Error opening image basket!\r\nPlease select a valid image basket file.";
    // The columns are the file chosen, the reply to the question, the messages expected in order
    // and the number of error reports. A missing file or a wrong extension gives only a message; a
    // damaged record gives a report as well.
    const struct {
        const char* file;
        int answer;
        QStringList messages;
        int reports;
    } cases[] = {
        {"good.ibf", vb::vbCancel, {ask}, 0},
        {"missing.ibf", vb::vbOK, {ask, failed}, 0},
        {"basket.txt", vb::vbOK, {ask, failed}, 0},
        {"short.ibf", vb::vbOK, {ask, failed}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        reports.clear();
        dialogs.clear();
        answer = c.answer;
        chosenFile = dir.file(c.file);
        basket::subImageBasket(1);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(reports.size(), c.reports);
        // The question comes before the dialog, so answering Cancel means that no dialog is shown
        // at all.
        EXPECT_EQ(dialogs.size(), c.answer == vb::vbOK ? 1 : 0);
        EXPECT_EQ(rows(), before);
    }
    // The reply is still OK from the last case, so this open goes through and replaces a.png with
    // b.png.
    chosenFile = dir.file("good.ibf");
    basket::subImageBasket(1);
    EXPECT_EQ(lvPages.listItems().Count(), 1);
    EXPECT_EQ(lvPages.listItems().Item(1)->Text(), "b");
    // Only the basket read from the file changes the count shown.
    EXPECT_EQ(status, QStringList{"1 file(s) in basket"});
}

TEST_F(ImageBasketTest, UnreadableFilesAreSkippedAndExtensionlessFilesKeepTheirName) {
    writeAll(dir.file("broken.jpg"), "not a picture");
    add(dir.file("broken.jpg"));
    const QString plain = dir.file("scan0042");
    // The format is named explicitly because there is no extension from which Qt could work it
    // out.
    ASSERT_TRUE(markedImage(4, 4, 1).save(plain, "PNG"));
    add(plain);
    add(plain);  // already in the basket
    ASSERT_EQ(lvPages.listItems().Count(), 1);
    EXPECT_EQ(lvPages.listItems().Item(1)->Text(), "scan0042");
    EXPECT_TRUE(reports.isEmpty());

    // A damaged TIFF is the box's failure, reported; the rows before it stay.
    writeAll(dir.file("bad.tif"), QByteArray("II*\0", 4) + QByteArray(20, '\xff'));
    add(dir.file("bad.tif"));
    EXPECT_EQ(reports, QStringList({"subAddEntryToListView"}));
    EXPECT_EQ(lvPages.listItems().Count(), 1);
}

// New basket deletes the page files it made, never a user's TIFF, and empties the basket.
TEST_F(ImageBasketTest, NewBasketDeletesOnlyItsOwnPageFiles) {
    // An empty basket can be renewed too; the status text appears even though there is nothing to
    // delete.
    basket::subImageBasket(0);
    EXPECT_EQ(status, QStringList({"New Basket"}));

    const QString scan = dir.file("scan.tif");
    ASSERT_TRUE(test::writeTiffPages(scan, {markedImage(8, 8, 1), markedImage(8, 8, 2)}));
    add(scan);
    const QString userTiff = dir.file("user.tif");
    ASSERT_TRUE(test::writeTiffPages(userTiff, {markedImage(8, 8, 3)}));
    add(userTiff);
    // A user's file may lie in the same temporary folder, so being there must not be enough to
    // have it deleted.
    QTemporaryFile shared(QDir::tempPath() + "/userXXXXXX.tif");  // the shared temp folder
    // Opening creates the file and settles its unique name; fileName() is needed by the lines that
    // follow.
    ASSERT_TRUE(shared.open());
    ASSERT_TRUE(test::writeTiffPages(shared.fileName(), {markedImage(8, 8, 4)}));
    add(shared.fileName());
    ASSERT_EQ(lvPages.listItems().Count(), 4);
    // Both tags are read now because the command clears the rows, and with them the only record of
    // the page files' names.
    const QString page1 = lvPages.listItems().Item(1)->Tag();
    const QString page2 = lvPages.listItems().Item(2)->Tag();

    basket::subImageBasket(0);
    EXPECT_FALSE(QFile::exists(page1));
    EXPECT_FALSE(QFile::exists(page2));
    EXPECT_TRUE(QFile::exists(scan));
    EXPECT_TRUE(QFile::exists(userTiff));
    EXPECT_TRUE(QFile::exists(shared.fileName()));
    EXPECT_EQ(lvPages.listItems().Count(), 0);
    EXPECT_EQ(ilPages.listImages().Count(), 0);
    // The list lets go of the image list when it is emptied; opening a basket attaches it again.
    EXPECT_EQ(lvPages.SmallIcons(), nullptr);
    EXPECT_EQ(status, QStringList({"New Basket", "New Basket"}));
}

TEST_F(ImageBasketTest, RemoveSelectedRowsAndTheirThumbnails) {
    // Stands in for the service that removes the selected rows. It walks from the last row to the
    // first so that a removal does not shift the rows still to be visited.
    batchServices().subDeleteSelectedItems = [](ui::ListView& list, ui::ImageList& images) {
        for (int i = list.listItems().Count(); i >= 1; --i)
            if (const ui::ListItemPtr row = list.listItems().Item(i); row->Selected()) {
                images.listImages().Remove(row->Key());
                list.listItems().Remove(i);
            }
    };
    const QString file = dir.file("b.ibf");
    writeAll(file, ("\"" + image("a.png", 5, 5) + "\"\r\n\"" + image("b.png", 5, 5) + "\"\r\n\"" +
                    image("c.png", 5, 5) + "\"\r\n")
                       .toUtf8());
    ASSERT_TRUE(open(file));
    lvPages.setMultiSelect(true);
    lvPages.listItems().Item(1)->setSelected(true);
    lvPages.listItems().Item(3)->setSelected(true);
    basket::subImageBasket(3);
    // The open above bypassed the command and wrote no status, so this entry comes from the
    // removal alone. Three rows less the two selected leave one.
    EXPECT_EQ(status, QStringList({"1 file(s) in basket"}));
    ASSERT_EQ(ilPages.listImages().Count(), 1);
    EXPECT_EQ(ilPages.listImages().Item(1)->Key(), dir.file("b.png"));
}
