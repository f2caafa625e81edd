// The greeting and screensaver batch writers with their rows loaded, shaped and named on
// several workers: every program (names and bytes), every question and message are those of
// the run on one worker, also after a stop.
#include "core/errors/frmStatus.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modCommonGlowtide.h"
#include "tests/generators/GeneratorFixture.h"

#include <QDir>

namespace pixmoor {
namespace {

class BatchWritersWorkers : public test::GeneratorTest {
protected:
    // Eight rows named by their display names and "[Resulting resolution]": photos of several
    // sizes, a file no decoder reads, a missing file, two rows of one display name and size
    // after the fit (the second finds the first's program and asks).
    BatchWritersWorkers() {
        useTaskExecutor();
        addRowsWithFailures(QStringLiteral("g"), 6, 3, 4);
        addPhoto("g7.jpg", "g6", 90 + 31 * 6, 60);
        addPhoto("g8.jpg", "g8", 300, 200);
        gGreeting.ProcessTaskBasket = 1;
        gGreeting.Quality = 75;
        gGreeting.OptionNaming = 1;
        gGreeting.Suffix = QStringLiteral("[Resulting resolution]");
        gGreeting.OptionDestinationFolder = 1;
    }

    struct Batch {
        std::map<QString, QByteArray> files;
        QStringList prompts;
        QStringList reports;
    };

    Batch run(int workers, int stopAt = 0) {
        setWorkers(workers);
        prompts_.clear();
        reports_.clear();
        // One folder for both runs: the question names the program.
        const QString folder = out_.file("programs");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        gGreeting.DestinationFolderPath = folder;
        stopAtProgress(*frmStatus::instance().pbQueue, stopAt);
        EXPECT_TRUE(modCommonGlowtide::fncSaveGreetingBatch(installTemplate("greetings", "Probe.greeting"),
                                                            lvPages_, lvEditBatch_, ibTemp_, PicTiff_));
        return {filesUnder(folder), prompts_, reports_};
    }

    static void expectSame(const Batch& one, const Batch& many) {
        EXPECT_TRUE(one.files == many.files);
        EXPECT_EQ(one.prompts, many.prompts);
        EXPECT_EQ(one.reports, many.reports);
    }
};

TEST_F(BatchWritersWorkers, FourWorkersWriteTheProgramsOfOne) {
    const Batch one = run(1);
    EXPECT_EQ(one.files.size(), 5u);
    EXPECT_TRUE(one.files.count("_g1_80x51.exe"));
    // The question for g6's second program, then the rows not loaded.
    ASSERT_EQ(one.prompts.size(), 2);
    EXPECT_TRUE(one.prompts[0].contains("Already Exists"));
    EXPECT_TRUE(one.prompts[1].contains("g3") && one.prompts[1].contains("g4"));
    expectSame(one, run(4));
}

TEST_F(BatchWritersWorkers, AStopLeavesTheProgramsOfOne) {
    const Batch one = run(1, 5);
    EXPECT_EQ(one.files.size(), 3u);
    expectSame(one, run(4, 5));
}

}  // namespace
}  // namespace pixmoor
