// The web album's pictures: for every photo the album picture at its own size and the
// thumbnail fitted into 150 x 150 (smoothed), JPEG quality 75, as the album's loop over the
// basket writes them with its pages (fncGenerateAlbum), its rows on the worker pool.
//
//   album_bench [--jobs N] OUTDIR PHOTO...
//       Writes the album "bench" of the photos into OUTDIR (OUTDIR/MyImages_bench/<name>.jpg
//       and <name>_thumb.jpg for every photo) and prints the wall time. --jobs N sets the
//       workers (SaveSingle iWorkers): 1 runs the rows one after the other.
//   album_bench [benchmark options]
//       Google Benchmark case of the same on generated photos.
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "bench/ProgramMain.h"
#include "core/settings/SettingsRecords.h"
#include "generators/frmAlbum.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>


using namespace pixmoor;

namespace {

// The main window's work controls the album's pictures use.
struct AlbumWindow {
    ui::ListView lvEdit, lvEditBatch, lvEditPreview;
    ui::PictureBox pTemp;
    ImageBoxAdapter ibTemp;
    cGDIP gdip;

    AlbumWindow() {
        MainWindowBaskets& w = frmMainBaskets();
        w.lvEdit = &lvEdit;
        w.lvEditBatch = &lvEditBatch;
        w.lvEditPreview = &lvEditPreview;
        w.ibTemp = &ibTemp;
        w.pTemp = &pTemp;
        modMetadata::subInitMetadataTables();
        gAlbum = tAlbum{};
        gAlbum.Thumbnail = {150, 150, 1, 1, 0, 5, 1, 1};
        gAlbum.General.iJPGQuality = 75;
    }
    ~AlbumWindow() { frmMainBaskets() = MainWindowBaskets{}; }
};

// Every photo's picture and thumbnail with the album's pages; the number of thumbnails written.
int writePictures(const QStringList& photos, const QString& folder) {
    AlbumWindow window;
    ui::ListView basket;
    for (int column = 0; column < 6; ++column)
        basket.columnHeaders().Add(0, {}, QStringLiteral("c%1").arg(column));
    for (const QString& photo : photos)
        basket.listItems().Add(0, {}, QFileInfo(photo).completeBaseName())->setTag(photo);
    gAlbum.General.strTitle = QStringLiteral("bench");
    gAlbum.General.strFolderPath = folder;
    frmAlbum album;
    album.fncGenerateAlbum(basket);
    return int(QDir(folder + QStringLiteral("/MyImages_bench")).entryList({QStringLiteral("*_thumb.jpg")}).size());
}

// Four generated 6-megapixel photos.
void BM_AlbumPictures(benchmark::State& state) {
    const QStringList photos = bench::generatedPhotos(4).mid(0, 4);
    QTemporaryDir out;
    for (auto _ : state)
        benchmark::DoNotOptimize(writePictures(photos, out.path()));
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(BM_AlbumPictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::subTakeJobsSetting(argc, argv);
    return bench::fncProgramMain(argc, argv, 2, [](const QStringList& args) {
        const QStringList photos = args.mid(1);
        const int written = bench::fncTimedPhotos(photos, "written", [&] { return writePictures(photos, args[0]); });
        return written == photos.size() ? 0 : 1;
    });
}
