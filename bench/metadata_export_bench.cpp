// The batch metadata export over 1,000 tagged photos (hard links to tagged copies of the
// photographs among the wallpapers of mate-backgrounds), side by side with decoding the same
// photos and with one exiftool run writing a file per photo over the same folder. Compare
// items_per_second.
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/frmExportMetadata.h"
#include "metadata/modMetadata.h"
#include "platform/ui/ListView.h"

#include <benchmark/benchmark.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

constexpr int kCopies = 1000;
const char* const kPhotoFolder = "/usr/share/backgrounds/mate/nature";

struct PhotoSet {
    QTemporaryDir dir;
    QString photos;         // the folder of the 1,000 names
    QString out;            // where the side files go
    QStringList originals;  // one tagged copy of each photo
    QStringList files;      // kCopies names, hard links to the originals
};

int Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

const PhotoSet& Photos() {
    static PhotoSet* set = [] {
        auto* s = new PhotoSet;
        s->photos = s->dir.filePath(QStringLiteral("photos"));
        s->out = s->dir.filePath(QStringLiteral("out"));
        QDir().mkpath(s->photos);
        QDir().mkpath(s->out);
        const QDir source(kPhotoFolder);
        QStringList copies;
        for (const QString& name : source.entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
            const QString copy = s->dir.filePath(name);
            if (QFile::copy(source.filePath(name), copy))
                copies << copy;
        }
        if (copies.isEmpty() ||
            Run(QStringLiteral("exiftool"),
                QStringList{"-q", "-overwrite_original", "-Artist=Bench", "-Make=Kestrel",
                            "-DateTimeOriginal=2008:05:09 14:05:09", "-IPTC:Headline=Sea",
                            "-IPTC:Keywords=bench"} +
                    copies) != 0)
            return s;
        s->originals = copies;
        for (int i = 0; i < kCopies; ++i) {
            const QString& original = s->originals[i % s->originals.size()];
            const QString link =
                QDir(s->photos).filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QChar('0')));
            if (::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(link).constData()) == 0)
                s->files << link;
        }
        return s;
    }();
    return *set;
}

bool Ready(benchmark::State& state) {
    if (Photos().files.size() == kCopies)
        return true;
    state.SkipWithError("the photos of mate-backgrounds or exiftool are missing");
    return false;
}

// "Export All" over a basket of the 1,000 photos: both kinds, into one folder, overwriting.
void BM_ExportMetadata1000Photos(benchmark::State& state) {
    if (!Ready(state))
        return;
    using namespace pixmoor;
    modMetadata::subInitMetadataTables();
    ui::ListView pages;
    for (const QString& file : Photos().files)
        pages.listItems().Add(0, {}, QFileInfo(file).fileName())->setTag(file);
    ImageBoxAdapter box;
    frmMainBaskets().lvPages = &pages;
    frmMainBaskets().ibTemp = &box;
    gExportMetadata.bEXIF = 1;
    gExportMetadata.bIPTC = 1;
    gExportMetadata.bOverwrite = 1;
    gExportMetadata.bOutputFolder = 1;
    gExportMetadata.sFolder = Photos().out;
    {
        frmExportMetadata dialog;
        for (auto _ : state)
            dialog.cmdExportAll_Click();
    }
    frmMainBaskets().lvPages = nullptr;
    frmMainBaskets().ibTemp = nullptr;
    if (QDir(Photos().out).entryList(QDir::Files).size() != 2 * kCopies)
        state.SkipWithError("the export did not write two side files per photo");
    state.SetItemsProcessed(state.iterations() * kCopies);
}

// What decoding the photos would cost: each distinct photo decoded once per round.
void BM_DecodePhotos(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        for (const QString& file : Photos().originals) {
            QImage image(file);
            benchmark::DoNotOptimize(image.width());
        }
    }
    state.SetItemsProcessed(state.iterations() * Photos().originals.size());
}

// One exiftool run writing each photo's tags to a text file of its own, over the same folder.
void BM_ExiftoolFilePerPhoto(benchmark::State& state) {
    if (!Ready(state))
        return;
    const QString target = Photos().dir.filePath(QStringLiteral("exiftool"));
    QDir().mkpath(target);
    for (auto _ : state) {
        if (Run(QStringLiteral("exiftool"),
                {"-q", "-a", "-G1", "-args", "-w!", target + QStringLiteral("/%f.txt"),
                 Photos().photos}) != 0) {
            state.SkipWithError("exiftool failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}

}  // namespace

BENCHMARK(BM_ExportMetadata1000Photos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePhotos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExiftoolFilePerPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
