// The thumbnail pages: the page builder of frmPrintThumbnails on the image basket with the
// first-run settings (pages of 800 x 600, thumbnails of 140 x 88, title "Photo List"), every
// thumbnail decoded and fitted by the loading pipeline.
//
//   thumbpages_bench [--jobs N] OUTDIR PHOTO...
//       Builds the pages of the photos, writes them as OUTDIR/page<n>.png and prints the wall
//       time of building and of building and writing. --jobs N sets the workers that make the
//       thumbnails (SaveSingle iWorkers): 1 makes them one after the other.
//   thumbpages_bench [benchmark options]
//       Google Benchmark case of the same on generated photos.
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "bench/ProgramMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/frmPrintThumbnails.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>


using namespace pixmoor;

namespace {

struct PagesWindow {
    ui::ListView lvPages;
    ui::PictureBox pTemp;
    cGDIP gdip;

    explicit PagesWindow(const QStringList& photos) {
        for (const QString& photo : photos)
            lvPages.listItems().Add(0, {}, QFileInfo(photo).fileName())->setTag(photo);
        frmMainBaskets().lvPages = &lvPages;
        frmMainBaskets().pTemp = &pTemp;
        gThumbnailPages = tThumbnailPages{};
        gThumbnailPages.AddTitle = 1;
        gThumbnailPages.Title = QStringLiteral("Photo List");
        gThumbnailPages.TitleFontName = QStringLiteral("Tahoma");
        gThumbnailPages.TitleFontSize = 20;
        gThumbnailPages.PageWidth = 800;
        gThumbnailPages.PageHeight = 600;
        gThumbnailPages.PageBackColor = 0xFFFFFF;
        gThumbnailPages.ThumbnailWidth = 140;
        gThumbnailPages.ThumbnailHeight = 88;
    }
    ~PagesWindow() { frmMainBaskets() = MainWindowBaskets{}; }
};

// Builds the pages; with a folder, writes them there as PNG. The number of pages.
int buildPages(const QStringList& photos, const QString& folder) {
    PagesWindow window(photos);
    frmPrintThumbnails dialog;
    dialog.cmdPreview_Click();
    if (!folder.isEmpty())
        for (std::size_t i = 0; i < dialog.ib.size(); ++i)
            dialog.ib[i]->SaveToFile(folder + QStringLiteral("/page%1.png").arg(i + 1));
    return int(dialog.ib.size());
}

// Forty generated 6-megapixel photos.
void BM_ThumbnailPages(benchmark::State& state) {
    const QStringList& photos = bench::generatedPhotos(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildPages(photos, QString()));
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(BM_ThumbnailPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::subTakeJobsSetting(argc, argv);
    return bench::fncProgramMain(argc, argv, 2, [](const QStringList& args) {
        const QStringList photos = args.mid(1);
        return bench::fncTimedPhotos(photos, "pages", [&] { return buildPages(photos, args[0]); }) > 0 ? 0 : 1;
    });
}
