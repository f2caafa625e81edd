// The greeting and screensaver batch writers: naming, folders, overwrite rule, stop, task
// modes and failures, one program per basket row.
#include "batch/output/modSaveBatch.h"
#include "core/errors/frmStatus.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modCommonGlowtide.h"
#include "tests/generators/GeneratorFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace pixmoor {
namespace {

// A test sets the global gGreeting or gScreenSaver record, adds rows to the shared list and runs
// one of the two writers. It then looks at the files written, the questions in prompts_ and the
// failing routines in reports_.
class BatchWriters : public test::GeneratorTest {
protected:
    bool greetings() {
        return modCommonGlowtide::fncSaveGreetingBatch(installTemplate("greetings", "Probe.greeting"),
                                                       lvPages_, lvEditBatch_, ibTemp_, PicTiff_);
    }
    bool screensavers() {
        return modCommonGlowtide::fncSaveScreensaverBatch(
            installTemplate("screensavers", "Probe.vxplugin"), lvPages_, lvEditBatch_, ibTemp_, PicTiff_);
    }
    // Sorting by name makes the lists comparable with fixed ones, whatever order the programs were
    // written in.
    QStringList written(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // Option 1 sends the programs to the given folder; tests that leave it alone find them beside
    // the photos. The added spaces check that the path is trimmed.
    void toOutFolder(tGreeting& record) {
        record.OptionDestinationFolder = 1;
        record.DestinationFolderPath = "  " + out_.path() + "  ";
    }
};

TEST_F(BatchWriters, NamesFollowTheNamingSchemes) {
    // The fixed clock makes "[Date Today]" come out as 3.7.2024, month first and without leading
    // zeros. It outlasts the test unless cleared, hence the last line.
    modSaveBatch::setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5)); });
    // Naming 0 takes the display name, 1 joins prefix, name and suffix, and 2 adds a running
    // counter to a generic name. "[Starting 1001]" gives Sample1001 and Sample1002, and a bare "5"
    // starts at Sample5. In the last case "[No Separator]" adds nothing and "[WhiteSpace]" one
    // space: 3.7.2024, ab, a space, 80x60.
    const struct {
        bool greeting;
        std::int16_t naming;
        const char* prefix;
        const char* separator1;
        const char* separator2;
        const char* suffix;
        const char* counter;
        QStringList names;
    } cases[] = {
        {true, 0, "", "_", "_", "", "[Starting 1]", {"ab.exe", "beach.exe"}},
        {false, 2, "", "_", "_", "", "[Starting 1001]", {"Sample1001.scr", "Sample1002.scr"}},
        {true, 2, "", "_", "_", "", "5", {"Sample5.exe", "Sample6.exe"}},
        {false, 1, "[Date Today]", "[No Separator]", "[WhiteSpace]", "[Resulting resolution]",
         "[Starting 1]", {"3.7.2024ab 80x60.scr", "3.7.2024beach 80x60.scr"}},
    };
    addPhoto("one.jpg", "beach");
    // The slash is dropped from the file name, so "a/b" is expected as "ab".
    addPhoto("two.jpg", "a/b");
    addTask();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        // Programs left by the case before would otherwise show up in the list compared below.
        for (const QString& old : written(out_.path()))
            QFile::remove(out_.file(old));
        tGreeting& record = c.greeting ? gGreeting : gScreenSaver;
        toOutFolder(record);
        record.OptionNaming = c.naming;
        record.Prefix = c.prefix;
        record.Separator1 = c.separator1;
        record.Separator2 = c.separator2;
        record.Suffix = c.suffix;
        record.GenericIdentityToken = c.counter;
        record.ProcessTaskBasket = 1;
        EXPECT_TRUE(c.greeting ? greetings() : screensavers());
        EXPECT_EQ(written(out_.path()), c.names);
        for (const QString& name : c.names)
            EXPECT_EQ(runProgram(out_.file(name)).exitCode, 0) << name.toStdString();
    }
    EXPECT_TRUE(prompts_.isEmpty());
    EXPECT_TRUE(reports_.isEmpty());
    modSaveBatch::setClock({});
}

TEST_F(BatchWriters, TasksNameInBatchModeAndConvertInPreviewMode) {
    addPhoto("one.jpg", "one");
    addTask();
    gGreeting.ProcessTaskBasket = 1;
    EXPECT_TRUE(greetings());
    // One row and one task give two runs of the task, first in mode -1 and then in mode 0.
    EXPECT_EQ(taskModes_, (QStringList{"-1", "0"}));
    EXPECT_EQ(written(in_.path()), (QStringList{"one.exe", "one.jpg"}));
    EXPECT_EQ(modeOf(in_.file("one.exe")), expectedMode());
    EXPECT_FALSE(frmStatus::isLoaded());

    taskModes_.clear();
    // With the basket off, the task is still in the list but must not run.
    gGreeting.ProcessTaskBasket = 0;
    EXPECT_TRUE(greetings());
    EXPECT_TRUE(taskModes_.isEmpty());
}

TEST_F(BatchWriters, ExistingProgramsFollowTheOverwriteRule) {
    // Two rows of the same display name write the same program; the picture's size tells
    // which row wrote it last.
    addPhoto("one.jpg", "same", 160, 120);
    addPhoto("two.jpg", "same", 100, 50);
    toOutFolder(gScreenSaver);
    // With Overwrite 1 the second row asks: No keeps the first row's 160x120 picture, Yes leaves
    // the 100x50 one. With 0 the second row is skipped without a question.
    const struct {
        std::uint8_t overwrite;
        QList<int> answers;
        int questions;
        QSize picture;
    } cases[] = {{1, {vb::vbNo}, 1, {160, 120}}, {1, {vb::vbYes}, 1, {100, 50}}, {0, {}, 0, {160, 120}}};
    const QString target = out_.file("same.scr");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.questions * 10 + c.overwrite);
        // With the target gone, the first row writes it freely and the second is the one that
        // meets an existing file, so at most one question comes up.
        QFile::remove(target);
        gScreenSaver.Overwrite = c.overwrite;
        prompts_.clear();
        answers_ = c.answers;
        EXPECT_TRUE(screensavers());
        EXPECT_EQ(prompts_.size(), c.questions);
        const QList<QByteArray> pictures = packPictures(target);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(QImage::fromData(pictures[0], "JPG").size(), c.picture);
        EXPECT_EQ(runProgram(target).exitCode, 0);
    }

    // Every target present and Overwrite 0: nothing written, nothing asked.
    test::writeAll(target, "kept");
    prompts_.clear();
    // Overwrite is still 0 from the last case, so both rows must pass over the file.
    EXPECT_TRUE(screensavers());
    EXPECT_TRUE(prompts_.isEmpty());
    EXPECT_EQ(test::readAll(target), "kept");
}

TEST_F(BatchWriters, AStoppedRunKeepsTheProgramsWritten) {
    for (int i = 1; i <= 4; ++i)
        addPhoto(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("p%1").arg(i));
    addTask();
    gGreeting.ProcessTaskBasket = 1;
    toOutFolder(gGreeting);
    // Two passes per row put the fourth step in row two. That row is still finished, so p2.exe
    // exists while p3 and p4 are not written.
    stopAt_ = 4;  // during the second row's conversion (batch and preview run per row)
    EXPECT_TRUE(greetings());
    EXPECT_EQ(written(out_.path()), (QStringList{"p1.exe", "p2.exe"}));
    EXPECT_FALSE(frmStatus::isLoaded());
}

TEST_F(BatchWriters, FailuresOfOneRowAreReportedAndTheRunGoesOn) {
    addPhoto("one.jpg", "one");
    addMissing("gone.jpg", "gone");
    addPhoto("two.jpg", "two");
    toOutFolder(gGreeting);
    EXPECT_TRUE(modCommonGlowtide::fncSaveGreetingBatch(program_.file("none.greeting"), lvPages_,
                                                        lvEditBatch_, ibTemp_, PicTiff_));
    // The rows that load fail on the missing template, each with its report; the row that does
    // not load is told once, at the end.
    EXPECT_EQ(reports_.size(), 2);
    EXPECT_TRUE(written(out_.path()).isEmpty());
    const QString notLoaded = "1 item(s) could not be loaded and were skipped:\r\ngone (file not found)";
    EXPECT_EQ(prompts_, QStringList{notLoaded});

    // The second run uses a real template and is judged alone: the rows on both sides of the
    // missing file get their programs.
    reports_.clear();
    prompts_.clear();
    EXPECT_TRUE(greetings());
    EXPECT_TRUE(reports_.isEmpty());
    EXPECT_EQ(prompts_, QStringList{notLoaded});
    EXPECT_EQ(written(out_.path()), (QStringList{"one.exe", "two.exe"}));
}

// A bad row lets the run go on, but a counter that cannot be read ends it before any program is
// written. Naming 2 is the scheme that uses the counter.
TEST_F(BatchWriters, ACounterThatIsNoNumberEndsTheRunWithFalse) {
    addPhoto("one.jpg", "one");
    gGreeting.OptionNaming = 2;
    gGreeting.GenericIdentityToken = "abc";
    EXPECT_FALSE(greetings());
    EXPECT_EQ(reports_, QStringList{"fncSaveGreetingBatch"});
    EXPECT_FALSE(frmStatus::isLoaded());
    EXPECT_EQ(written(in_.path()), QStringList{"one.jpg"});
}

}  // namespace
}  // namespace pixmoor
