// Multi-page output. The basket job: photos put through a task basket that fits each into a
// box and stored as the pages of one new document; and the TIFF compressions the image box
// does not write itself: a document of four 6-megapixel photo-like pages re-encoded whole, and
// one page appended at the beginning of it.
//
//   multipage_bench [--jobs N] TARGET.tif|TARGET.pdf WIDTH HEIGHT PHOTO...
//       Saves the photos as the pages of TARGET, each fitted into WIDTH x HEIGHT by the task
//       basket, as the main window's multi-page output does, offscreen, on a real image box.
//       --jobs N sets the workers (SaveSingle iWorkers; 1: one page after the other on the
//       program's thread). Prints the wall time.
//   multipage_bench [benchmark options]
//       Google Benchmark cases of the same on generated photos, and of the transcoder.
#include "batch/ImageBoxAdapter.h"
#include "batch/output/TiffPageTranscoder.h"
#include "batch/output/modMultiPage.h"
#include "bench/ProgramMain.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace pixmoor;

namespace {

constexpr std::uint32_t kWidth = 3000;
constexpr std::uint32_t kHeight = 2000;
constexpr int kPages = 4;

// Smooth gradients with a little grain and a few hard edges, like a photograph.
void writePhotoPages(const QString& path, int pages) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    std::vector<std::uint8_t> row(kWidth * 3);
    std::uint32_t seed = 12345;
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64u);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 29) - 4;
                const bool object = ((x / 700) + (y / 500) + page) % 5 == 0;
                const int sky = 90 + int(y * 120 / kHeight);
                row[3 * x] = std::uint8_t(std::clamp((object ? 40 : 255 - sky) + grain, 0, 255));
                row[3 * x + 1] = std::uint8_t(std::clamp(
                    (object ? 70 : sky) + grain + int(30 * std::sin(x * 0.002)), 0, 255));
                row[3 * x + 2] = std::uint8_t(
                    std::clamp((object ? 160 : 60 + int(x * 100 / kWidth)) + grain, 0, 255));
            }
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

const QTemporaryDir& Folder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir dir;
        writePhotoPages(dir.filePath("document.tif"), kPages);
        writePhotoPages(dir.filePath("page.tif"), 1);
        return dir;
    }();
    return folder;
}

void BM_TranscodeDocument(benchmark::State& state) {
    const QString source = Folder().filePath("document.tif");
    const QString dest = Folder().filePath("out.tif");
    for (auto _ : state)
        TiffPageTranscoder::transcodeDocument(source, dest, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * kPages * kWidth * kHeight);
}
BENCHMARK(BM_TranscodeDocument)
    ->Arg(COMPRESSION_LZW)
    ->Arg(COMPRESSION_ADOBE_DEFLATE)
    ->Arg(COMPRESSION_JPEG)
    ->Unit(benchmark::kMillisecond);

void BM_AppendPageAtTheBeginning(benchmark::State& state) {
    const QString page = Folder().filePath("page.tif");
    const QString document = Folder().filePath("document.tif");
    const QString work = Folder().filePath("work.tif");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(work);
        QFile::copy(document, work);
        state.ResumeTiming();
        TiffPageTranscoder::appendPage(page, work, COMPRESSION_LZW, 1);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_AppendPageAtTheBeginning)->Unit(benchmark::kMillisecond);

// The basket and the task basket of the main window: the photos, and one row that fits each
// into width x height.
struct Baskets {
    ui::ListView pages, tasks;
    Baskets(const QStringList& photos, int width, int height) {
        bench::subFitTaskBasket(tasks, width, height);
        for (const QString& photo : photos)
            pages.listItems().Add(0, {}, QFileInfo(photo).fileName())->setTag(photo);
    }
};

bool saveBasket(const QStringList& photos, int width, int height, QString target) {
    Baskets baskets(photos, width, height);
    ImageBoxAdapter box;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    const std::uint8_t kind = QFileInfo(target).suffix().toLower() == QLatin1String("pdf") ? 1 : 0;
    return modMultiPage::fncSaveToMultiPage(kind, baskets.pages, baskets.tasks, box, target,
                                            progress, picture, 0, 0, 1);
}

// Eight generated 6-megapixel photos as the pages of a PDF, each fitted into 1600 x 1200.
void BM_SaveBasketAsPdf(benchmark::State& state) {
    const QStringList photos = bench::generatedPhotos(8).mid(0, 8);
    QTemporaryDir out;
    for (auto _ : state)
        benchmark::DoNotOptimize(saveBasket(photos, 1600, 1200, out.filePath("pages.pdf")));
    state.SetItemsProcessed(state.iterations() * photos.size());
}
BENCHMARK(BM_SaveBasketAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::subTakeJobsSetting(argc, argv);
    return bench::fncProgramMain(argc, argv, 4, [](const QStringList& args) {
        const QStringList photos = args.mid(3);
        return bench::fncTimedPhotos(photos, "written", [&] {
            return saveBasket(photos, args[1].toInt(), args[2].toInt(), args[0]) ? 1 : 0;
        }) == 1 ? 0 : 1;
    });
}
