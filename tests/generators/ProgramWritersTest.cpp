// The program writers over real files: the conversion of one picture, the one-picture,
// multi-picture and slide-show programs (which run and read their own packs), the overwrite
// questions, stopping, and the runs that must leave no program.
#include "core/errors/frmStatus.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/ImagePack/ImagePackReader.h"
#include "generators/modScreensaver.h"
#include "tests/generators/GeneratorFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace pixmoor {
namespace {

using namespace modScreensaver;

class ProgramWriters : public test::GeneratorTest {
protected:
    // Hidden files are listed as well, so a partial file left under a dot name would show up in
    // the exact comparisons below.
    QStringList outFiles() const { return QDir(out_.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(ProgramWriters, ConversionNamesTheScratchPictureAndAppliesTasksOnlyWhenAsked) {
    const QString photo = addPhoto("a.jpg", "a");
    const QString other = in_.file("b.jpg");  // the box cannot read it; the pipeline can
    QFile::copy(photo, other);
    // This file is a good JPEG that the picture box is told to refuse. It can only succeed through
    // the second way of reading, unlike the garbage file, which fails both ways.
    ibTemp_.refused << other;
    const QString garbage = in_.file("c.jpg");
    test::writeAll(garbage, "no picture here");
    ibTemp_.refused << garbage;
    addTask();

    const struct {
        QString source;
        std::int32_t row;
        std::uint8_t process;
        QSize size;  // of the JPEG written; empty: no picture
    } cases[] = {{photo, 12, 0, {160, 120}},
                 {photo, 1, 1, {80, 60}},
                 {other, 3, 1, {80, 60}},
                 {garbage, 4, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " row " + std::to_string(c.row));
        // The fixture keeps adding to this list, so it is emptied before each conversion to count
        // the task runs of that row alone.
        taskModes_.clear();
        const QString jpeg = SaveTempJPEG(c.source, c.row, 75, c.process);
        // The row number is appended to a fixed prefix without padding: row 12 gives temp00012.jpg
        // and row 1 gives temp0001.jpg.
        const QString expectedPath = fncTempFolder() + "temp000" + QString::number(c.row) + ".jpg";
        if (c.size.isEmpty()) {
            // Failure is signalled by an empty path. No scratch file may remain, and no error
            // report is raised, as the last check of this test shows.
            EXPECT_EQ(jpeg, QString());
            EXPECT_FALSE(QFile::exists(expectedPath));
            continue;
        }
        EXPECT_EQ(jpeg, expectedPath);
        EXPECT_EQ(QImage(jpeg, "JPG").size(), c.size);
        // The task basket runs once with process 1 and not at all with 0. The sizes agree: 160 x
        // 120 untouched, 80 x 60 after the task.
        EXPECT_EQ(taskModes_, c.process == 1 ? QStringList{"0"} : QStringList{});
        QFile::remove(jpeg);
    }
    EXPECT_TRUE(fncTempFolder().startsWith(QDir::tempPath()));
    // Scratch files go to a folder below the system's temporary folder, not straight into it.
    EXPECT_NE(fncTempFolder(), QDir::tempPath() + "/");
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(ProgramWriters, OnePictureProgramRunsAndReadsItsPicture) {
    const QString photo = addPhoto("portrait.jpg", "portrait");
    const QString templ = installTemplate("greetings", "Probe.greeting");
    const QString target = out_.file("card.exe");
    // Quality is 70 and the task basket is off. The last argument asks for a question before
    // overwriting, but the target does not exist yet, so no prompt may appear.
    subMakeSingleScreensaver(templ, target, photo, 70, 0, -1);

    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(modeOf(target), expectedMode());
    // The template is carried over unchanged at the front, followed by the zero that opens the
    // pack.
    EXPECT_TRUE(test::readAll(target).startsWith(test::readAll(templ) + '\0'));
    const QList<QByteArray> pictures = packPictures(target);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(QImage::fromData(pictures[0], "JPG").size(), QSize(160, 120));
    // The written program is really started and lists what it finds in its own file, so the
    // reading side is tested in a separate process.
    const test::ProbeOutput run = runProgram(target);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{probeLine("Single", pictures[0])});
    EXPECT_EQ(outFiles(), QStringList{"card.exe"});
    EXPECT_TRUE(prompts_.isEmpty());
}

TEST_F(ProgramWriters, AnExistingOnePictureTargetIsReplacedOnlyAsAnswered) {
    const QString photo = addPhoto("p.jpg", "p");
    const QString templ = installTemplate("screensavers", "Probe.vxplugin");
    const QString target = out_.file("saver.scr");
    const struct {
        std::int16_t ask;
        int answer;
        bool replaced;
        // With asking on, the answer decides. With asking off, the waiting No is not consulted and
        // the target is replaced without a question.
        int questions;
    } cases[] = {{-1, vb::vbNo, false, 1}, {-1, vb::vbYes, true, 1}, {0, vb::vbNo, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ask * 10 + c.answer);
        // The old content is put back for each case, since a case that replaces the target would
        // otherwise change the start of the next one.
        test::writeAll(target, "older file");
        prompts_.clear();
        answers_ = {c.answer};
        subMakeSingleScreensaver(templ, target, photo, 80, 0, c.ask);
        EXPECT_EQ(test::readAll(target) != "older file", c.replaced);
        // This stops the test before prompts_[0] is read from an empty list.
        ASSERT_EQ(prompts_.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(prompts_[0], "This File ('" + target + "') Already Exists!\r\nWould You Like To Replace It?");
        }
        EXPECT_EQ(outFiles(), QStringList{"saver.scr"});
    }
}

TEST_F(ProgramWriters, AFailedOnePictureRunLeavesTheOldTargetAndNoPartialFile) {
    const QString photo = addPhoto("p.jpg", "p");
    const QString garbage = in_.file("bad.png");
    test::writeAll(garbage, "not a picture");
    ibTemp_.refused << garbage;
    const QString templ = installTemplate("greetings", "Probe.greeting");
    const QString target = out_.file("card.exe");
    test::writeAll(target, "older file");
    const struct {
        QString templ;
        QString source;
    } cases[] = {{templ, garbage}, {program_.file("missing.greeting"), photo}};
    for (const auto& c : cases) {
        reports_.clear();
        // Asking is off, so overwriting is allowed. The old target survives because the run
        // failed, not because someone said No.
        subMakeSingleScreensaver(c.templ, target, c.source, 80, 0, 0);
        EXPECT_EQ(reports_, QStringList{"subMakeSingleScreensaver"});
        EXPECT_EQ(test::readAll(target), "older file");
        EXPECT_EQ(outFiles(), QStringList{"card.exe"});
    }
    // Scratch pictures must be gone too, whichever of the two inputs caused the failure.
    EXPECT_TRUE(QDir(fncTempFolder()).entryList({"temp000*"}, QDir::Files).isEmpty());
}

TEST_F(ProgramWriters, MultiPictureScreensaverHoldsEveryBasketFileThatExists) {
    addPhoto("one.jpg", "one");
    addMissing("gone.jpg", "gone");
    addPhoto("two.jpg", "one");  // the same display name twice
    // Written raw, this display name would split its index line and start a second one that looks
    // like the settings line. The semicolon, carriage return and line feed each become an
    // underscore.
    addPhoto("three.jpg", "three;\r\nOPTIONS");
    addTask();
    gScreenSaver.Quality = 60;
    gScreenSaver.ProcessTaskBasket = 1;
    const QString templ = installTemplate("screensavers", "Probe.vxplugin");
    const QString target = out_.file("all.scr");
    // Asking is on but the target is new, so the single prompt checked below can only be the note
    // about the skipped row.
    subGenerateScreenSaver(templ, target, -1);

    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(modeOf(target), expectedMode());
    const ImagePack::Index index = ImagePack::fncReadIndex(target);
    ASSERT_EQ(index.entries.size(), 3);
    const QList<QByteArray> pictures = packPictures(target);
    for (const QByteArray& jpeg : pictures)
        EXPECT_EQ(QImage::fromData(jpeg, "JPG").size(), QSize(80, 60));
    const test::ProbeOutput run = runProgram(target);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, (QStringList{probeLine("one", pictures[0]), probeLine("one", pictures[1]),
                                      probeLine("three___OPTIONS", pictures[2])}));
    // Three runs for four rows: the missing file never reaches the task basket.
    EXPECT_EQ(taskModes_, (QStringList{"0", "0", "0"}));
    EXPECT_FALSE(frmStatus::isLoaded());
    EXPECT_EQ(prompts_, QStringList{"1 item(s) could not be loaded and were skipped:\r\ngone (file not found)"});
    // The list file stays in the scratch folder after the run, while the scratch pictures are
    // removed.
    EXPECT_TRUE(QFile::exists(fncTempFolder() + "Saver.lst"));
    EXPECT_TRUE(QDir(fncTempFolder()).entryList({"temp000*"}, QDir::Files).isEmpty());
}

TEST_F(ProgramWriters, SlideShowRunsWithItsOptionsAndStopsAfterTheRowInProgress) {
    for (int i = 1; i <= 5; ++i)
        addPhoto(QStringLiteral("s%1.jpg").arg(i), QStringLiteral("slide %1").arg(i));
    addTask();
    // A stop does not discard the row being converted. Rows 1 to 3 end up in the program, rows 4
    // and 5 do not, and the result is still a complete program that runs.
    stopAt_ = 3;  // Cancel pressed while the third row converts
    // Both values must come back from the running program, the first one printed in decimal as
    // 3368601.
    gSlideOptions = {0x00336699, 4};
    answerSaveDialogs({"show"});
    MkSlideShow(90, 1);

    const QString target = out_.file("show.exe");
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(modeOf(target), expectedMode());
    const QList<QByteArray> pictures = packPictures(target);
    ASSERT_EQ(pictures.size(), 3);
    const test::ProbeOutput run = runProgram(target);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, (QStringList{probeLine("slide 1", pictures[0]), probeLine("slide 2", pictures[1]),
                                      probeLine("slide 3", pictures[2]),
                                      "OPTIONS\t" + QString::number(0x00336699) + "\t4"}));
    // The stop request is cleared by the end of the run and does not linger for a later one.
    EXPECT_EQ(modMain::gblnStopProcess, 0);
    EXPECT_FALSE(frmStatus::isLoaded());
    EXPECT_FALSE(QFile::exists(fncTempFolder() + "plugin.tmp"));
    // Three picture lines and the OPTIONS line make four.
    EXPECT_EQ(test::readAll(fncTempFolder() + "SlideShow.lst").count('\n'), 4);
}

TEST_F(ProgramWriters, SlideShowTargetsGetExeAndNoReturnsToTheSaveDialog) {
    addPhoto("s.jpg", "s");
    const QString existing = out_.file("show.exe");
    test::writeAll(existing, "older show");
    answers_ = {vb::vbNo};
    // The first answer becomes show.exe, which exists. After the No the dialog comes up again, and
    // the empty second answer cancels, so the old file is left alone.
    answerSaveDialogs({"show", ""});
    MkSlideShow(80, 0);
    EXPECT_EQ(saveDialogs_, 2);
    ASSERT_EQ(prompts_.size(), 1);
    EXPECT_EQ(prompts_[0], "This File ('" + existing + "') Already Exists!\r\nWould You Like To Overwrite It?");
    EXPECT_EQ(test::readAll(existing), "older show");

    const struct {
        const char* typed;
        const char* written;
    } names[] = {{"Show.EXE", "Show.EXE"}, {"saver.scr", "saver.scr.exe"}};
    for (const auto& n : names) {
        answerSaveDialogs({n.typed});
        MkSlideShow(80, 0);
        EXPECT_EQ(runProgram(out_.file(n.written)).exitCode, 0) << n.written;
    }
    // Show.EXE and show.exe stand side by side, so this needs a file system that tells upper and
    // lower case apart. Sorting by name puts the capital first.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Show.EXE", "saver.scr.exe", "show.exe"}));
}

TEST_F(ProgramWriters, ARunThatWroteNoPictureLeavesNoProgram) {
    addMissing("gone1.jpg", "gone1");
    addMissing("gone2.jpg", "gone2");
    const QString templ = installTemplate("screensavers", "Probe.vxplugin");
    const QString saver = out_.file("all.scr");
    test::writeAll(saver, "older saver");
    // Asking is off, so nothing but the lack of pictures protects the older saver.
    subGenerateScreenSaver(templ, saver, 0);
    answerSaveDialogs({"show"});
    MkSlideShow(80, 0);

    // One message per run: the outcome and the skipped rows share it instead of appearing as two
    // prompts.
    ASSERT_EQ(prompts_.size(), 2);
    EXPECT_TRUE(prompts_[0].contains("no screensaver was written"));
    EXPECT_TRUE(prompts_[1].contains("no slide show was written"));
    // The one message names the rows too.
    EXPECT_TRUE(prompts_[1].endsWith("2 item(s) could not be loaded and were skipped:\r\ngone1 (file not found)\r\n"
                                     "gone2 (file not found)"));
    EXPECT_EQ(test::readAll(saver), "older saver");
    EXPECT_EQ(outFiles(), QStringList{"all.scr"});
    EXPECT_FALSE(frmStatus::isLoaded());
    // Missing files are told to the user but are not reported as errors.
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(ProgramWriters, ExtensionsAreAppendedUnlessPresent) {
    const struct {
        const char* name;
        const char* extension;
        const char* result;
    } cases[] = {{"card", "exe", "card.exe"},         {"card.EXE", "exe", "card.EXE"},
                 {"card.exe.bak", "exe", "card.exe.bak.exe"}, {"x.scr", "exe", "x.scr.exe"},
                 {"saver", "scr", "saver.scr"},       {"Saver.Scr", "scr", "Saver.Scr"}};
    for (const auto& c : cases)
        EXPECT_EQ(fncWithExtension(c.name, c.extension), c.result);
}

}  // namespace
}  // namespace pixmoor
