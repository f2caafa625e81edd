// Scanner frames assembled into images: the per-line work done while a scan streams in.
#include "platform/scan/ScanImageBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace pixmoor::scan;

namespace {

// An A4 page at 300 dpi in `format` and `depth`, fed in blocks of 256 KiB.
void AssembleA4(benchmark::State& state, FrameParameters::Format format, int depth) {
    FrameParameters p;
    p.format = format;
    p.depth = depth;
    p.pixelsPerLine = 2480;
    p.lines = 3508;
    const int channels = format == FrameParameters::RGB ? 3 : 1;
    // Rounds up to whole bytes, so a line whose bits do not fill its last byte still has room for
    // them. At depth 1, 2480 pixels give (2480 + 7) / 8 = 310 bytes; three channels of 16 bits
    // give 14880.
    p.bytesPerLine = (p.pixelsPerLine * channels * depth + 7) / 8;
    const std::vector<std::uint8_t> data(std::size_t(p.bytesPerLine) * p.lines, 0x5A);
    // A block need not end on a line boundary: 262144 bytes hold 105 gray8 lines of 2480 bytes and
    // part of the next, so the builder also gets split lines.
    constexpr std::size_t kBlock = std::size_t(1) << 18;
    for (auto _ : state) {
        ScanImageBuilder builder;
        QString error;
        builder.beginFrame(p, &error);
        // The last block is cut to what remains; for gray8 that is 49088 bytes after 33 full
        // blocks.
        for (std::size_t at = 0; at < data.size(); at += kBlock)
            builder.append(data.data() + at, std::min(kBlock, data.size() - at), &error);
        builder.endFrame(&error);
        benchmark::DoNotOptimize(builder.image());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

}  // namespace

BENCHMARK_CAPTURE(AssembleA4, gray8, FrameParameters::Gray, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssembleA4, rgb8, FrameParameters::RGB, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssembleA4, rgb16, FrameParameters::RGB, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssembleA4, mono, FrameParameters::Gray, 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
