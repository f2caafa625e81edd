#pragma once

#include "bench/ProgramServices.h"
#include "tests/batch/support/OutputServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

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
