// The RAW converter on camera files made here (three 24-megapixel DNGs written with libtiff):
// the dialog's run develops each with its default values, copies its EXIF and writes an
// uncompressed TIFF; timed against LibRaw's own sample converter (dcraw_emu -T) on the same
// files in the same run. Counters: ours and dcraw_emu in seconds per set, ratio = ours /
// dcraw_emu.
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/cGDIP.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/platform/graphicengine/Fixtures.h"
#include "tools/frmRawConverter.h"
#include "tools/modCImageX.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pixmoor;

struct DngSet {
    QTemporaryDir dir;
    QString source, output;
    QStringList files;
    DngSet() {
        source = dir.filePath("raw");
        output = dir.filePath("out");
        QDir().mkpath(source);
        QDir().mkpath(output);
        for (int i = 0; i < 3; ++i) {
            files << source + QStringLiteral("/shot%1.dng").arg(i);
            test::graphicengine::writeDng(
                files.last(), test::graphicengine::patternImage(1600, 1067), 6000, 4000);
        }
    }
};

DngSet& dngs() {
    static DngSet set;
    return set;
}

// dcraw_emu over the set, one process per file as it takes them; 0 when it is not installed.
double dcrawSeconds() {
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : dngs().files) {
        QProcess dcraw;
        dcraw.start(QStringLiteral("dcraw_emu"), {QStringLiteral("-T"), file});
        if (!dcraw.waitForFinished(-1) || dcraw.exitCode() != 0)
            return 0;
    }
    return timer.nsecsElapsed() / 1e9;
}

void BM_RawConverterVersusDcrawEmu(benchmark::State& state) {
    cGDIP gdip;
    test::EngineBatchBox ibTemp;
    ui::PictureBox picTiff;
    frmMainBaskets().ibTemp = &ibTemp;
    frmMainBaskets().PicTiff = &picTiff;
    vb::ScopedMsgBoxHandler answer([](const vb::MsgBoxRequest&) { return int(vb::vbOK); });
    modMetadata::subInitMetadataTables();
    modCImageX::subInitRawExifTables();
    gRaw = {};
    gRaw.RawFolder = dngs().source;
    gRaw.ConvertedFolder = dngs().output;
    gRaw.OuputMode = 0;
    gRaw.Overwrite = 1;
    gRaw.JPG.iJPGQuality = 80;
    gRaw.OpenRaw = {0, 1, 1, 1, -1, 0, -1, 0, 0, 0, 0};
    frmRawConverter form;
    double ours = 0, dcraw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        form.cmdConvert_Click();
        const double o = timer.nsecsElapsed() / 1e9;
        ours += o;
        dcraw += dcrawSeconds();
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["dcraw_emu_s"] = dcraw / n;
    state.counters["ratio"] = dcraw > 0 ? ours / dcraw : 0;
    state.SetItemsProcessed(state.iterations() * dngs().files.size());
    frmMainBaskets().ibTemp = nullptr;
    frmMainBaskets().PicTiff = nullptr;
}
BENCHMARK(BM_RawConverterVersusDcrawEmu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
