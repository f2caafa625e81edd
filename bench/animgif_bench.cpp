// The animated GIF builder, run as its dialog runs it.
//
//   animgif_bench [--jobs N] TARGET.gif WIDTH HEIGHT PHOTO...
//       Puts the photos into the image basket and a task basket that fits each image into
//       WIDTH x HEIGHT, then has the GIF builder join them at 256 colours, one second a frame,
//       offscreen, on a work box of the image box's own engine. --jobs N sets the workers that
//       make the frames (SaveSingle iWorkers; 1: one frame after the other on the program's
//       thread). Prints the wall time.
//   animgif_bench [benchmark options]
//       Google Benchmark case of the same on generated photos.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "bench/ProgramMain.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tools/frmGIFgdi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace pixmoor;

namespace {

// The main window's controls the builder reaches: basket, task lists, work box and pTemp.
struct MainWindow {
    ui::ListView lvPages, lvEdit, lvEditBatch, lvEditPreview;
    ui::PictureBox pTemp;
    test::EngineBatchBox ibTemp;
    cGDIP gdip;

    MainWindow(const QStringList& photos, int width, int height) {
        bench::subFitTaskBasket(lvEditBatch, width, height);
        lvEdit.listItems().Add(0, {}, QStringLiteral("resize"));
        lvEditPreview.listItems().Add(0, {}, QStringLiteral("resize"));
        for (const QString& photo : photos)
            lvPages.listItems().Add(0, {}, QFileInfo(photo).fileName())->setTag(photo);
        // Smooth resampling, as the program's work box resizes.
        ibTemp.setResample(true);
        MainWindowBaskets& w = frmMainBaskets();
        w.lvPages = &lvPages;
        w.lvEdit = &lvEdit;
        w.lvEditBatch = &lvEditBatch;
        w.lvEditPreview = &lvEditPreview;
        w.ibTemp = &ibTemp;
        w.pTemp = &pTemp;
        gAnimatedGIF = tAnimatedGIF{};
        gAnimatedGIF.iGlobalFrameDelay = 100;
        gAnimatedGIF.bProcessTaskBasket = 1;
        gAnimatedGIF.iColorDepth = 0;  // 256 colours
    }
    ~MainWindow() { frmMainBaskets() = MainWindowBaskets{}; }
};

bool join(const QStringList& photos, int width, int height, const QString& target) {
    MainWindow window(photos, width, height);
    frmGIFgdi form;
    form.subGenerateGIF(target);
    return QFileInfo(target).size() > 0;
}

// Eight generated 6-megapixel photos joined at 800 x 600.
void BM_JoinPhotos(benchmark::State& state) {
    const QStringList photos = bench::generatedPhotos(8).mid(0, 8);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("joined.gif"));
    for (auto _ : state)
        benchmark::DoNotOptimize(join(photos, 800, 600, target));
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(BM_JoinPhotos)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::subTakeJobsSetting(argc, argv);
    return bench::fncProgramMain(argc, argv, 4, [](const QStringList& args) {
        const QStringList photos = args.mid(3);
        QElapsedTimer clock;
        clock.start();
        const bool ok = join(photos, args[1].toInt(), args[2].toInt(), args[0]);
        std::printf("total\t%.1f ms\t%lld photos\t%s\n", double(clock.nsecsElapsed()) / 1e6,
                    static_cast<long long>(photos.size()), ok ? "written" : "failed");
        return ok ? 0 : 1;
    });
}
