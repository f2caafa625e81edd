// The lossless turn of a 24-megapixel JPEG file, run side by side with jpegtran turning the
// same file:
// - the graphic engine turning the file in place (read, turn, write beside it, flush, rename)
//   and `jpegtran -rotate 90 -copy all` (a process per turn) in the same iterations (counters:
//   ours_ms and jpegtran_ms per turn, ratio = ours / jpegtran);
// - each of the two alone;
// - the JPEG toolbar's whole action on the previewed file (turn, preview reloaded and fitted,
//   image as loaded kept, information list, basket thumbnail).
#include "batch/loading/modGraphicEngine.h"
#include "mainwindow/frmMain.h"
#include "platform/graphicengine/JpegCodec.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "tests/platform/graphicengine/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pixmoor;

namespace {

// A 6000 x 4000 photo-like JPEG at quality 90 (blocks of 16 x 16 fit its sides).
const QByteArray& photo24mp() {
    static const QByteArray jpeg =
        graphicengine::JpegCodec::encode(test::graphicengine::patternImage(6000, 4000), 90);
    return jpeg;
}

// A fresh copy of the photo in the benchmark's own folder.
QString writePhoto(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(photo24mp());
    return path;
}

// Runs jpegtran turning `source` by 90 degrees into `target`, keeping every marker.
bool runJpegtran(const QString& source, const QString& target) {
    return QProcess::execute(QStringLiteral("jpegtran"),
                             {"-rotate", "90", "-copy", "all", "-outfile", target, source}) == 0;
}

void BM_TurnBesideJpegtran(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writePhoto(dir, QStringLiteral("turn.jpg"));
    const QString source = writePhoto(dir, QStringLiteral("source.jpg"));
    const QString out = dir.filePath(QStringLiteral("turned.jpg"));
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    double ours = 0, theirs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(engine.TransformJPEG(path, path, 1));
        ours += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        if (!runJpegtran(source, out)) {
            state.SkipWithError("jpegtran did not run");
            return;
        }
        theirs += double(clock.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["jpegtran_ms"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_TurnBesideJpegtran)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineTurn(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writePhoto(dir, QStringLiteral("turn.jpg"));
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.TransformJPEG(path, path, 1));
    state.SetBytesProcessed(state.iterations() * photo24mp().size());
}
BENCHMARK(BM_EngineTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Jpegtran(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writePhoto(dir, QStringLiteral("source.jpg"));
    const QString out = dir.filePath(QStringLiteral("turned.jpg"));
    for (auto _ : state) {
        if (!runJpegtran(path, out)) {
            state.SkipWithError("jpegtran did not run");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * photo24mp().size());
}
BENCHMARK(BM_Jpegtran)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToolbarTurn(benchmark::State& state) {
    // The window keeps its settings and instance lock in the benchmark's own folders.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toUtf8());
    const QString path = writePhoto(dir, QStringLiteral("shown.jpg"));
    {
        frmMain window;
        if (!window.Form_Load()) {
            state.SkipWithError("the main window did not load");
            return;
        }
        window.ilPages->listImages().Add(0, path, QImage(55, 40, QImage::Format_RGB32));
        const ui::ListItemPtr row = window.lvPages->listItems().Add(0, path, QStringLiteral("shown"), {}, path);
        row->setTag(path);
        window.subPreviewItem(row);
        for (auto _ : state)
            window.cmdJPEGTransform_Click(1);
        window.close();
    }
    state.SetBytesProcessed(state.iterations() * photo24mp().size());
}
BENCHMARK(BM_ToolbarTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
