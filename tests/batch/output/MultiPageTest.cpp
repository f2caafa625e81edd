/*
 * Runs the multi-page save and append jobs against a small in-memory basket and checks the TIFF or
 * PDF documents they leave on disk. Each readable row is an image whose red channel encodes its
 * row number, so pages read back from a TIFF show which row they came from and in what order. The
 * fixture replaces the global batch services and the message box handler before a test and puts
 * them back afterwards. Callbacks installed there count task runs, raise the stop flag at a chosen
 * run and collect the messages the job shows.
 */
#include "batch/BatchServices.h"
#include "batch/output/modMultiPage.h"
#include "core/errors/modMain.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/BasketFixtures.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <tiffio.h>

using namespace pixmoor;
using pixmoor::test::markedImage;
using pixmoor::test::readAll;
using pixmoor::test::readTiffPages;
using pixmoor::test::ScratchDir;
using pixmoor::test::TestImageBox;
using pixmoor::test::writeAll;
using pixmoor::test::writeTiffPages;

namespace {

// Colours told apart after lossy coding: row r of the basket is red 15 * r.
QRgb rowColour(int row) {
    // Keep row at 17 or below: 15 * 17 = 255 fills the channel, while row 18 would wrap to 14 and
    // read back as row 1.
    return qRgb(15 * row, 100, 160);
}

// Adding 7 before dividing by 15 rounds to the nearest row, so a red of 38 to 52 still gives row 3
// after JPEG has shifted the colour. The centre pixel keeps clear of the image edges.
int pageRow(const QImage& page) {
    return (qRed(page.pixel(page.width() / 2, page.height() / 2)) + 7) / 15;
}

QList<int> pageRows(const QList<QImage>& pages) {
    QList<int> rows;
    for (const QImage& page : pages)
        rows << pageRow(page);
    return rows;
}

// Counts pages with the external pdfinfo program. A failed run or output without a page count
// gives -1, which no expected count equals, so the comparison fails instead of passing unnoticed.
int pdfPages(const QString& path) {
    QByteArray out;
    if (pixmoor::test::runProgram("pdfinfo", {path}, &out) != 0)
        return -1;
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The image basket, task basket, work box, progress bar and picture of a multi-page job.
class MultiPageTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* column :
             {"File Name", "Resolution", "Size", "Type", "Path", "Description"})
            basket.columnHeaders().Add(0, {}, column);
        BatchServices& s = batchServices();
        // The reset has to come before the bindings below, which it would otherwise wipe out.
        s = BatchServices{};
        test::bindThumbnailServices(s);
        s.subProcessPages = [this](ui::ListView* first, ui::ListView& list, BatchImageBox&,
                                   ui::ListView* second, std::int32_t mode) {
            ++taskRuns;
            // The job's copy of the task basket, every row.
            EXPECT_TRUE(!first && &list != &tasks &&
                        list.listItems().Count() == tasks.listItems().Count() && !second &&
                        mode == -1);
            // The counter is already 1 at the first run, so the default stopAtTaskRun of 0 never
            // raises the flag.
            if (taskRuns == stopAtTaskRun)
                modMain::gblnStopProcess = -1;
        };
        // Answers each message box with OK, so no test waits for a user, and records the prompts
        // in the order shown.
        previousMsgBox = vb::setMsgBoxHandler([this](const vb::MsgBoxRequest& r) {
            messages << r.prompt;
            if (r.prompt.startsWith("Error while")) {
                EXPECT_EQ(r.buttons, vb::vbCritical);
            }
            return vb::vbOK;
        });
    }
    void TearDown() override {
        vb::setMsgBoxHandler(previousMsgBox);
        // Drops the callback that captured this fixture; left in place, it would point to a
        // destroyed object once the test ends.
        batchServices() = BatchServices{};
        // The flag is global, so a stop left raised would carry over into the next test.
        modMain::gblnStopProcess = 0;
    }

    // Basket rows 1 .. n as images of the given extensions; "broken" gives an unreadable file.
    void fillBasket(const QStringList& kinds) {
        for (int r = 1; r <= kinds.size(); ++r) {
            const QString path = dir.file(
                QString("row%1.%2").arg(r).arg(kinds[r - 1] == "broken" ? "jpg" : kinds[r - 1]));
            if (kinds[r - 1] == "broken")
                writeAll(path, "not an image");
            else
                EXPECT_TRUE(markedImage(24 + r, 16, rowColour(r)).save(path));
            // The item text is the name that skip messages quote, and the tag holds the file path.
            basket.listItems().Add(0, path, QString("row%1").arg(r))->setTag(path);
        }
    }

    // Kind 0 writes a TIFF and 1 a PDF. The path is passed by reference because the job may change
    // it to the name it really wrote.
    bool save(std::uint8_t kind, QString& path, std::int16_t compression = 0,
              std::uint8_t processTasks = 0) {
        return modMultiPage::fncSaveToMultiPage(kind, basket, tasks, box, path, progress, picture,
                                                compression, 0, processTasks);
    }

    // An outputMode of 0 changes the document itself and 1 writes a new copy beside it; an
    // appendMode of 0 puts the rows before the first page and 1 after the last.
    bool append(const QString& path, std::uint8_t outputMode, std::uint8_t appendMode,
                std::int16_t compression = 0) {
        return modMultiPage::fncAppendToMultiPage(basket, tasks, box, progress, path, picture,
                                                  outputMode, appendMode, compression, 0, 0);
    }

    // A document of `pages` pages whose page p shows row 10 + p.
    QString document(const QString& name, int pages) {
        // Starting at row 11 keeps the document's pages distinct from the basket rows appended to
        // them.
        QList<QImage> images;
        for (int p = 1; p <= pages; ++p)
            images << markedImage(20, 20, rowColour(10 + p));
        const QString path = dir.file(name);
        EXPECT_TRUE(writeTiffPages(path, images));
        return path;
    }

    ScratchDir dir;
    ui::ListView basket, tasks;
    TestImageBox box;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    QStringList messages;
    int taskRuns = 0;
    int stopAtTaskRun = 0;
    vb::MsgBoxHandler previousMsgBox;
};

}  // namespace

TEST_F(MultiPageTest, SaveWritesEveryRowAsAPageInBasketOrder) {
    fillBasket({"png", "jpg", "ppm"});  // the last goes through the loading pipeline
    QString pdf = dir.file("album.pdf");
    ASSERT_TRUE(save(1, pdf));
    EXPECT_EQ(pdfPages(pdf), 3);
    ASSERT_TRUE(save(1, pdf));  // the page list starts empty again
    EXPECT_EQ(pdfPages(pdf), 3);
    // The picture shows the last row: fillBasket makes row r 24 + r pixels wide, so row 3 gives
    // 27.
    EXPECT_EQ(picture.Picture()->image().width(), 27);

    QString tif = dir.file("album.TIFF");
    ASSERT_TRUE(save(0, tif, 0, 1));
    EXPECT_EQ(pageRows(readTiffPages(tif)), QList<int>({1, 2, 3}));
    // All three runs belong to this save, since the two PDF saves passed processTasks as 0.
    EXPECT_EQ(taskRuns, 3);
    // The upper-case extension is accepted as it is, so nothing is appended to the name.
    EXPECT_EQ(tif, dir.file("album.TIFF"));
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(progress.Value(), 3);
    EXPECT_TRUE(messages.isEmpty());

    // A name with another extension gets the document's own appended.
    QString other = dir.file("report.dat");
    ASSERT_TRUE(save(0, other));
    EXPECT_EQ(other, dir.file("report.dat.tif"));
    EXPECT_EQ(readTiffPages(other).size(), 3);
    EXPECT_FALSE(QFile::exists(dir.file("report.dat")));
}

TEST_F(MultiPageTest, UnreadableRowsAreSkippedAndCancelKeepsThePagesBeforeIt) {
    fillBasket({"png", "broken", "png"});
    QString tif = dir.file("two.tif");
    ASSERT_TRUE(save(0, tif));
    EXPECT_EQ(pageRows(readTiffPages(tif)), QList<int>({1, 3}));
    // The job ends by naming the row it could not load.
    EXPECT_EQ(messages, QStringList{"1 item(s) could not be loaded and were skipped:\r\nrow2 (unknown format)"});
    // The later checks for an empty list and for a single message count from here.
    messages.clear();

    basket.listItems().Clear();
    fillBasket({"png", "png", "png", "png", "png", "png", "png", "png", "png", "png"});
    stopAtTaskRun = 4;  // Cancel pressed while row 4 is processed, noticed at row 5
    QString stopped = dir.file("stopped.tif");
    // Task processing must be on, because the stop flag is raised from the task callback. The
    // first save ran no tasks, so run 4 is row 4.
    ASSERT_TRUE(save(0, stopped, 0, 1));
    EXPECT_EQ(pageRows(readTiffPages(stopped)), QList<int>({1, 2, 3, 4}));
    // The job itself lowers the flag; TearDown has not run yet.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_EQ(progress.Value(), 4);

    basket.listItems().Clear();
    QString none = dir.file("none.tif");
    // An empty basket counts as success without a file or a message, unlike the basket of
    // unreadable rows below, which returns false.
    EXPECT_TRUE(save(0, none));
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_TRUE(messages.isEmpty());

    // A basket no row of which loads writes nothing and says so.
    fillBasket({"broken", "broken"});
    EXPECT_FALSE(save(0, none));
    EXPECT_FALSE(QFile::exists(none));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("No image of the basket could be loaded: no document was written.\r\n\r\n"
                                       "2 item(s) could not be loaded"));
}

// The compressions the box does not write itself are applied to its pages.
TEST_F(MultiPageTest, EveryTiffCompressionOfThePanelIsHonoured) {
    fillBasket({"png", "png"});
    const struct {
        std::int16_t panel;
        int tiff;
        // True where the coding is lossless, so that the pages must equal those of the
        // uncompressed save pixel for pixel.
        bool exact;
    } cases[] = {
        {0, COMPRESSION_NONE, true},          {1, COMPRESSION_PACKBITS, true},
        {2, COMPRESSION_CCITTFAX4, false},    {3, COMPRESSION_CCITTFAX3, false},
        {4, COMPRESSION_LZW, true},           {5, COMPRESSION_JPEG, false},
        {6, COMPRESSION_ADOBE_DEFLATE, true},
    };
    // The reference pages come from a save with compression 0. The lambda supplies the named
    // string that save needs for its reference parameter.
    const QList<QImage> direct = readTiffPages([&] {
        QString plain = dir.file("plain.tif");
        EXPECT_TRUE(save(0, plain, 0));
        return plain;
    }());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        QString path = dir.file(QString("c%1.tif").arg(c.panel));
        ASSERT_TRUE(save(0, path, c.panel));
        EXPECT_EQ(test::tiffCompressions(path), QList<int>({c.tiff, c.tiff}));
        const QList<QImage> pages = readTiffPages(path);
        ASSERT_EQ(pages.size(), 2);
        // The two fax codings store only black and white, so the colour marks cannot be checked;
        // for them the compression tag and the page count are enough.
        if (c.exact) {
            EXPECT_EQ(pages, direct);
        } else if (c.tiff == COMPRESSION_JPEG) {
            EXPECT_EQ(pageRows(pages), QList<int>({1, 2}));
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MultiPageTest, AppendPutsTheRowsAtTheBeginningOrAfterTheLastPage) {
    fillBasket({"png", "jpg", "png"});
    const struct {
        std::uint8_t appendMode;
        std::int16_t compression;
        QList<int> rows;
        // Expected libtiff compression tag of each page in document order: 1 is none, 5 LZW and 8
        // Deflate.
        QList<int> compressions;
    } cases[] = {
        {1, 0, {11, 12, 13, 14, 15, 1, 2, 3}, QList<int>(8, COMPRESSION_NONE)},
        {0, 0, {1, 2, 3, 11, 12, 13, 14, 15}, QList<int>(8, COMPRESSION_NONE)},
        {0,
         4,
         {1, 2, 3, 11, 12, 13, 14, 15},
         {5, 5, 5, 1, 1, 1, 1, 1}},  // new pages LZW, the document's own untouched
        {1, 6, {11, 12, 13, 14, 15, 1, 2, 3}, {1, 1, 1, 1, 1, 8, 8, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.appendMode) << " " << c.compression);
        // Rewritten for each case, so every append starts from five pages instead of the eight the
        // previous case left.
        const QString doc = document("five.tif", 5);
        ASSERT_TRUE(append(doc, 0, c.appendMode, c.compression));
        const QList<QImage> pages = readTiffPages(doc);
        EXPECT_EQ(pageRows(pages), c.rows);
        EXPECT_EQ(test::tiffCompressions(doc), c.compressions);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MultiPageTest, AppendToANewCopyLeavesTheDocumentAndEveryOtherFile) {
    fillBasket({"png"});
    const QString doc = document("scan.tif", 2);
    const QByteArray original = readAll(doc);
    ASSERT_TRUE(append(doc, 1, 1));
    EXPECT_EQ(readAll(doc), original);
    EXPECT_EQ(pageRows(readTiffPages(dir.file("scan_new.tif"))), QList<int>({11, 12, 1}));

    // "_new" is taken: the copy gets a number, and the existing "_new" file stays.
    const QByteArray firstCopy = readAll(dir.file("scan_new.tif"));
    ASSERT_TRUE(append(doc, 1, 0));
    EXPECT_EQ(readAll(dir.file("scan_new.tif")), firstCopy);
    // The digits-only pattern leaves out scan_new.tif and accepts whichever number the job chose.
    const QStringList copies =
        QDir(dir.path()).entryList({"scan_*.tif"}).filter(QRegularExpression("^scan_\\d+\\.tif$"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(pageRows(readTiffPages(dir.file(copies[0]))), QList<int>({1, 11, 12}));
}

// A skipped row leaves no gap: the next image takes the next page.
TEST_F(MultiPageTest, SkippedRowsDoNotShiftLaterPages) {
    fillBasket({"png", "broken", "png"});
    const QString doc = document("two.tif", 2);
    ASSERT_TRUE(append(doc, 0, 0));
    // Row 3 lands on page 2, directly after row 1, ahead of the document's own pages 11 and 12.
    EXPECT_EQ(pageRows(readTiffPages(doc)), QList<int>({1, 3, 11, 12}));
}

TEST_F(MultiPageTest, AppendRefusesOtherFilesAndKeepsTheDocumentOnError) {
    fillBasket({"png", "png"});
    const QString append_failed =
        "Error while appending to the selected file!\r\nEither the file structure/format is not "
        "supported, or the file itself is corrupt.\r\nPlease try with another file";
    const QString picturePath = dir.file("photo.png");
    ASSERT_TRUE(markedImage(8, 8, 1).save(picturePath));
    const QByteArray pictureBytes = readAll(picturePath);
    EXPECT_FALSE(append(picturePath, 0, 1));
    EXPECT_EQ(readAll(picturePath), pictureBytes);
    // The file is refused before a page insert reaches the box.
    EXPECT_EQ(box.calls.filter("Insert").size(), 0);

    // A document the box cannot read: nothing changes and no copy is left behind.
    const QString corrupt = dir.file("corrupt.tif");
    // The explicit length of 4 keeps the zero byte, at which a plain C string would end.
    writeAll(corrupt, QByteArray("II*\0", 4) + QByteArray(64, '\x7f'));
    for (std::uint8_t mode : {0, 1}) {
        EXPECT_FALSE(append(corrupt, mode, 1));
        EXPECT_EQ(readAll(corrupt), QByteArray("II*\0", 4) + QByteArray(64, '\x7f'));
    }
    // Hidden files are listed too, so a leftover working copy whose name starts with a dot would
    // also show up.
    EXPECT_EQ(QDir(dir.path()).entryList({"corrupt*", ".corrupt*"}, QDir::Files | QDir::Hidden),
              QStringList({"corrupt.tif"}));
    // One message for the PNG and one for each of the two output modes tried on the corrupt file.
    EXPECT_EQ(messages, QStringList(3, append_failed));
    EXPECT_FALSE(progress.Visible());
}

TEST_F(MultiPageTest, AppendToPdfInsertsAtTheRowPositionsOrAtTheEnd) {
    fillBasket({"png", "broken", "png"});
    const QString pdf = dir.file("book.pdf");
    // A bare header is enough here, because the test checks the calls recorded by the box and not
    // the resulting pages.
    writeAll(pdf, "%PDF-1.3\n");
    for (std::uint8_t mode : {0, 1}) {
        // The box lives for the whole test, so calls from the first mode would otherwise be
        // counted again in the second.
        box.calls.clear();
        ASSERT_TRUE(append(pdf, 0, mode));
        // At the beginning, the positions count loaded images and not basket rows: rows 1 and 3 go
        // to 1 and 2. At the end, each insert passes 0.
        EXPECT_EQ(box.calls.filter("Insert"), mode == 0
                                                  ? QStringList({"InsertPDF 1", "InsertPDF 2"})
                                                  : QStringList({"InsertPDF 0", "InsertPDF 0"}));
        EXPECT_EQ(box.calls.last(), "ClearPDF");
    }
    // Each run names the row it skipped, once, at its end.
    EXPECT_EQ(messages, QStringList(2, "1 item(s) could not be loaded and were skipped:\r\nrow2 (unknown format)"));
}
