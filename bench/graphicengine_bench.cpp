// Hot paths of the graphic engine: lossless JPEG transforms, camera RAW decoding and the
// Microsoft RLE frames of AVI movies, on pictures made here (a 24-megapixel JPEG, a
// 12-megapixel DNG written with libtiff, a 1280 x 800 frame).
#include "platform/graphicengine/ColorQuantizer.h"
#include "platform/graphicengine/JpegCodec.h"
#include "platform/graphicengine/JpegTransform.h"
#include "platform/graphicengine/RawDecoder.h"
#include "platform/graphicengine/Rle8Encoder.h"
#include "tests/platform/graphicengine/Fixtures.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

using namespace pixmoor::graphicengine;
using namespace pixmoor::test::graphicengine;

namespace {

const QByteArray& photo24mp() {
    static const QByteArray jpeg = JpegCodec::encode(patternImage(6000, 4000), 90);
    return jpeg;
}

const QString& dng12mp() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("bench.dng");
        writeDng(p, patternImage(1600, 1200), 4000, 3000);
        return p;
    }();
    return path;
}

// Argument: the transform (1 rotate 90, 2 rotate 180, 4 flip horizontally, 6 transpose).
void BM_TransformJpeg(benchmark::State& state) {
    const QByteArray& jpeg = photo24mp();
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegTransform::transform(jpeg, int(state.range(0))));
    state.SetBytesProcessed(state.iterations() * jpeg.size());
}
BENCHMARK(BM_TransformJpeg)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_RawDevelop(benchmark::State& state) {
    const QString& dng = dng12mp();
    RawDevelopment settings;
    settings.halfSize = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawDecoder::develop(dng, settings));
}
BENCHMARK(BM_RawDevelop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RawEmbeddedPreview(benchmark::State& state) {
    const QString& dng = dng12mp();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawDecoder::embeddedPreview(dng));
}
BENCHMARK(BM_RawEmbeddedPreview)->Unit(benchmark::kMillisecond);

// One frame of a Microsoft RLE movie: the palette, then the run-length coding.
void BM_Rle8Frame(benchmark::State& state) {
    const QImage frame = patternImage(1280, 800);
    for (auto _ : state) {
        const QImage indexed = ColorQuantizer::quantize(frame, 256);
        benchmark::DoNotOptimize(Rle8Encoder::encode(indexed));
    }
}
BENCHMARK(BM_Rle8Frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
