// Printing: a photo-sized image sent through PrintImage to the PDF output, fitted to A4, and
// the Print Preview's page picture drawn for the same image.
#include "imagebox/icPrinters/icPrinters.h"
#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImagePrintPreview/TfPrintPreview.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pixmoor::imagebox;

namespace {

// A box holding a gradient of `width` x `height` at 300 dpi, printed without the dialog.
void FillBox(TzmImage& box, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x * 255 / width, y * 255 / height, 128);
    }
    box.NewImage(width, height);
    box.Bitmap()->Assign(image);
    box.Bitmap()->SetXDPI(300);
    box.Bitmap()->SetYDPI(300);
    box.SetUsePrintDialog(false);
    box.SetPrintPaperSize(9);
    box.SetPrintFit(true);
}

void BM_PrintImageToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    Printer().SetPdfOutput(dir.filePath(QStringLiteral("bench.pdf")));
    TzmImage box;
    FillBox(box, int(state.range(0)), int(state.range(0)) * 2 / 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(box.PrintImage());
    Printer().SetPdfOutput(QString());
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0) * 2 / 3);
}
BENCHMARK(BM_PrintImageToPdf)->Arg(1500)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_PreviewPagePicture(benchmark::State& state) {
    QTemporaryDir dir;
    Printer().SetPdfOutput(dir.filePath(QStringLiteral("preview.pdf")));
    TzmImage box;
    FillBox(box, int(state.range(0)), int(state.range(0)) * 2 / 3);
    QString captions[TzmImage::PDS_CaptionCount];
    TfPrintPreview dialog(*box.Bitmap(), TzmPrintSize{100, 66}, captions);
    dialog.Open(box.PrintSettings());
    for (auto _ : state)
        dialog.DrawPreview();
    Printer().SetPdfOutput(QString());
}
BENCHMARK(BM_PreviewPagePicture)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
