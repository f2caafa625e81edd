// The batch output of image documents, run as the main window runs it.
//
//   batch_bench [--jobs N] BASKET.ibf [TASKS.tb2]
//       Loads every setting from the settings hive ($XDG_CONFIG_HOME), fills the image basket
//       from the ".ibf" file and the task basket from the ".tb2" file, starts the services,
//       tables and image session that the main window starts, and runs the batch driver over
//       it with the SaveSingle settings, offscreen, on a real image box as the main window's
//       work box. Prints the wall time of every item (with one worker), the total and the peak
//       memory; messages (the closing report among them) go to standard error. --jobs N sets
//       the workers of the run (SaveSingle iWorkers): 1 runs the rows one after the other on
//       the program's thread; without it the hive's setting holds (by default one worker per
//       core).
//   batch_bench [benchmark options]
//       Google Benchmark cases of the writer and the driver on generated photos.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "bench/ProgramMain.h"
#include "mainwindow/BatchSession.h"
#include "metadata/modMetadata.h"
#include "tools/modCImageX.h"
#include "batch/baskets/clsFile.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/modCommonPixmoor.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "core/settings/modINI.h"
#include "platform/vb/MsgBox.h"
#include "batch/ImageBoxAdapter.h"
#include "tests/batch/support/OutputServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace pixmoor;

namespace {

// The work box: the real image box, as the main window's ibTemp. It times each item: the
// driver clears the box as each item starts and once at the end of the run.
class WorkBox : public ImageBoxAdapter {
public:
    void Clear() override {
        marks.push_back(clock.nsecsElapsed());
        ImageBoxAdapter::Clear();
    }
    QElapsedTimer clock;
    std::vector<qint64> marks;
};

// Puts a picture into a box through its bitmap handle, as the loading pipeline hands pictures.
void setImage(BatchImageBox& box, const QImage& image) {
    const gdi::PicturePtr picture = gdi::Picture::fromImage(image);
    box.setBMPHandle(picture->handle());
}

// The rows of an ".ibf" file: one per path, named after the file.
bool fillBasket(const QString& fileName, ui::ListView& pages) {
    clsFile file;
    if (!file.OpenForRead(fileName))
        return false;
    while (!file.fEof()) {
        const QString path = modSaveOpenImageList::fncReadLineRecord(file);
        pages.listItems().Add(0, {}, QFileInfo(path).completeBaseName())->setTag(path);
    }
    file.closefile();
    return true;
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The --jobs of the command line; 0 when it gave none.
int gJobs = 0;

int runBasket(const QString& basket, const QString& taskBasket) {
    modFSO::subSetupFS();
    modINI::subLoadAllSettings();
    if (gJobs > 0)
        gSaveSingle.iWorkers = std::int16_t(gJobs);
    // What the main window starts before a batch can run: the batch services, the metadata and
    // RAW EXIF tables of its set-up, and its image session.
    BatchSession::subBindServices();
    modMetadata::subInitMetadataTables();
    modCImageX::subInitRawExifTables();
    cGDIP gdip;
    ui::ListView pages;
    ui::ListView tasks;
    ui::ListView display1;
    ui::ListView display2;
    // The task list holds the task id and its 17 parameters, as the main window's does.
    tasks.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
    for (int k = 1; k <= 17; ++k)
        tasks.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
    if (!fillBasket(basket, pages)) {
        std::fprintf(stderr, "cannot read the image basket %s\n", qPrintable(basket));
        return 2;
    }
    if (!taskBasket.isEmpty() &&
        !modSaveOpenImageList::fncOpenTaskBasket(taskBasket, display1, display2, tasks, -1)) {
        std::fprintf(stderr, "cannot read the task basket %s\n", qPrintable(taskBasket));
        return 2;
    }
    WorkBox box;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    // The main window's controls that the batch reaches through its bindings: the work box,
    // the picture of the loading pipeline, the task lists and the work pictures of the effects.
    ui::PictureBox effectSource;
    ui::PictureBox effectResult;
    MainWindowBaskets& w = frmMainBaskets();
    w.lvPages = &pages;
    w.lvEdit = &display1;
    w.lvEditPreview = &display2;
    w.lvEditBatch = &tasks;
    w.ibTemp = &box;
    w.PicTiff = &picture;
    w.pTemp = &effectSource;
    w.pDest = &effectResult;
    box.clock.start();
    const bool ok = modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture);
    const qint64 total = box.clock.nsecsElapsed();
    const int rows = pages.listItems().Count();
    for (std::size_t i = 0; i + 1 < box.marks.size() && int(i) < rows; ++i)
        std::printf("item %zu\t%.1f ms\t%s\n", i + 1, double(box.marks[i + 1] - box.marks[i]) / 1e6,
                    qPrintable(pages.listItems().Item(int(i) + 1)->Tag()));
    std::printf("total\t%.1f ms\t%d items\tpeak %ld MB\t%s\n", double(total) / 1e6, rows,
                peakMegabytes(), ok ? "completed" : "ended early");
    return ok ? 0 : 1;
}

// Generated photos for the benchmark cases, written once.
struct Photos {
    QTemporaryDir dir;
    QStringList paths;
    Photos() {
        for (int i = 0; i < 4; ++i) {
            const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            test::makePhoto(3000, 2000, i).save(path, "JPG", 90);
            paths << path;
        }
    }
};

const Photos& photos() {
    static const Photos instance;
    return instance;
}

void BM_WriteFormat(benchmark::State& state) {
    const std::int16_t format = std::int16_t(state.range(0));
    gSaveSingle.tSetting.JPG.iJPGQuality = 85;
    QTemporaryDir out;
    ImageBoxAdapter box;
    const QString target = out.filePath("out." + modSaveToAllFormat::fncFormatExtension(format));
    for (auto _ : state) {
        state.PauseTiming();
        setImage(box, test::makePhoto(3000, 2000));
        state.ResumeTiming();
        benchmark::DoNotOptimize(modSaveToAllFormat::fncSaveToManyFormats(box, target));
    }
    state.SetLabel(modSaveToAllFormat::fncFormatExtension(format).toStdString());
}
BENCHMARK(BM_WriteFormat)->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

// The driver over four 6-megapixel JPEGs written as PNG, no tasks.
void BM_DriverJpegToPng(benchmark::State& state) {
    QTemporaryDir out;
    gSaveSingle = {};
    gSaveSingle.iFileFormat = 6;
    gSaveSingle.OptionDestinationFolder = 1;
    gSaveSingle.DestinationFolderPath = out.path();
    gSaveSingle.Overwrite = 1;
    ui::ListView pages;
    for (const QString& path : photos().paths)
        pages.listItems().Add(0, {}, QFileInfo(path).completeBaseName())->setTag(path);
    ui::ListView tasks;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    ImageBoxAdapter box;
    for (auto _ : state)
        benchmark::DoNotOptimize(modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture));
    state.SetItemsProcessed(state.iterations() * pages.listItems().Count());
}
BENCHMARK(BM_DriverJpegToPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // "--jobs N" before the basket: taken out before the rest is read.
    gJobs = bench::fncTakeJobs(argc, argv);
    return bench::fncProgramMain(argc, argv, 1, [](const QStringList& args) {
        return runBasket(args[0], args.value(1));
    });
}
