// The VB runtime rules on the paths that run per value or per record: the conversions that
// load every setting, and reading and writing the quoted-field basket files.
#include "platform/vb/Conversions.h"
#include "platform/vb/InputFile.h"
#include "platform/vb/OutputFile.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace vb = pixmoor::vb;

static void BM_ConvertSettingTexts(benchmark::State& state) {
    const QString texts[] = {"7.5", " 255 ", "-2147483640", "0,75", "True", "1E+20"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(vb::CInt(texts[0]));
        benchmark::DoNotOptimize(vb::CByte(texts[1]));
        benchmark::DoNotOptimize(vb::CLng(texts[2]));
        benchmark::DoNotOptimize(vb::CSng(texts[3]));
        benchmark::DoNotOptimize(vb::CBool(texts[4]));
        benchmark::DoNotOptimize(vb::CDbl(texts[5]));
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_ConvertSettingTexts);

// A task basket of 19 fields a record, written and read back by field reading.
static void BM_TaskBasketRoundTrip(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("basket.tb2");
    QStringList record{"17", "text"};
    for (int p = 1; p <= 17; ++p)
        record << QString("parameter %1, with \"quotes\"").arg(p);
    const int records = static_cast<int>(state.range(0));
    for (auto _ : state) {
        {
            vb::OutputFile out(path);
            for (int r = 0; r < records; ++r)
                out.writeFields(record);
            out.close();
        }
        vb::InputFile in(path);
        qsizetype total = 0;
        while (!in.eof())
            total += in.inputField().size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_TaskBasketRoundTrip)->Arg(1000);

BENCHMARK_MAIN();
