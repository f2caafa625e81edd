// Filling the list views the way a folder listing and the image basket do: rows with
// sub-items added one by one, into an unsorted and into a sorted list, then sorted by a column;
// and the basket's edits: deleting selected rows with their thumbnails, moving dropped rows.
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modListViewDrapDrop.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QListWidget>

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

// A folder listing in the report view with thumbnails: a row and its thumbnail added one after
// the other, columns fitting their contents, the events run after every row as the listing's
// yields run them.
static void BM_ListViewAddRowsWithThumbnails(benchmark::State& state) {
    QImage thumb(48, 48, QImage::Format_RGB32);
    thumb.fill(Qt::gray);
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ui::ListView lv;
        ui::ImageList thumbnails;
        lv.setView(ui::lvwReport);
        addColumns(lv);
        lv.setSmallIcons(&thumbnails);
        for (int column = 1; column <= 4; ++column)
            lv.setColumnAutoFit(column, true, 400);
        for (int i = 0; i < rows; ++i) {
            const QString name = QString("IMG_%1.jpg").arg(i, 5, 10, QChar('0'));
            const ui::ListItemPtr item = lv.listItems().Add(0, name, name);
            thumbnails.listImages().Add(0, name, thumb);
            item->setSmallIcon(name);
            item->setSubItems(1, "4000 X 3000");
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(lv.listItems().Count());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListViewAddRowsWithThumbnails)->Arg(1000)->Unit(benchmark::kMillisecond);

// A basket of `rows` rows with a thumbnail each, every other row selected.
static void fillBasket(ui::ListView& lv, ui::ImageList& thumbnails, int rows) {
    lv.setView(ui::lvwReport);
    lv.setMultiSelect(true);
    addColumns(lv);
    QImage thumb(48, 48, QImage::Format_RGB32);
    thumb.fill(Qt::gray);
    fill(lv, rows);
    for (const ui::ListItemPtr& row : lv.listItems().items()) {
        thumbnails.listImages().Add(0, row->Key(), thumb);
        row->setSmallIcon(row->Key());
        row->setSelected(row->Index() % 2 == 0);
    }
    lv.setSmallIcons(&thumbnails);
}

static void BM_BasketDeleteSelectedRows(benchmark::State& state) {
    QListWidget scratch;
    for (auto _ : state) {
        state.PauseTiming();
        ui::ListView lv;
        ui::ImageList thumbnails;
        fillBasket(lv, thumbnails, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        modListViewDrapDrop::subDeleteSelectedItems(&lv, &scratch, &thumbnails);
        benchmark::DoNotOptimize(lv.listItems().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BasketDeleteSelectedRows)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

static void BM_BasketMoveDroppedRows(benchmark::State& state) {
    ui::ListView lv;
    ui::ImageList thumbnails;
    fillBasket(lv, thumbnails, static_cast<int>(state.range(0)));
    lv.resize(600, 400);
    lv.show();
    QApplication::processEvents();
    lv.setSelectedItem(lv.listItems().Item(state.range(0) / 2));
    for (auto _ : state) {
        // The first row on screen is the drop target: the selected half moves to the top.
        modListViewDrapDrop::subDragItemsWithinControl(&lv, 30, 30, 3);
        benchmark::DoNotOptimize(lv.listItems().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
BENCHMARK(BM_BasketMoveDroppedRows)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
