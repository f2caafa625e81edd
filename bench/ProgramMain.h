#pragma once

#include "bench/ProgramServices.h"
#include "tests/batch/support/OutputServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <functional>

namespace pixmoor::bench {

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

// Takes "--jobs N" from the front of the command line (the workers of the jobs, SaveSingle
// iWorkers: 1 runs the items one after the other) and sets it; N, or 0 when it was not given.
inline int fncTakeJobs(int& argc, char** argv) {
    if (argc <= 2 || std::string_view(argv[1]) != "--jobs")
        return 0;
    const int jobs = std::atoi(argv[2]);
    for (int i = 3; i <= argc; ++i)
        argv[i - 2] = argv[i];
    argc -= 2;
    return jobs;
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
