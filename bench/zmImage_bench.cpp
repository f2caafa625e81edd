// Painting the image control: the zoomed visible part of a 24-megapixel photo (nearest
// neighbour in its own format), a zoomed-out black-and-white page in grey, and the whole
// visible-image step of a 1600 x 1000 view.

#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImage/zmImageZoom.h"

#include <benchmark/benchmark.h>

using namespace pixmoor::imagebox;

namespace {

// Built on the first call and then shared by reference, so that each benchmark asking for it works
// on the same pixels.
const TicBitmap& Photo() {
    static const TicBitmap photo = [] {
        TicBitmap image;
        image.SetSize(6000, 4000, 24);
        // x counts bytes, three to a pixel. The result is cut to eight bits: in row 1, byte 32 is
        // (224 + 13) ^ 2 = 239.
        for (int y = 0; y < image.Height(); ++y) {
            std::uint8_t* row = image.ScanLine(y);
            for (int x = 0; x < image.Width() * 3; ++x)
                row[x] = std::uint8_t((x * 7 + y * 13) ^ (x >> 4));
        }
        image.DetectColorFormat();
        return image;
    }();
    return photo;
}

// A scanned A4 page at 600 dpi, black and white.
const TicBitmap& Page() {
    static const TicBitmap page = [] {
        TicBitmap image;
        image.SetSize(4960, 7016, 1);
        image.SetPalette({{0, 0, 0}, {255, 255, 255}});
        // Bands of 40 rows repeat every 120. Rows 0 to 39 carry a bit pattern that changes from
        // byte to byte, rows 40 to 119 have every bit set, which is palette entry 1, white.
        for (int y = 0; y < image.Height(); ++y) {
            std::uint8_t* row = image.ScanLine(y);
            for (std::size_t i = 0; i < image.BytesPerLine(); ++i)
                row[i] = (y / 40) % 3 == 0 ? std::uint8_t(0x5A ^ i) : 0xFF;
        }
        image.DetectColorFormat();
        return image;
    }();
    return page;
}

void BM_ZoomNearest24(benchmark::State& state) {
    const double zoom = double(state.range(0));
    TicBitmap buffer;
    buffer.SetSize(1600, 1000, 24);
    for (auto _ : state) {
        zmImageZoom::ZoomNearest(Photo(), 300, 200, zoom, buffer);
        // Keeps the compiler from dropping the zoom as work whose result nobody reads.
        benchmark::DoNotOptimize(buffer.Bits());
    }
    // Counts the pixels written to the buffer.
    state.SetItemsProcessed(state.iterations() * 1600 * 1000);
}
BENCHMARK(BM_ZoomNearest24)->Arg(27)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_ZoomHalftone(benchmark::State& state) {
    TicBitmap buffer;
    buffer.SetSize(1240, 1000, 8);
    for (auto _ : state) {
        // 4960 x 4000 source pixels go into 1240 x 1000, so 16 of them fall on each grey pixel.
        zmImageZoom::ZoomHalftone(Page(), QRect(0, 0, 4960, 4000), buffer);
        benchmark::DoNotOptimize(buffer.Bits());
    }
    // Counts source pixels here, so the rate does not compare directly with the one of
    // BM_ZoomNearest24.
    state.SetItemsProcessed(state.iterations() * 4960 * 4000);
}
BENCHMARK(BM_ZoomHalftone)->Unit(benchmark::kMillisecond);

void BM_VisibleImage(benchmark::State& state) {
    TzmImage control;
    // The setup stays ahead of the loop, which times VisibleImage() alone.
    control.SetClientSize(1600, 1000);
    control.NewImage(1, 1);
    control.Bitmap()->Assign(Photo());
    control.RecalcLayout();
    control.SetZoom(double(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(control.VisibleImage().constBits());
}
BENCHMARK(BM_VisibleImage)->Arg(100)->Arg(33)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
