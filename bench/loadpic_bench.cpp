// Thumbnails of photos through the loading pipeline (load mode 2, 160 x 120 on white), timed
// against vipsthumbnail on one thread over the same 40 JPEG photos of 6 to 24 megapixels, in
// the same run. Counters: ours and vips in seconds per set, and ratio = ours / vips.
#include "batch/loading/cGDIP.h"
#include "batch/loading/modBitmapPro.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A photo-like picture: smooth gradients with fine texture, so the JPEG data has the size of
// a real photo's.
QImage photo(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 13 + seed) * 2654435761u >> 27) & 15;
            row[x] = qRgb((x * 255 / width + texture) & 255, (y * 255 / height + seed * 9) & 255,
                          ((x + y) * 128 / (width + height) + texture * 3) & 255);
        }
    }
    return image;
}

struct PhotoSet {
    QTemporaryDir dir;
    QStringList files;
    PhotoSet() {
        // 6 to 24 megapixels in 3:2.
        for (int i = 0; i < 40; ++i) {
            const double megapixels = 6.0 + 18.0 * i / 39.0;
            const int width = int(std::sqrt(megapixels * 1e6 * 1.5)) & ~7;
            const int height = width * 2 / 3;
            files << dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            photo(width, height, i).save(files.last(), "JPEG", 90);
        }
    }
};

PhotoSet& photos() {
    static PhotoSet set;
    return set;
}

double oursSeconds() {
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : photos().files) {
        std::int32_t w = 0, h = 0;
        benchmark::DoNotOptimize(pixmoor::modBitmapPro::LoadPic(file, 2, 160, 120, 0xFFFFFF, w, h));
    }
    return timer.nsecsElapsed() / 1e9;
}

// vipsthumbnail over the whole set in one process, on one thread; 0 when it is not installed.
double vipsSeconds(const QString& outDir) {
    QProcess vips;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
    vips.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--size=160x120"), QStringLiteral("-o"),
                     outDir + QStringLiteral("/%s_t.jpg")};
    args << photos().files;
    QElapsedTimer timer;
    timer.start();
    vips.start(QStringLiteral("vipsthumbnail"), args);
    if (!vips.waitForFinished(-1) || vips.exitCode() != 0)
        return 0;
    return timer.nsecsElapsed() / 1e9;
}

void BM_ThumbnailsVersusVips(benchmark::State& state) {
    pixmoor::cGDIP gdip;
    photos();
    QTemporaryDir out;
    double ours = 0, vips = 0;
    for (auto _ : state) {
        const double o = oursSeconds();
        ours += o;
        vips += vipsSeconds(out.path());
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["vips_s"] = vips / n;
    state.counters["ratio"] = vips > 0 ? ours / vips : 0;
    state.SetItemsProcessed(state.iterations() * photos().files.size());
}
BENCHMARK(BM_ThumbnailsVersusVips)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One large photo into a thumbnail: the reduced DCT decode and the final smooth scale.
void BM_LoadPicThumbnail24MP(benchmark::State& state) {
    pixmoor::cGDIP gdip;
    const QString file = photos().files.last();
    for (auto _ : state) {
        std::int32_t w = 0, h = 0;
        benchmark::DoNotOptimize(pixmoor::modBitmapPro::LoadPic(file, 2, 160, 120, 0xFFFFFF, w, h));
    }
}
BENCHMARK(BM_LoadPicThumbnail24MP)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
