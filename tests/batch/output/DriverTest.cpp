// The batch driver over real files: loading, tasks, naming schemes, side-file imports,
// overwrite, stop requests and the failure rules.
#include "batch/BatchServices.h"
#include "batch/modCommonPixmoor.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/platform/imageformat/HeaderBombs.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace pixmoor {
namespace {

using modCommonPixmoor::fncSaveSinglePage;

// Each test gets its own set of these members, but gSaveSingle, batchServices() and the stop flag
// are global, so SetUp writes them afresh. A test fills pages_ through addRow, adjusts
// gSaveSingle, calls run(), and then reads the outcome from written(), messages_, reports_ and the
// progress bar.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        modFSO::subSetupFS();
        // Clearing the whole record keeps one test's settings out of the next. Fields not set
        // below stay zero or empty, so OptionNaming is 0, which keeps the source file's name.
        gSaveSingle = {};
        gSaveSingle.tSetting.JPG.iJPGQuality = 80;
        // Format 6 comes out as .png; other tests pick 0 for .bmp, 2 for .jpg and 10 for .psd.
        gSaveSingle.iFileFormat = 6;
        // With 1 the output goes to DestinationFolderPath; 0 puts it beside the source file.
        gSaveSingle.OptionDestinationFolder = 1;
        gSaveSingle.DestinationFolderPath = out_.path();
        gSaveSingle.Overwrite = 1;
        gSaveSingle.ProcessEditingList = 1;
        gSaveSingle.GenericName = QStringLiteral("Sample");
        gSaveSingle.GenericIdentityToken = QStringLiteral("[Starting 1]");
        gSaveSingle.Separator1 = gSaveSingle.Separator2 = QStringLiteral("_");
        // The rows one after the other: these tests count and steer the executor's calls and
        // the box's loads (ParallelDriverTest compares the runs with workers to these).
        gSaveSingle.iWorkers = 1;
        // The task basket of these runs: fit into 320 x 320.
        batchServices().subProcessPages = [this](ui::ListView*, ui::ListView&, BatchImageBox& box,
                                                 ui::ListView*, std::int32_t mode) {
            EXPECT_EQ(mode, -1);
            ++taskRuns_;
            box.setResample(true);
            // A 640 x 480 photo is halved to 320 x 240 here, the size that the name and pixel
            // checks expect.
            box.ResizeFit(320, 320);
            // The counter is raised first, so cancelAt_ = 3 asks for the stop during the third
            // row's tasks, and the default 0 never matches.
            if (taskRuns_ == cancelAt_)
                modMain::gblnStopProcess = -1;
        };
        modMain::gblnStopProcess = 0;
    }
    // The test's presenter captures this, so the earlier one must be back before the object is
    // destroyed.
    void TearDown() override { modGlobalErrorHandling::setReportPresenter(previousPresenter_); }

    // A basket row for a file; `photo` writes the file as a 640 x 480 JPEG.
    QString addRow(const QString& name, bool photo = true) {
        const QString path = in_.file(name);
        // The row is not in the list yet, so the first photo is made with 0 as its last argument,
        // the second with 1, and so on. With photo false only the row is added, and the caller
        // writes the bytes to the returned path.
        if (photo)
            test::makePhoto(640, 480, pages_.listItems().Count()).save(path, "JPG");
        // The tag carries the full path to load, while the text is the bare name that messages
        // show: "bad1.dat" appears as "bad1".
        pages_.listItems().Add(0, {}, QFileInfo(name).completeBaseName())->setTag(path);
        return path;
    }
    void addPhotos(int count) {
        for (int i = 1; i <= count; ++i)
            addRow(QStringLiteral("img%1.jpg").arg(i));
    }
    bool run() { return fncSaveSinglePage(pages_, tasks_, box_, progress_, picture_); }
    // Folders are left out but hidden files are listed, so a stray hidden file in the output
    // folder fails an exact comparison.
    QStringList written() const { return QDir(out_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    test::ScratchDir in_;
    test::ScratchDir out_;
    test::ScopedOutputServices services_;
    test::EngineBatchBox box_;
    ui::ListView pages_;
    ui::ListView tasks_;
    ui::ProgressBar progress_;
    ui::PictureBox picture_;
    // Counts across all runs of one test; a second run carries on from the first run's total.
    int taskRuns_ = 0;
    int cancelAt_ = 0;
    QStringList messages_;
    int reports_ = 0;
    // Records each prompt and answers OK, so no run waits for a user. It is declared after
    // messages_ because members are built in order and destroyed in reverse, which keeps the list
    // alive as long as the handler.
    vb::ScopedMsgBoxHandler answer_{[this](const vb::MsgBoxRequest& request) {
        messages_ << request.prompt;
        return int(vb::vbOK);
    }};
    modGlobalErrorHandling::ReportPresenter previousPresenter_ =
        modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
};

TEST_F(DriverTest, HybridNamesDescribeTheProcessedImage) {
    addPhotos(5);
    gSaveSingle.OptionNaming = 1;
    gSaveSingle.Prefix = QStringLiteral("[No Prefix]");
    // The bracketed choices stand for empty text, but Separator1 is still "_" from SetUp. The
    // first name is therefore "" + "_" + "img1" + "" + "320x240", and the resolution is that of
    // the fitted image, not of the 640 x 480 source.
    gSaveSingle.Separator2 = QStringLiteral("[No Separator]");
    gSaveSingle.Suffix = QStringLiteral("[Resulting resolution]");
    EXPECT_TRUE(run());
    QStringList expected;
    for (int i = 1; i <= 5; ++i)
        expected << QStringLiteral("_img") + QString::number(i) + QStringLiteral("320x240.png");
    ASSERT_EQ(written(), expected);
    EXPECT_EQ(QImage(out_.file(expected[0])).size(), QSize(320, 240));
    // The run leaves the box empty once the last row is done.
    EXPECT_FALSE(box_.ImageLoaded());
    EXPECT_EQ(progress_.Value(), 5);
    EXPECT_FALSE(progress_.Visible());
    EXPECT_TRUE(messages_.isEmpty());
}

// The number is the start value plus the row's position counted from zero, so a start of 1001
// gives the third row 1003. A bare "7" is accepted as well as the bracketed form.
TEST_F(DriverTest, GenericCountersFollowTheBasketPosition) {
    const struct {
        const char* token;
        QStringList names;
    } rows[] = {{"[Starting 1]", {"Sample1.png", "Sample2.png", "Sample3.png"}},
                {"[Starting 1001]", {"Sample1001.png", "Sample1002.png", "Sample1003.png"}},
                {"7", {"Sample7.png", "Sample8.png", "Sample9.png"}}};
    addPhotos(3);
    gSaveSingle.OptionNaming = 2;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token);
        // The three passes share one output folder, so files of the previous start value have to
        // go before written() is compared.
        for (const QString& name : written())
            QFile::remove(out_.file(name));
        gSaveSingle.GenericIdentityToken = QString::fromLatin1(row.token);
        EXPECT_TRUE(run());
        EXPECT_EQ(written(), row.names);
    }
}

TEST_F(DriverTest, AnUnreadableRowIsSkippedAndLeavesACounterGap) {
    addRow("a.jpg");
    test::writeAll(addRow("b.xyz", false), "not a picture");
    addRow("c.jpg");
    gSaveSingle.OptionNaming = 2;
    EXPECT_TRUE(run());
    // The unreadable second row still uses up number 2, and it still moves the progress bar, which
    // ends at 3.
    EXPECT_EQ(written(), (QStringList{"Sample1.png", "Sample3.png"}));
    EXPECT_EQ(progress_.Value(), 3);
    // The run ends by naming the row it skipped.
    EXPECT_EQ(messages_, QStringList{"1 item(s) could not be loaded and were skipped:\r\nb (unknown format)"});
}

// After every row that could be done was written, one message tells how many rows could not
// be loaded, names the first of them with the reason, and counts the rest.
TEST_F(DriverTest, TheClosingMessageCountsAndNamesTheRowsNotLoaded) {
    gSaveSingle.OptionNaming = 0;
    // Good and bad rows alternate, so each good file shows that the run went on after a failure.
    // Ten bad files and the DDS file make 11 failures.
    for (int i = 1; i <= 10; ++i) {
        addRow(QStringLiteral("good%1.jpg").arg(i));
        test::writeAll(addRow(QStringLiteral("bad%1.dat").arg(i), false), "not a picture");
    }
    test::writeAll(addRow("stretched.dds", false), test::bombs::ddsBomb(1, 16777217));
    EXPECT_TRUE(run());
    EXPECT_EQ(written().size(), 10);
    EXPECT_TRUE(written().contains("good10.png"));
    ASSERT_EQ(messages_.size(), 1);
    const QStringList lines = messages_[0].split("\r\n");
    // One heading, eight named rows and the line for the rest make ten lines: 11 failures less 8
    // named leaves "and 3 more".
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "11 item(s) could not be loaded and were skipped:");
    EXPECT_EQ(lines[1], "bad1 (unknown format)");
    EXPECT_EQ(lines[8], "bad8 (unknown format)");
    EXPECT_EQ(lines[9], "and 3 more");
    EXPECT_EQ(reports_, 0);

    // The reason of a refused size names the format and the size.
    pages_.listItems().Clear();
    messages_.clear();
    // The DDS row came last in the first run and was hidden in "and 3 more", so it is run alone to
    // see its reason. Its 16777217 pixels are below the 268435456 limit; the height exceeds the
    // 65535 allowed per side.
    test::writeAll(in_.file("stretched.dds"), test::bombs::ddsBomb(1, 16777217));
    pages_.listItems().Add(0, {}, "stretched")->setTag(in_.file("stretched.dds"));
    EXPECT_TRUE(run());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].endsWith("stretched (DDS image of 1 x 16777217 pixels: too large (at most "
                                      "268435456 pixels, 65535 a side))"))
        << messages_[0].toStdString();
}

TEST_F(DriverTest, CancelStopsBeforeTheNextRow) {
    addPhotos(10);
    gSaveSingle.OptionNaming = 2;
    cancelAt_ = 3;
    EXPECT_TRUE(run());
    // The stop is requested while row three is in its tasks, yet that row is still saved: three
    // files, not two. A cancelled run returns true and clears the stop flag itself.
    EXPECT_EQ(written().size(), 3);
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_FALSE(progress_.Visible());
}

TEST_F(DriverTest, DamagedJpegsAreWrittenAndNamedInTheClosingMessage) {
    addRow("whole.jpg");
    const QByteArray photo = test::readAll(addRow("cut.jpg"));
    // Half of the file keeps the header, so the image size is known and the missing part is the
    // only damage.
    test::writeAll(in_.file("cut.jpg"), photo.left(photo.size() / 2));
    QByteArray extra = test::readAll(addRow("extra.jpg"));
    // A JPEG ends with the two-byte marker 0xff 0xd9. The junk goes in just before it, which is
    // why the warning names marker 0xd9.
    extra.insert(extra.size() - 2, "junk");
    test::writeAll(in_.file("extra.jpg"), extra);
    gSaveSingle.OptionNaming = 2;
    EXPECT_TRUE(run());
    // Every row is written as far as it could be read: whole files of the fitted size.
    ASSERT_EQ(written(), (QStringList{"Sample1.png", "Sample2.png", "Sample3.png"}));
    for (const QString& name : written()) {
        QByteArray size;
        ASSERT_EQ(test::runProgram("identify", {"-format", "%w x %h", out_.file(name)}, &size), 0);
        EXPECT_EQ(size, "320 x 240") << name.toStdString();
    }
    // One message at the end names the damaged rows and what is wrong with them.
    ASSERT_EQ(messages_.size(), 1);
    const QRegularExpression closing(
        "^2 item\\(s\\) are damaged and were used as far as they could be read:\r\n"
        "cut \\(Premature end of JPEG file\\)\r\n"
        "extra \\(Corrupt JPEG data: [0-9]+ extraneous bytes before marker 0xd9\\)$");
    EXPECT_TRUE(closing.match(messages_[0]).hasMatch()) << messages_[0].toStdString();

    // A run that ends early (the disk is full from the third row on) names the damaged rows
    // written before the end in its own message.
    messages_.clear();
    std::unique_ptr<test::ScopedFileSizeLimit> full;
    batchServices().subProcessPages = [&](ui::ListView*, ui::ListView&, BatchImageBox& box, ui::ListView*,
                                          std::int32_t) {
        box.ResizeFit(320, 320);
        // The first run already counted three rows, so 6 is the third row of this second run.
        if (++taskRuns_ == 6)
            full = std::make_unique<test::ScopedFileSizeLimit>(1024);
    };
    const auto previous = modSaveToAllFormat::setFreeSpaceQuery([](const QString&) { return std::int64_t(8192); });
    // One failed write is enough to end the run when the disk counts as full; a refused write on
    // its own lets it go on.
    EXPECT_FALSE(run());
    // Lift the limit and restore the query before any ASSERT can leave the test, or both would
    // outlast the run they are meant for.
    full.reset();
    modSaveToAllFormat::setFreeSpaceQuery(previous);
    ASSERT_EQ(messages_.size(), 1) << messages_.join('|').toStdString();
    // Only "cut" is named: "extra" is damaged too, but it is the third row and its output was
    // never saved.
    EXPECT_TRUE(messages_[0].endsWith("2 of 3 image(s) were saved before the batch stopped.\r\n\r\n"
                                      "1 item(s) are damaged and were used as far as they could be read:\r\n"
                                      "cut (Premature end of JPEG file)"))
        << messages_[0].toStdString();
}

TEST_F(DriverTest, EmptyBasketTouchesNoProgress) {
    progress_.setValue(0);
    progress_.show();
    EXPECT_TRUE(run());
    // Runs with rows hide the bar at the end, so a bar that is still visible shows the empty run
    // left it alone.
    EXPECT_TRUE(progress_.Visible());
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(DriverTest, RetainNameIntoTheSourceFolderAndNoOverwrite) {
    const QString path = addRow("keep.jpg");
    gSaveSingle.OptionDestinationFolder = 0;
    gSaveSingle.iFileFormat = 0;
    EXPECT_TRUE(run());
    EXPECT_TRUE(QFile::exists(in_.file("keep.bmp")));
    // The same run without overwrite leaves the file as it is.
    test::writeAll(in_.file("keep.bmp"), "mine");
    gSaveSingle.Overwrite = 0;
    // Skipping an existing file is not a failure; the run still returns true.
    EXPECT_TRUE(run());
    EXPECT_EQ(test::readAll(in_.file("keep.bmp")), "mine");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DriverTest, ABoxFailureReloadsThroughThePipelineWithoutCounting) {
    addPhotos(3);
    gSaveSingle.OptionNaming = 2;
    // Only the first load call of the box fails. The BMPHandle call shows that the row came in by
    // the other route, and it counts neither as skipped nor as a failed write.
    box_.failLoadCall = 1;
    EXPECT_TRUE(run());
    EXPECT_EQ(written().size(), 3);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(box_.calls.contains("BMPHandle"));
}

TEST_F(DriverTest, TwoFailedWritesEndTheRunAndTellTheUser) {
    addPhotos(4);
    gSaveSingle.OptionNaming = 2;
    // This folder is never created, so each write into it is refused.
    gSaveSingle.DestinationFolderPath = out_.file("missing");
    EXPECT_FALSE(run());
    // One message: why the folder refused the writes, then the end of the run with the count.
    ASSERT_EQ(messages_.size(), 1) << messages_.join('|').toStdString();
    EXPECT_TRUE(messages_[0].startsWith(modSaveToAllFormat::kPermissionMessage + "\r\n\r\n"));
    EXPECT_TRUE(messages_[0].contains("The batch was stopped because 2 images could not be saved."));
    EXPECT_TRUE(messages_[0].endsWith("0 of 4 image(s) were saved before the batch stopped."));
    EXPECT_FALSE(messages_[0].contains("administrator"));
    // Two failed writes end the run, but the tasks are expected to have run three times by then.
    EXPECT_EQ(taskRuns_, 3);
}

TEST_F(DriverTest, OneRefusedWriteIsToldOnceWhenTheRunEnds) {
    addPhotos(3);
    gSaveSingle.OptionNaming = 2;
    // The second output's name is taken by a folder: the box cannot write it.
    QDir().mkpath(out_.file("Sample2.png"));
    EXPECT_TRUE(run());
    // written() leaves out folders, so the one occupying Sample2.png does not appear. A single
    // refusal neither ends the run nor makes it return false.
    EXPECT_EQ(written(), (QStringList{"Sample1.png", "Sample3.png"}));
    ASSERT_EQ(messages_.size(), 1) << messages_.join('|').toStdString();
    EXPECT_EQ(messages_[0], modSaveToAllFormat::kPermissionMessage + "\r\n\r\n2 of 3 image(s) were saved.");
}

TEST_F(DriverTest, AFullDiskEndsTheRunSayingSoWithTheFolderAndTheCount) {
    addPhotos(4);
    gSaveSingle.OptionNaming = 2;
    // From the third image on, every write fails, with the disk nearly full.
    std::unique_ptr<test::ScopedFileSizeLimit> full;
    batchServices().subProcessPages = [&](ui::ListView*, ui::ListView&, BatchImageBox& box, ui::ListView*,
                                          std::int32_t) {
        box.ResizeFit(320, 320);
        // The limit starts inside the third row's tasks, after two outputs are complete, so that
        // row's save is the first to hit it.
        if (++taskRuns_ == 3)
            full = std::make_unique<test::ScopedFileSizeLimit>(1024);
    };
    // The failed write alone does not say the disk is full; the reported 8192 free bytes make the
    // driver word it that way.
    const auto previous = modSaveToAllFormat::setFreeSpaceQuery([](const QString&) { return std::int64_t(8192); });
    EXPECT_FALSE(run());
    full.reset();
    modSaveToAllFormat::setFreeSpaceQuery(previous);
    EXPECT_EQ(written(), (QStringList{"Sample1.png", "Sample2.png"}));
    ASSERT_EQ(messages_.size(), 1) << messages_.join('|').toStdString();
    EXPECT_EQ(messages_[0], QStringLiteral("The disk of the folder \"%1\" is full.\r\n\r\n2 of 4 image(s) were "
                                           "saved before the batch stopped.")
                                .arg(out_.path()));
    EXPECT_EQ(reports_, 0);
    EXPECT_FALSE(progress_.Visible());
    // The same failure with room on the disk is no full disk.
    EXPECT_FALSE(modSaveToAllFormat::fncDiskFull(out_.path(), 1024));
    // A folder that does not exist is not called full, even when 2^60 bytes are asked for.
    EXPECT_FALSE(modSaveToAllFormat::fncDiskFull(out_.file("missing"), std::int64_t(1) << 60));
}

TEST_F(DriverTest, SideFilesImportByOutputFormat) {
    // An IPTC record and an EXIF side file to import.
    test::EngineBatchBox source;
    source.setImage(test::makePhoto(8, 8));
    source.box().Set_FFO_Text<imagebox::TFileInfo::Headline>(QStringLiteral("Harbour"));
    const QString ffo = in_.file("info.ffo");
    source.box().FFO_Save(ffo);
    const QString xiff = in_.file("info.xiff");
    test::writeAll(xiff, "\"Artist\",\"Ann\"\r\n");
    gSaveSingle.ImportIPTC = gSaveSingle.ImportEXIF = 1;
    gSaveSingle.IPTCFile = ffo;
    gSaveSingle.EXIFFile = xiff;
    addRow("a.jpg");
    const struct {
        int format;
        // PSD output takes the IPTC headline but no EXIF, while JPEG takes both.
        const char* file;
        bool exif;
    } rows[] = {{10, "a.psd", false}, {2, "a.jpg", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        box_.exif.clear();
        gSaveSingle.iFileFormat = std::int16_t(row.format);
        ASSERT_TRUE(run());
        // A second box loads the written file, so these checks cover what reached the disk and not
        // just what box_ was told.
        test::EngineBatchBox reread;
        reread.LoadFromFile(out_.file(row.file));
        EXPECT_EQ(reread.FFO_Headline(), "Harbour");
        EXPECT_EQ(box_.exif.contains("Artist=Ann"), row.exif);
        EXPECT_EQ(reread.ExifValueByName("Artist") == "Ann", row.exif);
    }
}

TEST_F(DriverTest, RawExifIsCopiedOnlyForJpegAndTiffOutput) {
    const QString nef = in_.file("shot.nef");
    // The file is a plain JPEG under a .nef name, so the extension is what marks it as raw.
    test::makePhoto(64, 48).save(nef, "JPG");
    pages_.listItems().Add(0, {}, "shot")->setTag(nef);
    gSaveSingle.ProcessEditingList = 0;
    for (const int format : {2, 8, 6}) {
        // Without this, the entry from formats 2 and 8 would still be there when format 6 expects
        // none.
        box_.exif.clear();
        gSaveSingle.iFileFormat = std::int16_t(format);
        ASSERT_TRUE(run());
        EXPECT_EQ(box_.exif.contains("Make=RawCamera"), format != 6) << format;
    }
}

}  // namespace
}  // namespace pixmoor
