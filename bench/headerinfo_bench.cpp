// The folder list's header reading over 1,000 photos (hard links to the photographs among the
// wallpapers of mate-backgrounds): the header reader, the size guard of the decoder roads, the
// same photos fully decoded, and vipsheader run over the same 1,000 files. Compare
// items_per_second.
#include "imagebox/icBitmap/TicBitmap.h"
#include "metadata/clsImageHeaderInfo.h"
#include "platform/graphicengine/ImageLimits.h"
#include "platform/imageformat/DeclaredSize.h"
#include "platform/imageformat/ImageContent.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

constexpr int kCopies = 1000;
const char* const kPhotoFolder = "/usr/share/backgrounds/mate/nature";

struct PhotoSet {
    QTemporaryDir dir;
    QStringList originals;  // one copy of each photo
    QStringList files;      // kCopies names, hard links to the originals
};

const PhotoSet& Photos() {
    static PhotoSet* set = [] {
        auto* s = new PhotoSet;
        const QDir source(kPhotoFolder);
        for (const QString& name : source.entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
            const QString copy = s->dir.filePath(name);
            if (QFile::copy(source.filePath(name), copy))
                s->originals << copy;
        }
        for (int i = 0; i < kCopies && !s->originals.isEmpty(); ++i) {
            const QString& original = s->originals[i % s->originals.size()];
            const QString link =
                s->dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QChar('0')));
            if (::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(link).constData()) == 0)
                s->files << link;
        }
        return s;
    }();
    return *set;
}

bool Ready(benchmark::State& state) {
    if (Photos().files.size() == kCopies)
        return true;
    state.SkipWithError("the photos of mate-backgrounds are missing");
    return false;
}

void BM_HeaderInfo1000Photos(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        for (const QString& file : Photos().files) {
            pixmoor::clsImageHeaderInfo info;
            info.ReadJPEG_TIFF_PNG_Header(file);
            benchmark::DoNotOptimize(info.Width());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}

// The size guard every decoder road runs before decoding: the content's format and the size its
// header declares, checked against the engine's limits and the file's size.
void BM_SizeGuard1000Photos(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        for (const QString& file : Photos().files) {
            const auto bytes = pixmoor::imageformat::HeaderBytes::fromFile(file);
            benchmark::DoNotOptimize(pixmoor::imageformat::fncSizeRefusal(pixmoor::imageformat::fncDetect(bytes), bytes,
                                                                          pixmoor::graphicengine::kSizeLimits));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}

// What reading the size by decoding would cost: each distinct photo decoded once per round.
void BM_FullDecodePhotos(benchmark::State& state) {
    if (!Ready(state))
        return;
    std::vector<QByteArray> encoded;
    for (const QString& file : Photos().originals) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        encoded.push_back(f.readAll());
    }
    for (auto _ : state) {
        for (const QByteArray& jpeg : encoded) {
            pixmoor::imagebox::TicBitmap image;
            image.ReadBinary(jpeg, 1);
            benchmark::DoNotOptimize(image.Width());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(encoded.size()));
}

// vipsheader over the same 1,000 files, one process per round.
void BM_Vipsheader1000Photos(benchmark::State& state) {
    if (!Ready(state))
        return;
    if (QStandardPaths::findExecutable("vipsheader").isEmpty()) {
        state.SkipWithError("vipsheader (libvips-tools) is missing");
        return;
    }
    for (auto _ : state) {
        QProcess vips;
        vips.setProgram("vipsheader");
        vips.setArguments(Photos().files);
        vips.setStandardOutputFile(QProcess::nullDevice());
        vips.start();
        if (!vips.waitForFinished(120000) || vips.exitCode() != 0) {
            state.SkipWithError("vipsheader failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}

}  // namespace

BENCHMARK(BM_HeaderInfo1000Photos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SizeGuard1000Photos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullDecodePhotos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vipsheader1000Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
