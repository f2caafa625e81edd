// The multi-page jobs with their rows loaded and put through the task basket on several
// workers: the document, its name, the messages and the result are those of the one-worker
// run, byte for byte, with an unreadable row, rows through the loading pipeline, and a stop.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/output/modMultiPage.h"
#include "batch/tasks/TaskCatalogue.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProgressBar>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace pixmoor {
namespace {

constexpr int kPageRows = 8;

// What a job left: the files of its folder (name -> bytes), the messages and error reports in
// the order shown, its result, the name it wrote, the progress and the stop flag after it, and
// how many rows the job's own box loaded.
struct PagesRun {
    test::FolderFiles files;
    QStringList messages;
    bool result = false;
    QString written;
    int progress = -1;
    int stopFlag = 0;
    qsizetype ownLoads = 0;
};

struct PagesScenario {
    const char* name;
    // Runs the job on the basket, task basket, box, progress bar and picture in folder `out`.
    std::function<bool(ui::ListView&, ui::ListView&, BatchImageBox&, ui::ProgressBar&,
                       ui::PictureBox&, const QString& out, QString& written)>
        job;
    int stopAtProgress = 0;
};

class MultiPageWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        batchServices().subProcessPages = [](ui::ListView* first, ui::ListView& tasks,
                                             BatchImageBox& box, ui::ListView* second,
                                             std::int32_t mode) {
            modProcessAllTasks::subProcessPages(first, tasks, box, second, std::int16_t(mode));
        };
        // The task basket: fit into 96 x 96, then brighter.
        tasks_.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
        for (int k = 1; k <= kTaskParameterCount; ++k)
            tasks_.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
        addTask(tfResize, {"True", "96", "96"});
        addTask(tfBrightness, {"20", "True", "True", "True"});
    }
    void TearDown() override {
        gSaveSingle = {};
        modMain::gblnStopProcess = 0;
    }

    void addTask(int id, const QStringList& parameters) {
        const ui::ListItemPtr row = tasks_.listItems().Add(0, {}, QString::number(id));
        for (int k = 0; k < parameters.size(); ++k)
            row->setSubItems(k + 1, parameters[k]);
    }

    // Photos of several sizes; row 3 no decoder reads, row 5 a PNG, row 7 a PPM (through the
    // loading pipeline).
    static QString makeRow(const QString& in, int i) {
        const QImage photo = test::makePhoto(120 + 20 * (i % 4), 90 + 15 * (i % 3), i);
        const QString path = in + (i == 5   ? QStringLiteral("/p5.png")
                                   : i == 7 ? QStringLiteral("/p7.ppm")
                                            : QStringLiteral("/p%1.jpg").arg(i));
        if (i == 3)
            test::writeAll(path, "not a picture");
        else
            EXPECT_TRUE(photo.save(path, nullptr, 85));
        return path;
    }

    PagesRun run(const PagesScenario& scenario, int workers) {
        test::ScratchDir in, out;
        ui::ListView pages;
        for (int i = 1; i <= kPageRows; ++i)
            pages.listItems().Add(0, {}, QStringLiteral("p%1").arg(i))->setTag(makeRow(in.path(), i));
        gSaveSingle = {};
        gSaveSingle.iWorkers = std::int16_t(workers);
        PagesRun result;
        ui::ProgressBar progress;
        ui::PictureBox picture;
        test::JobWatch watch(progress, scenario.stopAtProgress);
        test::EngineBatchBox box;
        modMain::gblnStopProcess = 0;
        result.result = scenario.job(pages, tasks_, box, progress, picture, out.path(), result.written);
        result.messages = watch.messages;
        result.written = QDir(out.path()).relativeFilePath(result.written);
        result.progress = progress.Value();
        result.stopFlag = modMain::gblnStopProcess;
        result.ownLoads = box.calls.filter(QRegularExpression("^(LoadFromFile|BMPHandle)")).size();
        test::readFolderFiles(out.path(), {}, result.files);
        return result;
    }

    static void expectSame(const PagesRun& one, const PagesRun& four) {
        EXPECT_EQ(four.result, one.result);
        EXPECT_EQ(four.written, one.written);
        EXPECT_EQ(four.progress, one.progress);
        EXPECT_EQ(four.stopFlag, one.stopFlag);
        EXPECT_EQ(four.messages, one.messages);
        test::expectSameFiles(one.files, four.files);
    }

    ui::ListView tasks_;
    test::ScopedOutputServices services_;
};

// The pages of a document as an independent reader counts them.
int countedPages(const QString& path) {
    QByteArray out;
    if (path.endsWith(".pdf")) {
        test::runProgram("pdfinfo", {path}, &out);
        const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(out));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    test::runProgram("identify", {"-format", "%p\\n", path}, &out);
    return int(out.trimmed().split('\n').size());
}

PagesScenario saveAs(const char* name, std::uint8_t kind, const char* file,
                     std::int16_t compression, int stopAt = 0) {
    return {name,
            [=](ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                ui::ProgressBar& progress, ui::PictureBox& picture, const QString& out,
                QString& written) {
                written = out + QStringLiteral("/") + QLatin1String(file);
                return modMultiPage::fncSaveToMultiPage(kind, pages, tasks, box, written, progress,
                                                        picture, compression, 0, 1);
            },
            stopAt};
}

PagesScenario appendTo(const char* name, std::uint8_t appendMode) {
    return {name, [=](ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                      ui::ProgressBar& progress, ui::PictureBox& picture, const QString& out,
                      QString& written) {
                written = out + QStringLiteral("/old.tif");
                EXPECT_TRUE(test::writeTiffPages(written, {test::makePhoto(64, 48, 90),
                                                           test::makePhoto(64, 48, 91)}));
                return modMultiPage::fncAppendToMultiPage(pages, tasks, box, progress, written,
                                                          picture, 0, appendMode, 4, 0, 1);
            }};
}

TEST_F(MultiPageWorkersTest, FourWorkersWriteTheDocumentOneWorkerWrites) {
    const PagesScenario scenarios[] = {
        saveAs("a TIFF of the basket", 0, "pages.tif", 0),
        saveAs("a PDF of the basket", 1, "pages.pdf", 0),
        saveAs("an LZW TIFF, stopped at the third row", 0, "stopped.tif", 4, 3),
        appendTo("at the beginning of a TIFF", 0),
        appendTo("at the end of a TIFF", 1),
    };
    for (const PagesScenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const PagesRun one = run(scenario, 1);
        const PagesRun four = run(scenario, 4);
        expectSame(one, four);
        EXPECT_EQ(one.ownLoads, scenario.stopAtProgress ? 3 : kPageRows) << "one worker loads every row itself";
        EXPECT_LT(four.ownLoads, kPageRows - 1) << "the workers load most rows";
    }
}

// Apart from the runs on workers: the outside programs that read the documents are started
// by forking, which the thread sanitizer's runs of the tests above do not take.
class MultiPageOneWorkerTest : public MultiPageWorkersTest {};

TEST_F(MultiPageOneWorkerTest, TheComparedRunsMeetTheRulesTheyAreComparedBy) {
    // Row 3 is not read: seven pages, one message naming it.
    test::ScratchDir keep;
    const PagesRun pdf = run(saveAs("pdf", 1, "pages.pdf", 0), 1);
    ASSERT_TRUE(pdf.result);
    const QString pdfPath = keep.file("pages.pdf");
    test::writeAll(pdfPath, pdf.files.at("pages.pdf"));
    EXPECT_EQ(countedPages(pdfPath), kPageRows - 1);
    ASSERT_EQ(pdf.messages.size(), 1) << pdf.messages.join('|').toStdString();
    EXPECT_TRUE(pdf.messages[0].contains("p3")) << pdf.messages[0].toStdString();

    // The stop noticed at the fourth row: the two pages read before it, the flag cleared.
    const PagesRun stopped = run(saveAs("stopped", 0, "stopped.tif", 4, 3), 1);
    EXPECT_TRUE(stopped.result);
    EXPECT_EQ(stopped.stopFlag, 0);
    const QString tifPath = keep.file("stopped.tif");
    test::writeAll(tifPath, stopped.files.at("stopped.tif"));
    EXPECT_EQ(countedPages(tifPath), 2);
    const QList<QImage> read = test::readTiffPages(tifPath);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].size(), QSize(96, 72)) << "fitted by the task basket";

    const PagesRun appended = run(appendTo("end", 1), 1);
    const QString oldPath = keep.file("old.tif");
    test::writeAll(oldPath, appended.files.at("old.tif"));
    EXPECT_EQ(countedPages(oldPath), 2 + kPageRows - 1);
}

}  // namespace
}  // namespace pixmoor
