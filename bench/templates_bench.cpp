// Frames of the screensaver templates on a 1920-pixel-wide picture, one core: a fireworks tick
// with about 1,000 live sparks (the rocket step and the whole-surface blend), a reveal step of
// the region transitions, a render of the reflection with its capture, and a sprite frame with
// 30 balls or 20 figures (composed alone, and with its repaint). Aim: each well within a 60 Hz
// frame (0.3 x 16.7 ms). Also a lens frame at the largest lens the dialog offers and a ripple
// frame with 20 live ripples.
#include "platform/gdi/HandleRegistry.h"
#include "platform/ui/PictureBox.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/screensavers/Fireworks/Fireworks.h"
#include "plugins/screensavers/Lens/LensEngine.h"
#include "plugins/screensavers/Reflection/Reflection.h"
#include "plugins/screensavers/Ripple/modEffects.h"
#include "plugins/screensavers/Sprites/CodePage.h"
#include "plugins/screensavers/Transition/modTransition.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

#include <cstring>
#include <vector>

using namespace pixmoor;
using namespace pixmoor::saver;

namespace {

QImage benchPhoto(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(220, 170, 60));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// One step of a reveal: the step's region built and made the picture box's region.
void BM_RegionStep(benchmark::State& state) {
    const int style = int(state.range(0));
    QWidget box;
    box.resize(1920, 1080);
    int step = 0;
    for (auto _ : state) {
        bool cut = false;
        const QRegion region =
            style >= modTransition::kCurtainHorizontal
                ? modTransition::fncCurtainRegion(style, 1 + step % 30, 1920, 1080, 60, cut)
                : modTransition::fncStepRegion(style, step % 61, 1920, 1080, 60);
        modTransition::subSetWindowRgn(&box, region);
        benchmark::DoNotOptimize(region.rectCount());
        ++step;
    }
}
BENCHMARK(BM_RegionStep)->Arg(0)->Arg(10)->Arg(12)->Arg(13)->Unit(benchmark::kMicrosecond);

// One refresh of the reflection: the capture of the picture box and the band's pixels.
void BM_ReflectionRender(benchmark::State& state) {
    QWidget holder;
    holder.resize(2000, 1300);
    auto* box = new ui::PictureBox(&holder);
    box->setAutoSize(true);
    box->setPicture(gdi::Picture::fromImage(benchPhoto(1920, 1080)));
    Reflection::Attach(gdi::HandleRegistry::windowHandle(box));
    Reflection::subReposition(box->geometry());
    for (auto _ : state) {
        Reflection::subRender();
        benchmark::DoNotOptimize(Reflection::fncBitmap().constBits());
    }
    Reflection::Detach();
}
BENCHMARK(BM_ReflectionRender)->Unit(benchmark::kMillisecond);

// The band's pixels alone, from a ready capture.
void BM_ReflectionCompute(benchmark::State& state) {
    const QImage capture =
        benchPhoto(1920, 130).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage band(1960, 128, QImage::Format_ARGB32_Premultiplied);
    std::uint32_t ms = 0;
    for (auto _ : state) {
        Reflection::subComputeReflection(capture, band, ms += 50);
        benchmark::DoNotOptimize(band.constBits());
    }
}
BENCHMARK(BM_ReflectionCompute)->Unit(benchmark::kMillisecond);

}  // namespace

namespace fireworks_frames {

using namespace pixmoor::fireworks;

constexpr int kFireworksWidth = 1920;
constexpr int kFireworksHeight = 1080;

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
    QImage picture(kFireworksWidth, kFireworksHeight, QImage::Format_RGB32);
    for (int y = 0; y < kFireworksHeight; ++y)
        for (int x = 0; x < kFireworksWidth; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QImage surface(kFireworksWidth, kFireworksHeight, QImage::Format_RGB32);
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

}  // namespace fireworks_frames

namespace lens_ripple_frames {

QImage patternPicture() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    return image;
}

// One auto-move step of a lens of side 300: the frame at the new place.
void BM_LensFrame300(benchmark::State& state) {
    lens::LensEngine lens(1920, 1080, 300, 30);
    lens.subInitializeLens(patternPicture());
    for (auto _ : state) {
        lens.subAutoMoveStep();
        benchmark::DoNotOptimize(lens.WorkBits().constBits());
    }
}
BENCHMARK(BM_LensFrame300)->Unit(benchmark::kMillisecond);

// One ripple frame with 20 live ripples of all ages, copied onto the shown picture as the
// window does.
void BM_RippleFrame20(benchmark::State& state) {
    const QImage picture = patternPicture();
    QImage shown(picture.size(), QImage::Format_RGB32);
    QRandomGenerator random(20);
    ripple::modEffects effects([&random] { return random.generateDouble(); }, [] { return true; });
    effects.subInitRippleBuffers(
        [&shown](const QImage& frame) {
            std::memcpy(shown.bits(), frame.constBits(), std::size_t(frame.sizeInBytes()));
        },
        picture);
    for (int i = 0; i < 20; ++i) {
        effects.subAddRandomRipple();
        for (int step = 0; step < 15; ++step)
            effects.subDrawRipples();
    }
    for (auto _ : state) {
        while (effects.Ripples().size() < 20)
            effects.subAddRandomRipple();
        effects.subDrawRipples();
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_RippleFrame20)->Unit(benchmark::kMillisecond);

}  // namespace lens_ripple_frames

namespace sprite_frames {

using sprites::CodePage;
using sprites::SpriteTemplate;

// One frame composed off screen: erase, move, mask AND and picture OR of every sprite.
void BM_SpriteFrame(benchmark::State& state, const SpriteTemplate* kind) {
    CodePage page(*kind);
    page.subSetBackground(benchPhoto(1920, 1080));
    page.setSpriteCount(kind->maxCount);
    page.subCreateSprites();
    for (auto _ : state) {
        page.subComposeFrame();
        benchmark::DoNotOptimize(page.workPage().WorkScr.constBits());
    }
}
BENCHMARK_CAPTURE(BM_SpriteFrame, Orbleap30Balls, &sprites::kOrbleap)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteFrame, Sleighjump20Figures, &sprites::kSleighjump)
    ->Unit(benchmark::kMillisecond);

// The same frame shown: the sprites' rectangles repainted on a show window.
void BM_SpriteFrameShown(benchmark::State& state, const SpriteTemplate* kind) {
    TemplateProfile profile;
    frmMain window(profile);
    window.setGeometry(0, 0, 1920, 1080);
    window.setBackgroundPicture(benchPhoto(1920, 1080));
    window.show();
    QCoreApplication::processEvents();
    CodePage page(*kind);
    page.subInitSprites(window, -1);
    page.setSpriteCount(kind->maxCount);
    page.subCreateSprites();
    for (auto _ : state) {
        page.subDrawFrame();
        QCoreApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_SpriteFrameShown, Orbleap30Balls, &sprites::kOrbleap)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteFrameShown, Sleighjump20Figures, &sprites::kSleighjump)
    ->Unit(benchmark::kMillisecond);

}  // namespace sprite_frames
