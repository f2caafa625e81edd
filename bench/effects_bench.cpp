// Every effect on a 12-megapixel picture, next to a plain 3 x 3 convolution of the same
// picture. The counter "x3x3" is each effect's time as a multiple of the convolution's.
// The slowest effects also run beside ImageMagick's nearest operation on the same picture on one
// thread (oil paint: -paint, spin blur: -rotational-blur, zoom blur: -radial-blur): "im_ms" is
// that operation's time without reading and writing the picture, "im_ratio" ours / ImageMagick's
// (0 when ImageMagick's convert is not installed).

#include "bench/effects_samples.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using pixmoor::effects::samples::kSamples;

const QImage& twelveMegapixels() {
    static const QImage picture = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        std::uint32_t grain = 1;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                grain = grain * 1103515245u + 12345u;
                const int n = int((grain >> 16) & 31u);
                row[x] = qRgb((x / 16 + n) & 255, (y / 12 + n) & 255,
                              int(127 + 120 * std::sin(x * 0.01 + y * 0.013)));
            }
        }
        return image;
    }();
    return picture;
}

// A plain 3 x 3 convolution (a sharpening kernel), borders extended: the yardstick.
void convolve3x3(QImage& dst, const QImage& src) {
    static constexpr int kKernel[3][3] = {{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}};
    const int w = src.width();
    const int h = src.height();
    if (dst.size() != src.size() || dst.format() != QImage::Format_RGB32)
        dst = QImage(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb* rows[3];
        for (int k = 0; k < 3; ++k)
            rows[k] = reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(y + k - 1, 0, h - 1)));
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int ky = 0; ky < 3; ++ky) {
                for (int kx = 0; kx < 3; ++kx) {
                    const QRgb c = rows[ky][std::clamp(x + kx - 1, 0, w - 1)];
                    r += kKernel[ky][kx] * qRed(c);
                    g += kKernel[ky][kx] * qGreen(c);
                    b += kKernel[ky][kx] * qBlue(c);
                }
            }
            out[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
}

double secondsOf(const auto& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The convolution's time, the best of three runs.
double convolutionSeconds() {
    static const double seconds = [] {
        QImage out;
        double best = 1e9;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, secondsOf([&] { convolve3x3(out, twelveMegapixels()); }));
        return best;
    }();
    return seconds;
}

void BM_Convolution3x3(benchmark::State& state) {
    QImage out;
    convolve3x3(out, twelveMegapixels());  // makes the picture and the destination first
    for (auto _ : state) {
        convolve3x3(out, twelveMegapixels());
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["x3x3"] = 1.0;
}
BENCHMARK(BM_Convolution3x3)->Unit(benchmark::kMillisecond);

// ImageMagick's operation for an effect, or none.
QStringList peerOperation(const char* effect) {
    if (std::strcmp(effect, "OilPaint") == 0)
        return {QStringLiteral("-paint"), QStringLiteral("2")};
    if (std::strcmp(effect, "RadialBlur") == 0)
        return {QStringLiteral("-rotational-blur"), QStringLiteral("10")};
    if (std::strcmp(effect, "ZoomBlur") == 0)
        return {QStringLiteral("-radial-blur"), QStringLiteral("10")};
    return {};
}

// Seconds of one convert run on the picture with `operation`, the best of two; 0 on failure.
double convertSeconds(const QString& picture, const QStringList& operation) {
    double best = 0;
    for (int i = 0; i < 2; ++i) {
        QProcess convert;
        QElapsedTimer timer;
        timer.start();
        convert.start(QStringLiteral("convert"),
                      QStringList{QStringLiteral("-limit"), QStringLiteral("thread"),
                                  QStringLiteral("1"), picture}
                          << operation << QStringLiteral("null:"));
        if (!convert.waitForFinished(-1) || convert.exitCode() != 0)
            return 0;
        const double seconds = timer.nsecsElapsed() / 1e9;
        best = i == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// ImageMagick's time for the operation alone: the run minus a run that only reads the picture.
double peerSeconds(const QStringList& operation) {
    static QTemporaryDir dir;
    static const QString picture = [] {
        const QString path = dir.filePath(QStringLiteral("picture.ppm"));
        twelveMegapixels().save(path, "PPM");
        return path;
    }();
    const double run = convertSeconds(picture, operation);
    const double read = convertSeconds(picture, {});
    return run > 0 && read > 0 ? std::max(run - read, 1e-3) : 0;
}

const bool kRegistered = [] {
    for (const auto& sample : kSamples) {
        benchmark::RegisterBenchmark(sample.name, [&sample](benchmark::State& state) {
            const QImage& source = twelveMegapixels();
            const double yardstick = convolutionSeconds();
            QImage out;
            sample.call(out, source, sample.amount, 1);  // the destination exists from now on
            double total = 0;
            for (auto _ : state) {
                total += secondsOf([&] { sample.call(out, source, sample.amount, 1); });
                benchmark::DoNotOptimize(out.constBits());
            }
            state.counters["x3x3"] = total / double(state.iterations()) / yardstick;
            if (const QStringList operation = peerOperation(sample.name); !operation.isEmpty()) {
                const double peer = peerSeconds(operation);
                state.counters["im_ms"] = peer * 1e3;
                state.counters["im_ratio"] = peer > 0 ? total / double(state.iterations()) / peer : 0;
            }
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
