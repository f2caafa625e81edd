// The lossless turn of a 24-megapixel JPEG file, run side by side with jpegtran turning the
// same file: the graphic engine turning the file in place (read, turn, write beside it, flush,
// rename), jpegtran -rotate 90 -copy all (a process per turn), and the JPEG toolbar's whole
// action on the previewed file (turn, preview reloaded and fitted, image as loaded kept,
// information list, basket thumbnail).
#include "batch/loading/modGraphicEngine.h"
#include "mainwindow/frmMain.h"
#include "platform/graphicengine/JpegCodec.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "tests/platform/graphicengine/Fixtures.h"

#include <QDir>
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
    const QStringList arguments{"-rotate", "90", "-copy", "all", "-outfile", out, path};
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("jpegtran"), arguments) != 0) {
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
