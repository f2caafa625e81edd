// Video frame extraction on a clip made here (ten seconds of 1080p at 25 frames per second,
// MPEG-4 in AVI): the dialog's run saves every 10th frame as JPEG; timed against ffmpeg
// selecting the same frames into JPEG files in the same run. Counters: ours and ffmpeg in
// seconds per clip, ratio = ours / ffmpeg.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/settings/SettingsRecords.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tools/frmVideoExtractFrames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pixmoor;

constexpr int kFrames = 250;
constexpr int kStep = 10;

struct Clip {
    QTemporaryDir dir;
    QString video, ours, peer;
    Clip() {
        video = dir.filePath("clip.avi");
        ours = dir.filePath("ours");
        peer = dir.filePath("peer");
        QDir().mkpath(ours);
        QDir().mkpath(peer);
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=1920x1080:rate=25", "-frames:v", QString::number(kFrames),
                           "-c:v", "mpeg4", "-q:v", "3", "-g", "50", video});
    }
};

Clip& clip() {
    static Clip c;
    return c;
}

// ffmpeg decoding the clip and writing every 10th frame as JPEG; 0 when it fails.
double ffmpegSeconds() {
    QElapsedTimer timer;
    timer.start();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-i", clip().video, "-vf",
                  QStringLiteral("select=not(mod(n\\,%1))").arg(kStep), "-vsync", "vfr", "-q:v",
                  "5", clip().peer + "/frame%03d.jpg"});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
        return 0;
    return timer.nsecsElapsed() / 1e9;
}

void BM_VideoFramesVersusFfmpeg(benchmark::State& state) {
    test::EngineBatchBox ibTemp;
    frmMainBaskets().ibTemp = &ibTemp;
    vb::ScopedMsgBoxHandler answer([](const vb::MsgBoxRequest&) { return int(vb::vbOK); });
    batchServices().subShowOpen = [](const FileDialogRequest&) {
        return FileDialogResult{clip().video, 1};
    };
    gExtractVideoFrames = {1, 70, clip().ours, "[Starting 1]", 1};
    frmVideoExtractFrames form;
    form.cmdBrowseVideoFile_Click();
    form.txtFrameStep->setText(QString::number(kStep));
    double ours = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        form.cmdExtract_Click();
        const double o = timer.nsecsElapsed() / 1e9;
        ours += o;
        peer += ffmpegSeconds();
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["ffmpeg_s"] = peer / n;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
    state.SetItemsProcessed(state.iterations() * (kFrames / kStep));
    frmMainBaskets().ibTemp = nullptr;
    batchServices().subShowOpen = nullptr;
}
BENCHMARK(BM_VideoFramesVersusFfmpeg)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
