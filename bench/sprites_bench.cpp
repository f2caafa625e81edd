// One frame of the sprite templates on a 1920 x 1080 screen: composing it (erase, move, mask AND
// and picture OR for every sprite) and the whole frame with its repaint on the offscreen
// platform. Aim: each at most 0.3 of a 60 Hz frame (16.7 ms); the counter "of60Hz" gives the
// share.
#include "plugins/runtime/TemplateProfile.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/sprites/CodePage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <chrono>

using namespace pixmoor::saver;
using namespace pixmoor::saver::sprites;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

QImage background() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The masks keep each channel within 0 to 255, so the pattern starts again every 256
        // pixels.
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    return image;
}

// Turns the summed time into the average share of one 60 Hz frame: 0.5 s over 100 iterations is 5
// ms each, which gives 0.3. Call it after the loop, when the iteration count is final.
void reportShare(benchmark::State& state, double seconds) {
    state.counters["of60Hz"] =
        benchmark::Counter(seconds / kFrameSeconds / double(state.iterations()));
}

// The page is set up once outside the loop, so each iteration composes the next frame from the
// state the previous one left.
void BM_ComposeFrame(benchmark::State& state, const SpriteTemplate* kind) {
    CodePage page(*kind);
    page.subSetBackground(background());
    page.setSpriteCount(kind->maxCount);
    page.subCreateSprites();
    double seconds = 0;
    for (auto _ : state) {
        // This separate sum feeds the counter; a steady clock is used because changes to the
        // system time do not affect it.
        const auto start = std::chrono::steady_clock::now();
        page.subComposeFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds);
}

void BM_FrameWithRepaint(benchmark::State& state, const SpriteTemplate* kind) {
    TemplateProfile profile;
    frmMain window(profile);
    window.setGeometry(0, 0, 1920, 1080);
    window.setBackgroundPicture(background());
    window.show();
    // Handles the events pending from showing the window here, so that they do not count towards
    // the first measured frame.
    QCoreApplication::processEvents();
    // Declared after the window it is given below, so it is destroyed before that window.
    CodePage page(*kind);
    page.subInitSprites(window, -1);
    page.setSpriteCount(kind->maxCount);
    page.subCreateSprites();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page.subDrawFrame();
        // Inside the measured span, so that repaints queued by the frame count towards its time.
        QCoreApplication::processEvents();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportShare(state, seconds);
}

}  // namespace

// The number in the case name is only a label; the sprite count comes from the template's
// maxCount.
BENCHMARK_CAPTURE(BM_ComposeFrame, Orbleap30Balls, &kOrbleap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComposeFrame, Sleighjump20Figures, &kSleighjump)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameWithRepaint, Orbleap30Balls, &kOrbleap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameWithRepaint, Sleighjump20Figures, &kSleighjump)
    ->Unit(benchmark::kMillisecond);
