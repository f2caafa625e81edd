// The batch driver with its rows worked on side by side: every file written, every name, every
// message (the closing report with its rows in basket order) and the result are those of the
// one-worker run, byte for byte, whatever happens to the rows (counters, an unreadable row,
// failed writes, the failure limit, a stop, settings that the first row meets differently, a
// row reading what an earlier row wrote).
#include "batch/BatchServices.h"
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/modCommonPixmoor.h"
#include "batch/tasks/TaskCatalogue.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <map>

namespace pixmoor {
namespace {

constexpr int kRows = 12;

// What a run left: the files of its output folder (name -> bytes), the messages and error
// reports in the order shown, its result, the progress and the stop flag after it.
struct RunResult {
    test::FolderFiles files;
    QStringList messages;
    bool result = false;
    int progress = -1;
    int stopFlag = 0;
};

// A way the rows of the basket are written; `prepare` sets the settings and the output folder
// (after the defaults of every scenario).
struct Scenario {
    const char* name;
    std::function<void(const QString& in, const QString& out)> prepare;
    int stopAtProgress = 0;
};

class ParallelDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        modFSO::subSetupFS();
        batchServices().subProcessPages = [](ui::ListView* first, ui::ListView& tasks,
                                             BatchImageBox& box, ui::ListView* second,
                                             std::int32_t mode) {
            modProcessAllTasks::subProcessPages(first, tasks, box, second, std::int16_t(mode));
        };
        baskets_.pTemp = &pTemp_;
        baskets_.pDest = &pDest_;
        // The task basket: fit into 320 x 320, brighter, sepia, a caption at the bottom right.
        tasks_.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
        for (int k = 1; k <= kTaskParameterCount; ++k)
            tasks_.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
        addTask(tfResize, {"True", "320", "320"});
        addTask(tfBrightness, {"20", "True", "True", "True"});
        addTask(tfTonesSepia, {"0", "0"});
        addTask(tfText, {"True", "", "True", "0", "0", "DejaVu Sans", "12", "True", "False",
                         "False", "255", "16777215", "0", "8", "Pixmoor"});
    }
    void TearDown() override {
        baskets_.pTemp = savedTemp_;
        baskets_.pDest = savedDest_;
        modGlobalErrorHandling::setReportPresenter(previousPresenter_);
    }

    void addTask(int id, const QStringList& parameters) {
        const ui::ListItemPtr row = tasks_.listItems().Add(0, {}, QString::number(id));
        for (int k = 0; k < parameters.size(); ++k)
            row->setSubItems(k + 1, parameters[k]);
    }

    // The input files: photos of several sizes, one file no decoder reads (row 4), a JPEG cut
    // in half (row 11, damaged), and row 9 named so that the retaining scheme writes row 10's
    // source.
    static void makeInput(const QString& in) {
        for (int i = 1; i <= kRows; ++i) {
            const QString path = rowPath(in, i);
            if (i == 4) {
                test::writeAll(path, "not a picture");
                continue;
            }
            test::makePhoto(160 + 40 * (i % 5), 120 + 30 * (i % 3), i)
                .save(path, i == 10 ? "PNG" : "JPG", 85);
            if (i == 11) {
                const QByteArray whole = test::readAll(path);
                test::writeAll(path, whole.left(whole.size() / 2));
            }
        }
    }
    static QString rowPath(const QString& in, int i) {
        return in + (i == 10 ? QStringLiteral("/img10.png") : QStringLiteral("/img%1.jpg").arg(i));
    }

    RunResult run(const Scenario& scenario, int workers) {
        test::ScratchDir in, out;
        makeInput(in.path());
        gSaveSingle = {};
        gSaveSingle.iFileFormat = 2;
        gSaveSingle.tSetting.JPG.iJPGQuality = 80;
        gSaveSingle.OptionDestinationFolder = 1;
        gSaveSingle.DestinationFolderPath = out.path();
        gSaveSingle.Overwrite = 1;
        gSaveSingle.ProcessEditingList = 1;
        gSaveSingle.Separator1 = gSaveSingle.Separator2 = QStringLiteral("_");
        gSaveSingle.GenericName = QStringLiteral("Sample");
        gSaveSingle.iWorkers = std::int16_t(workers);
        scenario.prepare(in.path(), out.path());

        ui::ListView pages;
        for (int i = 1; i <= kRows; ++i) {
            // Row 9 carries the display name of row 10's file.
            const QString text = i == 9 ? QStringLiteral("img10") : QStringLiteral("img%1").arg(i);
            pages.listItems().Add(0, {}, text)->setTag(rowPath(in.path(), i));
        }
        RunResult result;
        ui::ProgressBar progress;
        ui::PictureBox picture;
        test::JobWatch watch(progress, scenario.stopAtProgress);
        ImageBoxAdapter box;
        modMain::gblnStopProcess = 0;
        result.result = modCommonPixmoor::fncSaveSinglePage(pages, tasks_, box, progress, picture);
        result.messages = watch.messages;
        result.progress = progress.Value();
        result.stopFlag = modMain::gblnStopProcess;
        test::readFolderFiles(in.path(), QStringLiteral("in/"), result.files);
        test::readFolderFiles(out.path(), QStringLiteral("out/"), result.files);
        return result;
    }

    static void expectSame(const RunResult& one, const RunResult& four) {
        EXPECT_EQ(four.result, one.result);
        EXPECT_EQ(four.progress, one.progress);
        EXPECT_EQ(four.stopFlag, one.stopFlag);
        EXPECT_EQ(four.messages, one.messages);
        test::expectSameFiles(one.files, four.files);
    }

    ui::ListView tasks_;
    ui::PictureBox pTemp_, pDest_;
    MainWindowBaskets& baskets_ = frmMainBaskets();
    ui::PictureBox* savedTemp_ = frmMainBaskets().pTemp;
    ui::PictureBox* savedDest_ = frmMainBaskets().pDest;
    test::ScopedOutputServices services_;
    modGlobalErrorHandling::ReportPresenter previousPresenter_ =
        modGlobalErrorHandling::setReportPresenter({});
};

// Output file names that exist as folders: their writes fail.
void blockNames(const QString& out, const QStringList& names) {
    for (const QString& name : names)
        QDir(out).mkpath(name);
}

TEST_F(ParallelDriverTest, FourWorkersWriteWhatOneWorkerWrites) {
    const Scenario scenarios[] = {
        {"hybrid names from the source size and the size of the result",
         [](const QString&, const QString&) {
             gSaveSingle.OptionNaming = 1;
             gSaveSingle.Prefix = QStringLiteral("[Source resolution]");
             gSaveSingle.Suffix = QStringLiteral("[Resulting size]");
         }},
        {"counters, an unreadable row and a failed write",
         [](const QString&, const QString& out) {
             gSaveSingle.OptionNaming = 2;
             gSaveSingle.GenericIdentityToken = QStringLiteral("[Starting 1001]");
             blockNames(out, {"Sample1007.jpg"});
         }},
        {"a stop after the fifth row",
         [](const QString&, const QString&) {
             gSaveSingle.OptionNaming = 2;
             gSaveSingle.GenericIdentityToken = QStringLiteral("7");
         },
         5},
        {"two failed writes end the run at the next write",
         [](const QString&, const QString& out) {
             gSaveSingle.OptionNaming = 2;
             gSaveSingle.GenericIdentityToken = QStringLiteral("[Starting 1]");
             blockNames(out, {"Sample3.jpg", "Sample6.jpg"});
         }},
        {"into the source folder, row 9 writing row 10's file, without overwriting",
         [](const QString&, const QString&) {
             gSaveSingle.OptionNaming = 0;
             gSaveSingle.OptionDestinationFolder = 0;
             gSaveSingle.iFileFormat = 6;
             gSaveSingle.Overwrite = 0;
         }},
        {"into the source folder, row 9 writing row 10's file, overwriting",
         [](const QString&, const QString&) {
             gSaveSingle.OptionNaming = 0;
             gSaveSingle.OptionDestinationFolder = 0;
             gSaveSingle.iFileFormat = 6;
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const RunResult one = run(scenario, 1);
        const RunResult four = run(scenario, 4);
        expectSame(one, four);
        EXPECT_GE(one.files.size(), std::size_t(kRows)) << "the inputs are listed with the outputs";
    }
}

TEST_F(ParallelDriverTest, TheOneWorkerRunsMeetTheRulesTheyAreComparedBy) {
    // The scenarios above compare two runs; these are the one-worker results they rest on.
    const Scenario counters{"counters", [](const QString&, const QString& out) {
                                gSaveSingle.OptionNaming = 2;
                                gSaveSingle.GenericIdentityToken =
                                    QStringLiteral("[Starting 1001]");
                                blockNames(out, {"Sample1007.jpg"});
                            }};
    const RunResult result = run(counters, 1);
    EXPECT_TRUE(result.result);
    EXPECT_EQ(result.progress, kRows);
    int written = 0;
    for (const auto& [name, bytes] : result.files)
        written += name.startsWith("out/") ? 1 : 0;
    EXPECT_EQ(written, kRows - 2) << "row 4 is unreadable, row 7's target is a folder";
    EXPECT_FALSE(result.files.count("out/Sample1004.jpg"));
    EXPECT_EQ(QImage::fromData(result.files.at("out/Sample1001.jpg")).size(), QSize(200, 150));
    // One closing message: the refused write, the count, and the row not loaded by name.
    ASSERT_EQ(result.messages.size(), 1) << result.messages.join('|').toStdString();
    EXPECT_TRUE(result.messages[0].contains("permission"));
    EXPECT_TRUE(result.messages[0].contains("10 of 12 image(s) were saved."));
    EXPECT_TRUE(result.messages[0].contains("img4"));
    EXPECT_TRUE(result.messages[0].contains("img11 (Premature end of JPEG file)"));

    const Scenario stop{"stop",
                        [](const QString&, const QString&) {
                            gSaveSingle.OptionNaming = 2;
                            gSaveSingle.GenericIdentityToken = QStringLiteral("[Starting 1]");
                        },
                        5};
    const RunResult stopped = run(stop, 1);
    EXPECT_TRUE(stopped.result);
    EXPECT_EQ(stopped.stopFlag, 0);
    EXPECT_TRUE(stopped.files.count("out/Sample5.jpg"));
    EXPECT_FALSE(stopped.files.count("out/Sample6.jpg"));
}

}  // namespace
}  // namespace pixmoor
