// Colour-format conversions of the engine image on a 24-megapixel photograph-like picture.
#include "imagebox/icBitmap/TicBitmap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

using namespace pixmoor::imagebox;

namespace {

// Times converting one shared synthetic picture from one colour format to another, with a plain
// assignment of the same picture as a separate case. The source is brought into its starting
// format once, before the loop; each pass then converts a new bitmap assigned from it.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth colour fields with sensor-like noise: many distinct colours, as in a real photo.
const TicBitmap& Photo() {
    static const TicBitmap photo = [] {
        TicBitmap image;
        image.SetSize(kWidth, kHeight, 24);
        // The fixed seed gives the same noise, and so the same picture, in every run.
        std::mt19937 random(42);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = image.ScanLine(y);
            for (int x = 0; x < kWidth; ++x, p += 3) {
                const int noise = int(random() % 7) - 3;
                // The noise of -3 to 3 can leave the byte range: at x = 0 a noise of -3 would wrap
                // to 253 without the clamp, which makes it 0.
                p[0] = std::uint8_t(std::clamp((x * 255) / kWidth + noise, 0, 255));
                p[1] = std::uint8_t(std::clamp((y * 255) / kHeight + noise, 0, 255));
                p[2] = std::uint8_t(std::clamp(((x + y) / 40) % 256 + noise, 0, 255));
            }
        }
        image.DetectColorFormat();
        return image;
    }();
    return photo;
}

void Convert(benchmark::State& state, TxColorFormat from, TxColorFormat to) {
    TicBitmap source;
    source.Assign(Photo());
    source.SetColorFormat(from);
    for (auto _ : state) {
        state.PauseTiming();
        // The conversion changes the bitmap in place, so each pass needs a new one; reusing it
        // would convert an image already in the target format from the second pass on.
        TicBitmap image;
        image.Assign(source);
        state.ResumeTiming();
        image.SetColorFormat(to);
        benchmark::DoNotOptimize(image.Bits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kWidth) * kHeight);
}

void BM_Assign24(benchmark::State& state) {
    Photo();  // made once, outside the timing
    for (auto _ : state) {
        TicBitmap image;
        image.Assign(Photo());
        benchmark::DoNotOptimize(image.Bits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kWidth) * kHeight);
}

}  // namespace

BENCHMARK(BM_Assign24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, To256Grayscale, cf24bit, cf256Grayscale)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, To16Grayscale, cf24bit, cf16Grayscale)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, ToMonoBW, cf24bit, cfMonoBW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, ToMono, cf24bit, cfMono)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, To256Color, cf24bit, cf256Color)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, To16Color, cf24bit, cf16Color)->Unit(benchmark::kMillisecond);
// Here the photo is first reduced to 256 colours outside the timing, so only the way back from
// that format is measured.
BENCHMARK_CAPTURE(Convert, Palette8To24, cf256Color, cf24bit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Palette8ToMono, cf256Color, cfMono)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
