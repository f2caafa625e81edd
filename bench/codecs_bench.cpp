// Codec speed on a 24-megapixel photo-like picture: JPEG decode and encode, and PNG and TIFF
// round trips through memory (encode, then decode).
#include "imagebox/icBitmap/TicBitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace pixmoor::imagebox;

namespace {

// Times the engine's codecs between bitmaps and in-memory byte arrays. One synthetic picture is
// built on first use and shared, and each case assigns it to a bitmap of its own before the timed
// loop. JPEG is timed one direction at a time; the other formats go through a helper that encodes
// and decodes in each pass.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth gradients with a little grain and a few hard edges, like a photograph.
const TicBitmap& Photo() {
    static const TicBitmap photo = [] {
        TicBitmap image;
        image.SetSize(kWidth, kHeight, 24);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = image.ScanLine(y);
            for (int x = 0; x < kWidth; ++x, row += 3) {
                seed = seed * 1664525u + 1013904223u;
                // The top three bits give 0 to 7, so grain runs from -4 to 3, and the fixed seed
                // repeats it in every run.
                const int grain = int(seed >> 29) - 4;
                // Blocks of 700 x 500 pixels form diagonal bands: x = 700, y = 2000 gives 1 + 4 =
                // 5, an object; the block to its right gives 6, background.
                const bool object = ((x / 700) + (y / 500)) % 5 == 0;
                const int sky = 90 + y * 120 / kHeight;
                row[0] = std::uint8_t(std::clamp((object ? 40 : 255 - sky) + grain, 0, 255));
                row[1] = std::uint8_t(std::clamp((object ? 70 : sky) + grain + int(30 * std::sin(x * 0.002)), 0, 255));
                row[2] = std::uint8_t(std::clamp((object ? 160 : 60 + x * 100 / kWidth) + grain, 0, 255));
            }
        }
        image.DetectColorFormat();
        return image;
    }();
    return photo;
}

TicBitmap Copy() {
    TicBitmap image;
    image.Assign(Photo());
    return image;
}

void BM_JpegDecode24MP(benchmark::State& state) {
    TicBitmap source = Copy();
    // Encoded once before the loop, so the passes time only decoding into a new bitmap.
    const QByteArray jpeg = source.WriteBinary(gfJPG, false, 90);
    for (auto _ : state) {
        TicBitmap image;
        image.ReadBinary(jpeg, 1);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_JpegEncode24MP(benchmark::State& state) {
    TicBitmap image = Copy();
    for (auto _ : state)
        benchmark::DoNotOptimize(image.WriteBinary(gfJPG, false, 90));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void RoundTrip(benchmark::State& state, TxGraphicsFormat format, TxCompression compression) {
    TicBitmap image = Copy();
    image.SetCompression(compression);
    // The time covers both directions, so a change in it does not tell which one caused it.
    for (auto _ : state) {
        const QByteArray data = image.WriteBinary(format, false, 90);
        TicBitmap back;
        back.ReadBinary(data, 1);
        benchmark::DoNotOptimize(back.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_PngRoundTrip24MP(benchmark::State& state) { RoundTrip(state, gfPNG, cmNone); }
void BM_TiffRoundTrip24MP(benchmark::State& state) { RoundTrip(state, gfTIF, cmNone); }
void BM_TiffPackBitsRoundTrip24MP(benchmark::State& state) { RoundTrip(state, gfTIF, cmPackBits); }

}  // namespace

// Wall-clock time is used because the default, the calling thread's CPU time, would leave out work
// done on other threads.
BENCHMARK(BM_JpegDecode24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncode24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngRoundTrip24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffRoundTrip24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffPackBitsRoundTrip24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
