// Frames of the screensaver templates on a 1920-pixel-wide picture, one core: a reveal step of
// the region transitions and a render of the reflection with its capture. Aim: each well within
// a 60 Hz frame (0.3 x 16.7 ms).
#include "platform/gdi/HandleRegistry.h"
#include "platform/ui/PictureBox.h"
#include "plugins/reflection/Reflection.h"
#include "plugins/transition/modTransition.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>
#include <QWidget>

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
