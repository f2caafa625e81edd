// The multi-picture screensaver of the image basket (modScreensaver.subGenerateScreenSaver):
// every photo loaded, fitted into 800 x 600 by the task basket and converted to a JPEG of
// quality 80, its rows on the worker pool, packed in basket order after a small template.
//
//   screensaver_bench [--jobs N] OUTDIR PHOTO...
//       Writes OUTDIR/basket.scr of the photos and prints the wall time. --jobs N sets the
//       workers (SaveSingle iWorkers): 1 converts the rows one after the other.
//   screensaver_bench [benchmark options]
//       Google Benchmark case of the same on generated photos.
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "batch/tasks/TaskCatalogue.h"
#include "bench/ProgramMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modScreensaver.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace pixmoor;

namespace {

// The main window's controls the writer uses, with a task basket that fits into 800 x 600.
struct SaverWindow {
    ui::ListView lvPages, lvEdit, lvEditBatch, lvEditPreview;
    ui::PictureBox pTemp;
    ImageBoxAdapter ibTemp;
    cGDIP gdip;

    explicit SaverWindow(const QStringList& photos) {
        for (const QString& photo : photos)
            lvPages.listItems().Add(0, {}, QFileInfo(photo).completeBaseName())->setTag(photo);
        bench::subFitTaskBasket(lvEditBatch, 800, 600);
        lvEdit.listItems().Add(0, {}, QString::number(tfResize));
        MainWindowBaskets& w = frmMainBaskets();
        w.lvPages = &lvPages;
        w.lvEdit = &lvEdit;
        w.lvEditBatch = &lvEditBatch;
        w.lvEditPreview = &lvEditPreview;
        w.ibTemp = &ibTemp;
        w.pTemp = &pTemp;
        gScreenSaver.Quality = 80;
        gScreenSaver.ProcessTaskBasket = 1;
    }
    ~SaverWindow() { frmMainBaskets() = MainWindowBaskets{}; }
};

// The screensaver of the photos in `folder`; its size in bytes.
qint64 writeScreensaver(const QStringList& photos, const QString& folder) {
    SaverWindow window(photos);
    const QString templ = folder + QStringLiteral("/template.bin");
    QFile file(templ);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'T')) != 4096)
        return 0;
    file.close();
    const QString target = folder + QStringLiteral("/basket.scr");
    modScreensaver::subGenerateScreenSaver(templ, target, 0);
    return QFileInfo(target).size();
}

// Eight generated 6-megapixel photos.
void BM_ScreensaverOfBasket(benchmark::State& state) {
    const QStringList photos = bench::generatedPhotos(8).mid(0, 8);
    QTemporaryDir out;
    for (auto _ : state)
        benchmark::DoNotOptimize(writeScreensaver(photos, out.path()));
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(BM_ScreensaverOfBasket)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::subTakeJobsSetting(argc, argv);
    return bench::fncProgramMain(argc, argv, 2, [](const QStringList& args) {
        const QStringList photos = args.mid(1);
        const qint64 size = bench::fncTimedPhotos(photos, "bytes", [&] {
            return int(writeScreensaver(photos, args[0]) > 0);
        });
        return size > 0 ? 0 : 1;
    });
}
