// The batch output of image documents, run as the main window runs it.
//
//   batch_bench BASKET.ibf [TASKS.tb2]
//       Loads every setting from the settings hive ($XDG_CONFIG_HOME), fills the image basket
//       from the ".ibf" file and the task basket from the ".tb2" file, and runs the batch
//       driver over it with the SaveSingle settings, offscreen, on a work box of the image
//       box's own engine. Prints the wall time of every item, the total and the peak memory.
//   batch_bench [benchmark options]
//       Google Benchmark cases of the writer and the driver on generated photos.
#include "batch/BatchServices.h"
#include "batch/baskets/clsFile.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/modCommonPixmoor.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "core/settings/modINI.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/batch/tasks/EngineImageBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace pixmoor;

namespace {

// The work box: files, formats and metadata on the image box's engine (the batch tests' work
// box), and every editing member on the same engine with the image box's own rules (the task
// tests' box), both on one bitmap, handed to the editing box for each member. It times each
// item: the driver clears the box as each item starts and once at the end of the run.
class WorkBox : public test::EngineBatchBox {
public:
    WorkBox() { editor_.setImage(QImage(1, 1, QImage::Format_RGB32)); }

    void Clear() override {
        marks.push_back(clock.nsecsElapsed());
        EngineBatchBox::Clear();
    }
    QElapsedTimer clock;
    std::vector<qint64> marks;

    bool IsBlank() override { return edit([&] { return editor_.IsBlank(); }); }
    void setControlWidth(std::int32_t width) override { editor_.setControlWidth(width); }
    void setControlHeight(std::int32_t height) override { editor_.setControlHeight(height); }
    void setAutoZoom(bool on) override { editor_.setAutoZoom(on); }
    std::int32_t ZoomedWidth() const override { return viewed([&] { return editor_.ZoomedWidth(); }); }
    std::int32_t ZoomedHeight() const override { return viewed([&] { return editor_.ZoomedHeight(); }); }
    void setBGColor(std::int32_t colour) override {
        EngineBatchBox::setBGColor(colour);
        editor_.setBGColor(colour);
    }
    void setResample(bool on) override {
        EngineBatchBox::setResample(on);
        editor_.setResample(on);
    }
    void Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        edit([&] { editor_.Crop(x1, y1, x2, y2); });
    }
    bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) override {
        return edit([&] { return editor_.ResizeFit(maxWidth, maxHeight); });
    }
    void ResizeImage(std::int32_t width, std::int32_t height) override {
        edit([&] { editor_.ResizeImage(width, height); });
    }
    void ScaleImage(float percent) override { edit([&] { editor_.ScaleImage(percent); }); }
    void Flip(std::int32_t mode) override { edit([&] { editor_.Flip(mode); }); }
    void Rotate(float angle) override { edit([&] { editor_.Rotate(angle); }); }
    void SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        edit([&] { editor_.SelectRectangle(x1, y1, x2, y2); });
    }
    void SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        edit([&] { editor_.SelectEllipse(x1, y1, x2, y2); });
    }
    void setUseSelection(bool on) override { edit([&] { editor_.setUseSelection(on); }); }
    void CropToSelection() override { edit([&] { editor_.CropToSelection(); }); }
    void Brightness(std::int32_t value, bool red, bool green, bool blue) override {
        edit([&] { editor_.Brightness(value, red, green, blue); });
    }
    void Contrast(std::int32_t value, bool red, bool green, bool blue) override {
        edit([&] { editor_.Contrast(value, red, green, blue); });
    }
    void BlurBy(std::int32_t value) override { edit([&] { editor_.BlurBy(value); }); }
    void SharpenBy(std::int32_t value) override { edit([&] { editor_.SharpenBy(value); }); }
    void Invert() override { edit([&] { editor_.Invert(); }); }
    bool MergeTransparent() const override { return editor_.MergeTransparent(); }
    void setMergeTransparent(bool on) override { editor_.setMergeTransparent(on); }
    void setMergeTransparentColor(std::int32_t colour) override { editor_.setMergeTransparentColor(colour); }
    void setMergeTransparency(double percent) override { editor_.setMergeTransparency(percent); }
    void setMergeStyle(std::int32_t style) override { editor_.setMergeStyle(style); }
    void setMergeLeft(std::int32_t left) override { editor_.setMergeLeft(left); }
    void setMergeTop(std::int32_t top) override { editor_.setMergeTop(top); }
    void MergeFile(const QString& fileName) override { edit([&] { editor_.MergeFile(fileName); }); }
    void MergeHandle(gdi::Handle handle) override { edit([&] { editor_.MergeHandle(handle); }); }
    void setAntialias(bool on) override { editor_.setAntialias(on); }
    void setTextTransparent(bool on) override { editor_.setTextTransparent(on); }
    void setTextAngle(float degrees) override { editor_.setTextAngle(degrees); }
    std::int32_t TextJustify() const override { return editor_.TextJustify(); }
    void setTextJustify(std::int32_t justify) override { editor_.setTextJustify(justify); }
    QFont TextFont() const override { return editor_.TextFont(); }
    void setTextFont(const QFont& font) override { editor_.setTextFont(font); }
    void setPenColor(std::int32_t colour) override { editor_.setPenColor(colour); }
    void setBrushColor(std::int32_t colour) override { editor_.setBrushColor(colour); }
    std::int32_t TextWidth(const QString& text) override { return edit([&] { return editor_.TextWidth(text); }); }
    std::int32_t TextHeight(const QString& text) override { return edit([&] { return editor_.TextHeight(text); }); }
    void DrawText(std::int32_t x, std::int32_t y, const QString& text) override {
        edit([&] { editor_.DrawText(x, y, text); });
    }

private:
    // Runs an editing member on this box's bitmap; the bitmap comes back however it ends.
    template <typename F>
    auto edit(F&& member) -> decltype(member()) {
        std::swap(bitmap, *editor_.bitmap());
        struct Back {
            WorkBox& box;
            ~Back() { std::swap(box.bitmap, *box.editor_.bitmap()); }
        } back{*this};
        return member();
    }
    template <typename F>
    auto viewed(F&& member) const -> decltype(member()) {
        return const_cast<WorkBox*>(this)->edit(std::forward<F>(member));
    }

    test::EngineImageBox editor_;
};

void bindProgramServices() {
    installBatchServices(batchServices());
    vb::setMsgBoxHandler([](const vb::MsgBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.prompt));
        return int(vb::vbOK);
    });
    modGlobalErrorHandling::setReportPresenter([] {
        std::fprintf(stderr, "error in %s: %s\n", qPrintable(modGlobalErrorHandling::gstrErrorRoutine),
                     qPrintable(modGlobalErrorHandling::gstrErrorText));
    });
}

// The rows of an ".ibf" file: one per path, named after the file.
bool fillBasket(const QString& fileName, ui::ListView& pages) {
    clsFile file;
    if (!file.OpenForRead(fileName))
        return false;
    while (!file.fEof()) {
        const QString path = modSaveOpenImageList::fncReadLineRecord(file);
        pages.listItems().Add(0, {}, QFileInfo(path).completeBaseName())->setTag(path);
    }
    file.closefile();
    return true;
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int runBasket(const QString& basket, const QString& taskBasket) {
    modFSO::subSetupFS();
    modINI::subLoadAllSettings();
    ui::ListView pages;
    ui::ListView tasks;
    ui::ListView display1;
    ui::ListView display2;
    // The task list holds the task id and its 17 parameters, as the main window's does.
    tasks.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
    for (int k = 1; k <= 17; ++k)
        tasks.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
    if (!fillBasket(basket, pages)) {
        std::fprintf(stderr, "cannot read the image basket %s\n", qPrintable(basket));
        return 2;
    }
    if (!taskBasket.isEmpty() &&
        !modSaveOpenImageList::fncOpenTaskBasket(taskBasket, display1, display2, tasks, -1)) {
        std::fprintf(stderr, "cannot read the task basket %s\n", qPrintable(taskBasket));
        return 2;
    }
    WorkBox box;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    box.clock.start();
    const bool ok = modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture);
    const qint64 total = box.clock.nsecsElapsed();
    const int rows = pages.listItems().Count();
    for (std::size_t i = 0; i + 1 < box.marks.size() && int(i) < rows; ++i)
        std::printf("item %zu\t%.1f ms\t%s\n", i + 1, double(box.marks[i + 1] - box.marks[i]) / 1e6,
                    qPrintable(pages.listItems().Item(int(i) + 1)->Tag()));
    std::printf("total\t%.1f ms\t%d items\tpeak %ld MB\t%s\n", double(total) / 1e6, rows,
                peakMegabytes(), ok ? "completed" : "ended early");
    return ok ? 0 : 1;
}

// Generated photos for the benchmark cases, written once.
struct Photos {
    QTemporaryDir dir;
    QStringList paths;
    Photos() {
        for (int i = 0; i < 4; ++i) {
            const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            test::makePhoto(3000, 2000, i).save(path, "JPG", 90);
            paths << path;
        }
    }
};

const Photos& photos() {
    static const Photos instance;
    return instance;
}

void BM_WriteFormat(benchmark::State& state) {
    const std::int16_t format = std::int16_t(state.range(0));
    gSaveSingle.tSetting.JPG.iJPGQuality = 85;
    QTemporaryDir out;
    test::EngineBatchBox box;
    const QString target = out.filePath("out." + modSaveToAllFormat::fncFormatExtension(format));
    for (auto _ : state) {
        state.PauseTiming();
        box.setImage(test::makePhoto(3000, 2000));
        state.ResumeTiming();
        benchmark::DoNotOptimize(modSaveToAllFormat::fncSaveToManyFormats(box, target));
    }
    state.SetLabel(modSaveToAllFormat::fncFormatExtension(format).toStdString());
}
BENCHMARK(BM_WriteFormat)->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

// The driver over four 6-megapixel JPEGs written as PNG, no tasks.
void BM_DriverJpegToPng(benchmark::State& state) {
    QTemporaryDir out;
    gSaveSingle = {};
    gSaveSingle.iFileFormat = 6;
    gSaveSingle.OptionDestinationFolder = 1;
    gSaveSingle.DestinationFolderPath = out.path();
    gSaveSingle.Overwrite = 1;
    ui::ListView pages;
    for (const QString& path : photos().paths)
        pages.listItems().Add(0, {}, QFileInfo(path).completeBaseName())->setTag(path);
    ui::ListView tasks;
    ui::ProgressBar progress;
    ui::PictureBox picture;
    test::EngineBatchBox box;
    for (auto _ : state)
        benchmark::DoNotOptimize(modCommonPixmoor::fncSaveSinglePage(pages, tasks, box, progress, picture));
    state.SetItemsProcessed(state.iterations() * pages.listItems().Count());
}
BENCHMARK(BM_DriverJpegToPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bindProgramServices();
    if (argc >= 2 && !QString::fromLocal8Bit(argv[1]).startsWith(QLatin1String("--")))
        return runBasket(QString::fromLocal8Bit(argv[1]), argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
