// Filling the list views the way a folder listing and the image basket do: rows with
// sub-items added one by one, into an unsorted and into a sorted list, then sorted by a column.
#include "core/helpers/modFileSystem.h"
#include "platform/ui/ListView.h"

#include <benchmark/benchmark.h>
#include <QApplication>

using namespace pixmoor;

static void fill(ui::ListView& lv, int rows) {
    for (int i = 0; i < rows; ++i) {
        const QString name = QString("IMG_%1.jpg").arg((i * 7919) % rows, 5, 10, QChar('0'));
        const ui::ListItemPtr item = lv.listItems().Add(0, "/photos/" + name, name);
        item->setTag("/photos/" + name);
        item->setSubItems(1, "4000 X 3000");
        item->setSubItems(2, modFileSystem::fncFormatFileSize(1024LL * (i + 1000), 1));
        item->setSubItems(3, "JPEG");
    }
}

static void addColumns(ui::ListView& lv) {
    for (const char* title : {"File Name", "Resolution", "Size", "Type"})
        lv.columnHeaders().Add(0, "", title);
}

static void BM_ListViewAddRows(benchmark::State& state) {
    const bool sorted = state.range(1) != 0;
    for (auto _ : state) {
        ui::ListView lv;
        lv.setView(ui::lvwReport);
        addColumns(lv);
        lv.setSorted(sorted);
        fill(lv, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(lv.listItems().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListViewAddRows)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

static void BM_ListViewSortByColumn(benchmark::State& state) {
    ui::ListView lv;
    lv.setView(ui::lvwReport);
    addColumns(lv);
    fill(lv, static_cast<int>(state.range(0)));
    lv.setSorted(true);
    int order = 0;
    for (auto _ : state) {
        order = 1 - order;
        lv.setSortOrder(order);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListViewSortByColumn)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
