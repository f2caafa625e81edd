// The main window's hot paths on a real window (private settings and runtime folders):
// - the folder listing in the thumbnail view over 1,000 JPEG photos on all the cores allowed,
//   timed against vipsthumbnail making thumbnails of the same box size from the same files, as
//   many processes at once as there are cores, each on one thread over its share of the files,
//   in the same run (counters: ours and vips in seconds per listing, ratio = ours / vips, cores);
// - the preview of a 24-megapixel JPEG: loaded, kept as the original image, fitted and painted
//   (counter djpeg_ms: libjpeg-turbo's djpeg decoding the same file once, on a busy machine the
//   yardstick for the time; ratio = preview / djpeg);
// - the task preview of Sharpen and of Resize on a 24-megapixel picture in edit mode, the
//   restore of the confirmed snapshot included, against the batch's row of the same task on the
//   same picture plus one decode of the snapshot (counters: ours_ms, batch_ms, ratio).
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/jobs/WorkerPool.h"
#include "core/settings/SettingsRecords.h"
#include "mainwindow/frmMain.h"
#include "tasks/EditGlobals.h"
#include "tasks/TaskEditor.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using pixmoor::frmMain;

// A photo-like picture: smooth gradients with fine texture, so the JPEG data has the size of a
// real photo's.
QImage photo(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 13 + seed) * 2654435761u >> 27) & 15;
            row[x] = qRgb((x * 255 / width + texture) & 255, (y * 255 / height + seed * 9) & 255,
                          ((x + y) * 128 / (width + height) + texture * 3) & 255);
        }
    }
    return image;
}

// The user folders of the window, away from the user's own settings.
struct PrivateFolders {
    QTemporaryDir root;
    PrivateFolders() {
        for (const char* folder : {"config", "runtime", "Pictures"})
            QDir().mkpath(root.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(root.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", root.filePath("runtime").toUtf8());
    }
};

// A loaded main window, shown on the platform of the run; closed with the object.
struct Window {
    PrivateFolders folders;
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>();
    Window() {
        window->Form_Load();
        window->resize(1280, 1000);
        window->show();
    }
    ~Window() { window->close(); }
};

// 1,000 photos of 1.2 megapixels: 50 pictures, each under 20 names.
struct PhotoFolder {
    QTemporaryDir dir;
    QStringList files;
    PhotoFolder() {
        for (int i = 0; i < 50; ++i) {
            const QString first = dir.filePath(QStringLiteral("photo%1_00.jpg").arg(i, 2, 10, QLatin1Char('0')));
            photo(1280, 960, i).save(first, "JPEG", 88);
            files << first;
            for (int k = 1; k < 20; ++k) {
                files << dir.filePath(QStringLiteral("photo%1_%2.jpg")
                                          .arg(i, 2, 10, QLatin1Char('0'))
                                          .arg(k, 2, 10, QLatin1Char('0')));
                QFile::copy(first, files.last());
            }
        }
    }
};

// vipsthumbnail over the whole folder, `processes` processes at once on one thread each, every
// process over its share of the files; 0 when it is not there.
double vipsSeconds(const QStringList& files, const QString& outDir, int width, int height,
                   int processes) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < processes; ++p) {
        QStringList args{QStringLiteral("--size=%1x%2").arg(width).arg(height), QStringLiteral("-o"),
                         outDir + QStringLiteral("/%s_t.jpg")};
        for (qsizetype i = p; i < files.size(); i += processes)
            args << files[i];
        running.push_back(std::make_unique<QProcess>());
        running.back()->setProcessEnvironment(env);
        running.back()->start(QStringLiteral("vipsthumbnail"), args);
    }
    for (const auto& vips : running)
        if (!vips->waitForFinished(-1) || vips->exitCode() != 0)
            return 0;
    return timer.nsecsElapsed() / 1e9;
}

void BM_ThumbnailListingVersusVips(benchmark::State& state) {
    PhotoFolder folder;
    Window w;
    QTemporaryDir out;
    pixmoor::gFolder.view = 0;
    double ours = 0, vips = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.window->ftvBrowse_FolderChange(folder.dir.path());
        w.window->timerShowFiles_Timer();
        const double o = timer.nsecsElapsed() / 1e9;
        if (w.window->lvFolder->listItems().Count() != folder.files.size())
            state.SkipWithError("the listing did not list every photo");
        ours += o;
        vips += vipsSeconds(folder.files, out.path(), pixmoor::gFolder.ThumbnailWidth,
                            pixmoor::gFolder.ThumbnailHeight, pixmoor::WorkerPool::fncAllowedCores());
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["vips_s"] = vips / n;
    state.counters["ratio"] = vips > 0 ? ours / vips : 0;
    state.counters["cores"] = pixmoor::WorkerPool::fncAllowedCores();
    state.SetItemsProcessed(state.iterations() * folder.files.size());
}
BENCHMARK(BM_ThumbnailListingVersusVips)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One 24-megapixel photo into the preview and onto the screen.
void BM_Preview24MP(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    photo(6000, 4000, 3).save(path, "JPEG", 90);
    Window w;
    const pixmoor::ui::ListItemPtr item = std::make_shared<pixmoor::ui::ListItem>();
    item->setTag(path);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Nothing previewed: the road loads the file again.
        w.window->PicTiff->setTag(QString());
        w.window->subPreviewItem(item);
        w.window->ibMainWidget->repaint();
        total += timer.nsecsElapsed() / 1e6;
    }
    if (!w.window->ibMain->ImageLoaded())
        state.SkipWithError("the photo was not previewed");
    QElapsedTimer timer;
    timer.start();
    const bool decoded = QProcess::execute(QStringLiteral("djpeg"),
                                           {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path}) == 0;
    const double djpeg = decoded ? timer.nsecsElapsed() / 1e6 : 0;
    state.counters["djpeg_ms"] = djpeg;
    state.counters["ratio"] = djpeg > 0 ? total / double(state.iterations()) / djpeg : 0;
}
BENCHMARK(BM_Preview24MP)->Unit(benchmark::kMillisecond)->MinTime(3);

// Preview of one task on a 24-megapixel picture in edit mode, after a first preview, so every
// timed one starts by decoding the confirmed snapshot; the yardstick decodes the same snapshot
// into a work box and runs the batch's row with the parameters the preview wrote.
void BM_TaskPreview24MP(benchmark::State& state) {
    using namespace pixmoor;
    const auto id = std::int32_t(state.range(0));
    Window w;
    MainWindowBaskets& b = frmMainBaskets();
    QByteArray original;
    {
        QBuffer buffer(&original);
        buffer.open(QIODevice::WriteOnly);
        photo(6000, 4000, 5).save(&buffer, "JPEG", 90);
    }
    b.ibMain->ReadBinary(2, original);
    b.gvarOriginalImage = original;
    w.window->CmdPreviewEdit_Click();
    TaskEditor& editor = *w.window->taskEditor;
    gCurrentTask.functionID = id;
    editor.subLoadFilters();
    if (id == tfSharpen) {
        editor.sldSharpen->setValue(5);
    } else {
        editor.optResize[0]->setChecked(true);
        editor.chkResizeRatio->setChecked(false);
        editor.txtResizeWidth->setText(QStringLiteral("3000"));
        editor.txtResizeHeight->setText(QStringLiteral("2000"));
    }
    editor.blnSettingsChanged = true;
    editor.cmdApply_Click();
    double ours = 0, batch = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        editor.blnSettingsChanged = true;
        editor.cmdApply_Click();
        const double o = timer.nsecsElapsed() / 1e6;
        ours += o;
        state.SetIterationTime(o / 1e3);

        timer.restart();
        ImageBoxAdapter work;
        work.ReadBinary(2, b.gvarConfirmedImage);
        modProcessAllTasks::subApplyTask(id, work, gCurrentTask.p);
        batch += timer.nsecsElapsed() / 1e6;
    }
    if (!b.blnPreviewed)
        state.SkipWithError("the task was not previewed");
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["batch_ms"] = batch / n;
    state.counters["ratio"] = batch > 0 ? ours / batch : 0;
}
BENCHMARK(BM_TaskPreview24MP)
    ->Arg(pixmoor::tfSharpen)
    ->Arg(pixmoor::tfResize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
