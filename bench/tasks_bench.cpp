// The task executor over a typical task basket on a 12-megapixel photo, and the rows whose
// cost is the executor's own: an effect row (the image to the effect pictures and back), a
// shadow (hundreds of small merges), a mask (stretching the mask picture). The rows run on a
// real image box, as the main window's.

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/frmFrameDummy.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "batch/ImageBoxAdapter.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <cmath>
#include <memory>

namespace {

using namespace pixmoor;

const QImage& twelveMegapixels() {
    static const QImage picture = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb((x / 16 + y / 9) & 255, (y / 12) & 255,
                              int(127 + 120 * std::sin(x * 0.01 + y * 0.013)));
        }
        QPainter painter(&image);
        painter.setBrush(QColor(230, 200, 60));
        painter.drawEllipse(1200, 800, 1600, 1400);
        return image;
    }();
    return picture;
}

// The main window's task list and work pictures, and the frame form.
struct Basket {
    Basket() {
        tasks.columnHeaders().Add(0, {}, "functionID");
        for (int k = 1; k <= 17; ++k)
            tasks.columnHeaders().Add(0, {}, QString("p%1").arg(k));
        MainWindowBaskets& w = frmMainBaskets();
        w.pTemp = &pTemp;
        w.pDest = &pDest;
        w.lvEditBatch = &tasks;
    }
    ~Basket() {
        MainWindowBaskets& w = frmMainBaskets();
        w.pTemp = w.pDest = nullptr;
        w.lvEditBatch = nullptr;
    }
    void add(const QString& id, const QStringList& p = {}) {
        const ui::ListItemPtr row = tasks.listItems().Add(0, {}, id);
        for (int k = 0; k < p.size(); ++k)
            row->setSubItems(k + 1, p[k]);
    }
    void run(benchmark::State& state) {
        ImageBoxAdapter box;
        const gdi::PicturePtr photo = gdi::Picture::fromImage(twelveMegapixels());
        for (auto _ : state) {
            state.PauseTiming();
            box.setBMPHandle(photo->handle());
            state.ResumeTiming();
            modProcessAllTasks::subProcessPages(nullptr, tasks, box, nullptr, -1);
            benchmark::DoNotOptimize(box.ImageWidth());
        }
        state.SetItemsProcessed(state.iterations());
    }

    ui::ListView tasks;
    ui::PictureBox pTemp, pDest;
    frmFrameDummy frames{std::make_unique<ImageBoxAdapter>()};
};

// Fit for the web, brighten, warm up the colours, frame, sign.
void BM_TypicalBasket(benchmark::State& state) {
    Basket basket;
    basket.add("2", {"True", "1600", "1600"});
    basket.add("12", {"3"});
    basket.add("8", {"55", "True", "True", "True"});
    basket.add("7", {"30", "0"});
    basket.add("60", {"0", "0", "1", "1"});
    basket.add("64", {"True", "", "True", "0", "2", "DejaVu Sans", "14", "True", "False",
                      "False", "16777215", "0", "0", "8", "(c) Pixmoor"});
    basket.run(state);
}
BENCHMARK(BM_TypicalBasket)->Unit(benchmark::kMillisecond);

void BM_EffectRow(benchmark::State& state) {
    Basket basket;
    basket.add("11", {"50", "0"});
    basket.run(state);
}
BENCHMARK(BM_EffectRow)->Unit(benchmark::kMillisecond);

void BM_ShadowRow(benchmark::State& state) {
    Basket basket;
    basket.add("62", {"0"});
    basket.run(state);
}
BENCHMARK(BM_ShadowRow)->Unit(benchmark::kMillisecond);

void BM_MaskRow(benchmark::State& state) {
    Basket basket;
    basket.add("61", {"True", "0", "0"});
    basket.run(state);
}
BENCHMARK(BM_MaskRow)->Unit(benchmark::kMillisecond);

}  // namespace
