// Hot paths of the image operations on a 24-megapixel photo-like picture (6000 x 4000, 24 bits):
// resize to fit 1024 pixels (Triangle and Lanczos3, the engine's stepwise reduction), rotate 90,
// a free rotation, sharpen, brightness, blur and merge.
//
//   imageops_bench [benchmark flags]
//   imageops_bench --write-photo=FILE   writes the same picture as a binary PPM and exits
//                                       (bench/imageops_vips.sh times vips on it)

#include "imagebox/icBitmap/TicBitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using pixmoor::imagebox::RGBColor;
using pixmoor::imagebox::TicBitmap;
using pixmoor::imagebox::wmTile;

namespace {

// Together these give 24,000,000 pixels, the figure SetPixels reports for each iteration.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth light, a horizon, hard-edged blocks and sensor-like grain.
const TicBitmap& Photo() {
    // Built once, on the first call, and then shared as a constant. The benchmarks change their
    // picture in place, so each works on a copy made with Assign.
    static const TicBitmap photo = [] {
        TicBitmap image;
        image.SetSize(kWidth, kHeight, 24);
        // A fixed start value makes the grain, and so the whole picture, identical in every run,
        // which keeps timings comparable.
        std::uint32_t seed = 99;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = image.ScanLine(y);
            const double fy = double(y) / kHeight;
            for (int x = 0; x < kWidth; ++x, p += 3) {
                const double fx = double(x) / kWidth;
                // A linear congruential step; unsigned arithmetic wraps modulo 2^32 by definition.
                seed = seed * 1103515245u + 12345u;
                // Four bits from the upper half give 0 to 15, shifted to a grain of -8 to 7.
                const int grain = int((seed >> 16) & 15) - 8;
                // The sine moves the horizon between 50% and 60% of the height.
                const bool ground = fy > 0.55 + 0.05 * std::sin(fx * 17.0);
                // The width splits into 40 columns of 150 pixels, and every seventh from column 3
                // on carries a block; the first covers x = 450 to 599.
                const bool block = (int(fx * 40) % 7 == 3) && fy > 0.3 && fy < 0.7;
                int r = ground ? 70 + int(40 * std::sin(fx * 300.0)) : 100 + int(120 * fy);
                int g = ground ? 110 + int(30 * std::cos(fy * 200.0)) : 150 + int(60 * fy);
                int b = ground ? 50 : 235 - int(50 * fy);
                if (block)
                    r = 200, g = 60, b = 40;
                // Bytes are stored blue, green, red; WritePpm relies on the same order.
                p[0] = std::uint8_t(std::clamp(b + grain, 0, 255));
                p[1] = std::uint8_t(std::clamp(g + grain, 0, 255));
                p[2] = std::uint8_t(std::clamp(r + grain, 0, 255));
            }
        }
        image.DetectColorFormat();
        return image;
    }();
    return photo;
}

bool WritePpm(const TicBitmap& image, const char* path) {
    // Binary mode matters: a text mode that translates line ends would alter pixel bytes equal to
    // 10.
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.Width(), image.Height());
    std::string row(std::size_t(image.Width()) * 3, '\0');
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* p = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            // PPM wants red first, so the first and third bytes of each pixel swap places.
            row[std::size_t(x) * 3] = char(p[x * 3 + 2]);
            row[std::size_t(x) * 3 + 1] = char(p[x * 3 + 1]);
            row[std::size_t(x) * 3 + 2] = char(p[x * 3]);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    // Closing writes out what is still buffered, so an error in that last write also returns
    // false.
    return std::fclose(f) == 0;
}

void SetPixels(benchmark::State& state) {
    // Throughput is counted in source pixels, even for the resize, whose result is far smaller.
    // The cast comes first so that the product is computed in 64 bits.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

// Fit into 1024 x 1024 as the batch's resize task does: 1024 x 683, filtered.
void BM_ResizeFit1024(benchmark::State& state) {
    const int filter = int(state.range(0));
    TicBitmap image;
    for (auto _ : state) {
        state.PauseTiming();
        // ResizeImage leaves the small picture in `image`, so each round needs the full photo
        // again; the pause keeps that copy out of the time.
        image.Assign(Photo());
        state.ResumeTiming();
        // 4000 * 1024 / 6000 = 682.7, rounded to 683.
        image.ResizeImage(1024, 683, true, filter);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_ResizeFit1024)->Arg(1)->ArgName("Triangle")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeFit1024)->Arg(5)->ArgName("Lanczos3")->Unit(benchmark::kMillisecond);

void BM_Rotate90(benchmark::State& state) {
    TicBitmap image;
    image.Assign(Photo());
    for (auto _ : state) {
        // No fresh copy is needed: a quarter turn only swaps the sides, so every round handles the
        // same number of pixels.
        image.Rotate(false, 0xFFFFFF, 90);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);

// Straightening a photo: 3 degrees with bilinear sampling.
void BM_RotateFree(benchmark::State& state) {
    TicBitmap image;
    for (auto _ : state) {
        state.PauseTiming();
        // Reloaded each round, untimed, so that every turn starts from the straight photo and not
        // from the previous result.
        image.Assign(Photo());
        state.ResumeTiming();
        image.Rotate(true, 0xFFFFFF, 3);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_RotateFree)->Unit(benchmark::kMillisecond);

void BM_Sharpen(benchmark::State& state) {
    TicBitmap image;
    image.Assign(Photo());
    for (auto _ : state) {
        // Each round sharpens the result of the one before; the pixel count stays the same. The
        // blur, brightness and merge loops also build on their own output.
        image.SharpenBy(5);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& state) {
    TicBitmap image;
    image.Assign(Photo());
    for (auto _ : state) {
        image.BlurBy(5);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

void BM_Brightness(benchmark::State& state) {
    TicBitmap image;
    image.Assign(Photo());
    for (auto _ : state) {
        image.AdjustTone(60, true, true, true, TicBitmap::kToneBrightness);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_Brightness)->Unit(benchmark::kMillisecond);

void BM_MergeTile(benchmark::State& state) {
    TicBitmap image;
    image.Assign(Photo());
    TicBitmap mark;
    // The mark is a piece cut from the photo, prepared before the loop and therefore not timed.
    mark.Assign(Photo());
    mark.Crop(0, 0, 199, 99);
    for (auto _ : state) {
        image.Merge(mark, true, 0xFFFFFF, 70, wmTile, 0, 0);
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
    SetPixels(state);
}
BENCHMARK(BM_MergeTile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* flag = "--write-photo=";
    // Looked for before the benchmark library sees the arguments, because
    // ReportUnrecognizedArguments would reject this flag. When it is found, the program exits
    // without running a benchmark.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            if (WritePpm(Photo(), argv[i] + std::strlen(flag)))
                return 0;
            std::fprintf(stderr, "cannot write %s\n", argv[i] + std::strlen(flag));
            return 1;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
