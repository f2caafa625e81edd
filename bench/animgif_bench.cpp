// The animated GIF builder, run as its dialog runs it.
//
//   animgif_bench TARGET.gif WIDTH HEIGHT PHOTO...
//       Puts the photos into the image basket and a task basket that fits each image into
//       WIDTH x HEIGHT, then has the GIF builder join them at 256 colours, one second a frame,
//       offscreen, on a work box of the image box's own engine. Prints the wall time.
//   animgif_bench [benchmark options]
//       Google Benchmark case of the same on generated photos.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "bench/ProgramServices.h"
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
        lvEditBatch.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
        for (int k = 1; k <= 17; ++k)
            lvEditBatch.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
        const ui::ListItemPtr fit = lvEditBatch.listItems().Add(0, {}, QStringLiteral("2"));
        fit->setSubItems(1, QStringLiteral("True"));
        fit->setSubItems(2, QString::number(width));
        fit->setSubItems(3, QString::number(height));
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
    static QTemporaryDir dir;
    static QStringList photos;
    if (photos.isEmpty())
        for (int i = 0; i < 8; ++i) {
            const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            test::makePhoto(3000, 2000, i).save(path, "JPG", 90);
            photos << path;
        }
    const QString target = dir.filePath(QStringLiteral("joined.gif"));
    for (auto _ : state)
        benchmark::DoNotOptimize(join(photos, 800, 600, target));
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(BM_JoinPhotos)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::bindProgramServices();
    if (argc >= 5 && !QString::fromLocal8Bit(argv[1]).startsWith(QLatin1String("--"))) {
        QStringList photos;
        for (int i = 4; i < argc; ++i)
            photos << QString::fromLocal8Bit(argv[i]);
        QElapsedTimer clock;
        clock.start();
        const bool ok =
            join(photos, std::atoi(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[1]));
        std::printf("total\t%.1f ms\t%lld photos\t%s\n", double(clock.nsecsElapsed()) / 1e6,
                    static_cast<long long>(photos.size()), ok ? "written" : "failed");
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
