// The template effects' frames on one core at 1920 x 1080: a fireworks tick with about 1,000
// live sparks (the rocket step and the whole-surface blend). Aim: each at most 5 ms.
#include "plugins/screensavers/Fireworks/Fireworks.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace pixmoor::fireworks;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Seven bursts of 101 to 200 sparks, spread over the surface and a few ticks into their life.
std::vector<tRocket> liveBursts(std::size_t& sparks) {
    const RandomSource rnd = fncUnseededRandom();
    std::vector<tRocket> rockets(7);
    sparks = 0;
    for (std::size_t i = 0; i < rockets.size(); ++i) {
        tRocket& r = rockets[i];
        r.X = float(200 + 230 * i);
        r.Y = float(300 + 60 * i);
        r.Color = fncRandomColour(rnd);
        subBurst(r, i % 2 ? MultiColors : MonoColor, rnd);
        for (int tick = 0; tick < 25; ++tick)
            subUpdateRocket(r, 20, [](const RandomSource&) { return -1; }, rnd, {});
        sparks += r.Particles.size();
    }
    return rockets;
}

void BM_FireworksTick(benchmark::State& state) {
    std::size_t sparks = 0;
    const std::vector<tRocket> start = liveBursts(sparks);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QImage surface(kWidth, kHeight, QImage::Format_RGB32);
    surface.fill(Qt::black);
    const RandomSource rnd = fncUnseededRandom();
    const PatternChoice none = [](const RandomSource&) { return -1; };
    std::vector<WindowPoint> points;
    std::vector<tRocket> rockets;
    for (auto _ : state) {
        rockets = start;  // the same live sparks every tick
        points.clear();
        for (tRocket& r : rockets)
            subUpdateRocket(r, 20, none, rnd, {&surface, &points});
        subBlend(surface, picture, 30);
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["sparks"] = double(sparks);
}
BENCHMARK(BM_FireworksTick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
