#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/TestImageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QRegularExpression>

using namespace pixmoor;
using pixmoor::test::readAll;
using pixmoor::test::ScratchDir;
using pixmoor::test::TestImageBox;
using pixmoor::test::writeAll;
namespace basket = pixmoor::modSaveOpenImageList;
namespace eh = pixmoor::modGlobalErrorHandling;

namespace {

// A single flat colour survives JPEG compression almost unchanged, so tests can compare one pixel
// within a small tolerance.
QImage solid(QRgb colour) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The main window's three task lists, the preview box and the services the commands call.
class TaskBasketTest : public testing::Test {
protected:
    void SetUp() override {
        lvEditBatch.columnHeaders().Add(0, {}, "functionID");
        // Seventeen parameter columns follow the id, so parameter k is SubItems(k) and a full row
        // has eighteen cells.
        for (int k = 1; k <= 17; ++k)
            lvEditBatch.columnHeaders().Add(0, {}, QString("p%1").arg(k));
        // These are the only icon keys the display lists know. A task tag outside this set cannot
        // be used as an icon.
        for (const char* key : {"generic", "crop", "text"})
            ilEdit.listImages().Add(0, key, solid(qRgb(1, 2, 3)));
        lvEdit.setSmallIcons(&ilEdit);
        lvEditPreview.setSmallIcons(&ilEdit);

        MainWindowBaskets& w = frmMainBaskets();
        w = MainWindowBaskets{};
        w.lvEdit = &lvEdit;
        w.lvEditPreview = &lvEditPreview;
        w.lvEditBatch = &lvEditBatch;
        w.ibMain = &ibMain;
        w.subResize = [this] { ++resizes; };

        BatchServices& s = batchServices();
        s = BatchServices{};
        s.fncTaskName = [](std::int16_t id) {
            return id == 3 ? QString("Crop") : id == 27 ? QString("Text") : QString();
        };
        // The executor stand-in records its calls and marks the image by the row count.
        s.subProcessPages = [this](ui::ListView* first, ui::ListView& tasks, BatchImageBox& box,
                                   ui::ListView* second, std::int32_t mode) {
            // The first three numbers are 1 when the matching list was passed in its proper place.
            // "1 1 1 0 rows=2" therefore reads as all lists right, mode 0 and two tasks.
            executorCalls << QString("%1 %2 %3 %4 rows=%5")
                                 .arg(first == &lvEdit)
                                 .arg(&tasks == &lvEditBatch)
                                 .arg(second == &lvEditPreview)
                                 .arg(mode)
                                 .arg(tasks.listItems().Count());
            auto& test = static_cast<TestImageBox&>(box);
            // Blue grows by 40 for each task, so the picture itself tells how many tasks were
            // applied to it.
            test.image.fill(qRgb(0, 0, 40 * tasks.listItems().Count()));
        };
        s.subShowOpen = [this](const FileDialogRequest& r) {
            dialogs << r.title + "|" + r.filter;
            return FileDialogResult{chosenFile, 1};
        };
        s.subShowSave = s.subShowOpen;
        previousReport = eh::setReportPresenter([this] { reports << eh::gstrErrorRoutine; });
    }

    void TearDown() override {
        eh::setReportPresenter(previousReport);
        frmMainBaskets() = MainWindowBaskets{};
        batchServices() = BatchServices{};
    }

    // Adds one task to all three lists at the same position, which is how the commands expect to
    // find them. The tag doubles as the icon key of both display rows, and p may hold fewer than
    // 17 values.
    void addTask(const QString& id, const QString& tag, const QString& name, const QStringList& p) {
        const ui::ListItemPtr row = lvEditBatch.listItems().Add(0, {}, id);
        row->setTag(tag);
        for (int k = 0; k < p.size(); ++k)
            row->setSubItems(k + 1, p[k]);
        lvEdit.listItems().Add(0, {}, name, {}, tag);
        lvEditPreview.listItems().Add(0, {}, name, {}, tag);
    }

    // One text per row of the three lists: id, tag and every parameter; name and icon.
    QStringList rows() const {
        QStringList out;
        // One index is used for all three lists, so they must be equally long. The count is taken
        // from the parameter list.
        for (int i = 1; i <= lvEditBatch.listItems().Count(); ++i) {
            const auto task = lvEditBatch.listItems().Item(i);
            QStringList fields{task->Text(), task->Tag()};
            for (int k = 1; k <= 17; ++k)
                fields << task->SubItems(k);
            for (const ui::ListView* display : {&lvEdit, &lvEditPreview}) {
                const auto row = display->listItems().Item(i);
                fields << row->Text() + "@" + row->SmallIcon().toString();
            }
            out << fields.join("|");
        }
        return out;
    }

    // The preview as previewed: loaded and confirmed images as JPEG bytes.
    void previewImage() {
        ibMain.image = solid(qRgb(200, 10, 10));
        // Only the original is stored; the confirmed image stays empty until a command writes it.
        // The tests use this to see that a command did so.
        frmMainBaskets().gvarOriginalImage = ibMain.WriteBinary(2);
        // The conversion just made is itself logged by the box, so the log is emptied to leave
        // only what the commands do.
        ibMain.calls.clear();
    }

    ui::ListView lvEdit, lvEditPreview, lvEditBatch;
    ui::ImageList ilEdit;
    TestImageBox ibMain;
    int resizes = 0;
    QStringList executorCalls, dialogs, reports;
    QString chosenFile;
    eh::ReportPresenter previousReport;
};

}  // namespace

TEST_F(TaskBasketTest, SavedTasksReopenWithTheSameRowsInAllThreeLists) {
    addTask("3", "crop", "Crop", {"10", "20", "110", "220"});
    // Quotes, a comma, an empty value in the middle and a line break inside a value all have to
    // come back unchanged.
    addTask("27", "text", "Text", {"Tom's \"best\" day, 2024", "", "Line one\r\nline two"});
    addTask("99", "mystery", "", {"7"});
    const QStringList before = rows();

    ScratchDir dir;
    // An extension in capitals is accepted as typed, whereas the bare name further down gets
    // ".tb2" added.
    QString name = dir.file("holiday.TB2");
    ASSERT_TRUE(basket::fncSaveTaskBasket2(name, lvEditBatch));
    EXPECT_EQ(name, dir.file("holiday.TB2"));
    name = dir.file("holiday");
    ASSERT_TRUE(basket::fncSaveTaskBasket2(name, lvEditBatch));
    EXPECT_EQ(name, dir.file("holiday.tb2"));
    // Parameters that were not set are written as empty fields: after the four crop values the
    // record goes on with "".
    EXPECT_TRUE(readAll(name).startsWith("\"3\",\"crop\",\"10\",\"20\",\"110\",\"220\",\"\","));

    // Everything is cleared so that the rows compared below can only come from the file.
    lvEdit.listItems().Clear();
    lvEditPreview.listItems().Clear();
    lvEditBatch.listItems().Clear();
    ASSERT_TRUE(basket::fncOpenTaskBasket(name, lvEdit, lvEditPreview, lvEditBatch, -1));
    // Same ids, tags and parameters; every display row now shows the icon "generic", and an
    // id the catalogue does not know gives an empty name.
    QStringList expected = before;
    // Only the icon part after each @ is exchanged, for example "Crop@crop" becomes
    // "Crop@generic". The rest of the row must match exactly.
    for (QString& row : expected)
        row.replace(QRegularExpression("@[a-z]+"), "@generic");
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(reports.isEmpty());

    // Icon flag other than -1: the tag is the icon key.
    // With the tags as icon keys, "mystery" is no image of the list: the open fails whole.
    EXPECT_FALSE(basket::fncOpenTaskBasket(name, lvEdit, lvEditPreview, lvEditBatch, 0));
    EXPECT_EQ(reports, QStringList({"modSaveOpenImageList.fncOpenTaskBasket"}));
    // The first two tasks had usable icons, yet the rows are still those of the previous open, so
    // nothing was replaced before the failure.
    EXPECT_EQ(rows(), expected);
}

// A record that cannot be read stops the open with the error report and the command's message;
// the basket in the lists stays as it was and the preview is not touched.
TEST_F(TaskBasketTest, DamagedTaskBasketLeavesTheCurrentBasket) {
    addTask("3", "crop", "Crop", {"1", "2", "3", "4"});
    const QStringList before = rows();
    previewImage();
    ScratchDir dir;
    // A complete record: id, tag and 17 parameters. The damaged files begin with it so that the
    // failure comes after a readable task.
    const QByteArray good = "\"3\",\"crop\"" + QByteArray(",\"5\"").repeated(17) + "\r\n";
    const struct {
        QByteArray bytes;
        int reports;
    } cases[] = {
        {good + "\"x\",\"crop\"" + QByteArray(",\"\"").repeated(17) + "\r\n" + good, 1},
        {good + "\"70000\",\"crop\"" + QByteArray(",\"\"").repeated(17) + "\r\n", 1},
        {good + "\"3\",\"crop\",\"1\"\r\n", 1},  // past the end of the file mid-record
        {QByteArray(), 0},                       // missing file: no report, only the message
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.constData());
        reports.clear();
        // For the empty case no file is written at all, so the chosen path leads nowhere.
        chosenFile = dir.file(c.bytes.isEmpty() ? "missing.tb2" : "bad.tb2");
        if (!c.bytes.isEmpty())
            writeAll(chosenFile, c.bytes);
        QStringList messages;
        // The handler is local to one round of the loop and is put back at its end, before the
        // message list it refers to is gone.
        vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& r) {
            messages << r.prompt;
            return vb::vbOK;
        });
        basket::subTaskBasket(1);
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_EQ(messages, QStringList({"Error opening task basket!\r\nPlease select a valid "
                                         "task basket file."}));
        EXPECT_EQ(rows(), before);
        EXPECT_TRUE(ibMain.calls.isEmpty());
    }
}

TEST_F(TaskBasketTest, OpenReappliesTheBasketToThePreviewOnlyWhenAnImageIsShown) {
    ScratchDir dir;
    chosenFile = dir.file("t.tb2");
    addTask("3", "crop", "Crop", {"1"});
    addTask("27", "text", "Text", {"hello"});
    QString name = chosenFile;
    ASSERT_TRUE(basket::fncSaveTaskBasket2(name, lvEditBatch));
    lvEdit.listItems().Clear();
    lvEditPreview.listItems().Clear();
    lvEditBatch.listItems().Clear();

    // No original image has been stored yet, so the lists fill but there is nothing to apply the
    // tasks to.
    basket::subTaskBasket(1);
    EXPECT_EQ(lvEditBatch.listItems().Count(), 2);
    EXPECT_TRUE(executorCalls.isEmpty());
    EXPECT_TRUE(ibMain.calls.isEmpty());
    EXPECT_EQ(dialogs, QStringList({"Open task basket|Task basket file (*.tb2)|*.tb2"}));

    previewImage();
    basket::subTaskBasket(1);
    // The second open finds the two rows of the first and still hands over two, not four, so the
    // old tasks were replaced.
    EXPECT_EQ(executorCalls, QStringList({"1 1 1 0 rows=2"}));
    // The original is read back before the tasks run and the result is written afterwards, so
    // tasks are not applied on top of an earlier result.
    EXPECT_EQ(ibMain.calls, QStringList({"ReadBinary 2", "WriteBinary 2"}));
    EXPECT_EQ(ibMain.jpegQuality, 100);
    EXPECT_EQ(resizes, 1);
    ibMain.ReadBinary(2, frmMainBaskets().gvarConfirmedImage);
    // Two tasks at 40 each give a blue of 80; the tolerance of 4 allows for the JPEG round trip.
    EXPECT_NEAR(qBlue(ibMain.image.pixel(5, 5)), 80, 4);
}

TEST_F(TaskBasketTest, RemoveTakesTheSelectedRowOfTheListInUseFromAllThree) {
    addTask("3", "crop", "Crop", {"1"});
    addTask("27", "text", "Text", {"2"});
    addTask("3", "crop", "Crop", {"3"});
    previewImage();
    // Mode 1 makes the preview list the one in use, so the selection set in the other list next
    // must be ignored.
    frmMainBaskets().glngEditMode = 1;
    lvEdit.setSelectedItem(lvEdit.listItems().Item(1));  // not the list in use
    basket::subTaskBasket(3);
    EXPECT_EQ(lvEditBatch.listItems().Count(), 3);
    EXPECT_TRUE(executorCalls.isEmpty());

    lvEditPreview.setSelectedItem(lvEditPreview.listItems().Item(2));
    basket::subTaskBasket(3);
    QStringList left;
    // Fields 0 and 1 are id and tag, 2 to 18 are the parameters, and 19 and 20 are the two display
    // rows. Taking the first parameter and the display fields is enough to tell the tasks apart.
    for (const QString& row : rows())
        left << row.section('|', 2, 2) + row.section('|', 19);
    EXPECT_EQ(left, QStringList({"1Crop@crop|Crop@crop", "3Crop@crop|Crop@crop"}));
    // After a removal the remaining two tasks are run again from the original, as the effect of a
    // single task cannot be taken out of a finished picture.
    EXPECT_EQ(executorCalls, QStringList({"1 1 1 0 rows=2"}));
    EXPECT_EQ(ibMain.calls, QStringList({"ReadBinary 2", "WriteBinary 2"}));
    EXPECT_FALSE(frmMainBaskets().gvarConfirmedImage.isEmpty());
}

TEST_F(TaskBasketTest, NewBasketClearsTheListsAndPutsThePreviewBack) {
    previewImage();
    frmMainBaskets().blnPreviewed = true;
    basket::subTaskBasket(0);  // empty basket: nothing at all
    EXPECT_TRUE(ibMain.calls.isEmpty());
    EXPECT_TRUE(frmMainBaskets().blnPreviewed);

    addTask("3", "crop", "Crop", {"1"});
    // Black stands for an edited preview. A strong red afterwards shows that the original was
    // loaded again.
    ibMain.image.fill(qRgb(0, 0, 0));
    basket::subTaskBasket(0);
    EXPECT_EQ(lvEdit.listItems().Count() + lvEditPreview.listItems().Count() +
                  lvEditBatch.listItems().Count(),
              0);
    EXPECT_EQ(ibMain.calls, QStringList({"ReadBinary 2"}));
    EXPECT_GT(qRed(ibMain.image.pixel(5, 5)), 150);
    // With no tasks left, the confirmed image is the original itself, byte for byte.
    EXPECT_EQ(frmMainBaskets().gvarConfirmedImage, frmMainBaskets().gvarOriginalImage);
    EXPECT_FALSE(frmMainBaskets().blnPreviewed);
    EXPECT_EQ(resizes, 1);
}

TEST_F(TaskBasketTest, SaveCommandWritesTheChosenFileOrReportsFailure) {
    ScratchDir dir;
    QStringList messages;
    vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& r) {
        messages << r.prompt;
        return vb::vbOK;
    });
    chosenFile = dir.file("t");
    // The command stops before asking for a name when there are no tasks, so the file chosen above
    // is not used.
    basket::subTaskBasket(2);  // empty basket: no dialog
    EXPECT_TRUE(dialogs.isEmpty());

    addTask("3", "crop", "Crop", {"1"});
    basket::subTaskBasket(2);
    EXPECT_EQ(dialogs, QStringList({"Save task basket|Task basket file (*.tb2)|*.tb2"}));
    EXPECT_TRUE(QFile::exists(dir.file("t.tb2")));
    EXPECT_TRUE(messages.isEmpty());

    // The folder is missing, so the write fails and the message must appear even though the basket
    // is sound.
    chosenFile = dir.file("missing/folder/t.tb2");
    basket::subTaskBasket(2);
    EXPECT_EQ(messages, QStringList({"Error saving task basket!\r\nPlease try again!"}));
}

TEST(MetadataBasket, EntriesRoundTripAndAFailedOpenKeepsTheList) {
    ScratchDir dir;
    QListWidget list;
    QString name = dir.file("album");
    // An empty list is refused, so the save returns false.
    EXPECT_FALSE(basket::fncSaveMetadataBasket(name, list));
    list.addItems({"EXIF - Make", "IPTC - Caption"});
    ASSERT_TRUE(basket::fncSaveMetadataBasket(name, list));
    EXPECT_EQ(name, dir.file("album.mbf"));
    EXPECT_EQ(readAll(name), "\"EXIF - Make\"\r\n\"IPTC - Caption\"\r\n");

    QListWidget reread;
    // The old entry must disappear; had the open appended, the count would be 3.
    reread.addItem("old");
    ASSERT_TRUE(basket::fncOpenMetadataBasket(name, reread));
    // Stops the test on a wrong count, because item() returns null for a row that is not there.
    ASSERT_EQ(reread.count(), 2);
    EXPECT_EQ(reread.item(0)->text() + "|" + reread.item(1)->text(), "EXIF - Make|IPTC - Caption");

    EXPECT_FALSE(basket::fncOpenMetadataBasket(dir.file("missing.mbf"), reread));
    // The failed open leaves both entries, so the list is not cleared before the file has been
    // found.
    EXPECT_EQ(reread.count(), 2);
}
