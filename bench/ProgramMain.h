#pragma once

#include "bench/ProgramServices.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "tests/batch/support/OutputServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace pixmoor::bench {

// Takes "--jobs N" off the front of the command line: N sets the workers of the job the
// command runs (SaveSingle iWorkers; 1 runs its items one after the other on the program's
// thread). 0 when the command line gives none.
inline int fncTakeJobs(int& argc, char** argv) {
    if (argc <= 2 || std::string_view(argv[1]) != "--jobs")
        return 0;
    const int jobs = std::atoi(argv[2]);
    for (int i = 3; i <= argc; ++i)
        argv[i - 2] = argv[i];
    argc -= 2;
    return jobs;
}

// fncTakeJobs for a command that runs with the settings as they stand: N becomes SaveSingle
// iWorkers.
inline void subTakeJobsSetting(int& argc, char** argv) {
    if (const int jobs = fncTakeJobs(argc, argv); jobs > 0)
        gSaveSingle.iWorkers = std::int16_t(jobs);
}

// The main function of the benchmark programs that also run as a command: a QApplication on
// Qt's offscreen platform (unless another is chosen) and the program's services; when the first
// argument does not start with "--" and there are at least `commandArgs` arguments, `command`
// runs with them and its result is the exit code; otherwise Google Benchmark runs.
inline int fncProgramMain(int argc, char** argv, int commandArgs,
                          const std::function<int(const QStringList& args)>& command) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bindProgramServices();
    if (argc > commandArgs && !QString::fromLocal8Bit(argv[1]).startsWith(QLatin1String("--"))) {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return command(args);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs `work` on the photos of a command, prints the wall time, the number of photos and
// `work`'s result followed by `what`, and returns the result.
inline int fncTimedPhotos(const QStringList& photos, const char* what, const std::function<int()>& work) {
    QElapsedTimer clock;
    clock.start();
    const int result = work();
    std::printf("total\t%.1f ms\t%lld photos\t%d %s\n", double(clock.nsecsElapsed()) / 1e6,
                static_cast<long long>(photos.size()), result, what);
    return result;
}

// Fills an empty task basket with one row that fits each image into width x height.
inline void subFitTaskBasket(ui::ListView& tasks, int width, int height) {
    tasks.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
    for (int k = 1; k <= 17; ++k)
        tasks.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
    const ui::ListItemPtr fit = tasks.listItems().Add(0, {}, QStringLiteral("2"));
    fit->setSubItems(1, QStringLiteral("True"));
    fit->setSubItems(2, QString::number(width));
    fit->setSubItems(3, QString::number(height));
}

// `count` generated 3000 x 2000 JPEG photos, made once per program and kept until it ends.
inline const QStringList& generatedPhotos(int count) {
    static QTemporaryDir dir;
    static QStringList photos;
    for (int i = int(photos.size()); i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        test::makePhoto(3000, 2000, i).save(path, "JPG", 90);
        photos << path;
    }
    return photos;
}

}  // namespace pixmoor::bench
