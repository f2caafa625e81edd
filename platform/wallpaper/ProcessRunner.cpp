/*
 * Runs one program while the calling thread waits, and folds a failed start, a timeout, a crash or
 * a normal exit into a single ProcessResult.
 */
#include "platform/wallpaper/ProcessRunner.h"

#include <QProcess>

namespace pixmoor::wallpaper {

ProcessResult SystemProcessRunner::run(const QString& program, const QStringList& arguments) {
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that reads its standard input gets end of file at once instead of waiting for
    // input until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kTimeoutMs)) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    // This wait has its own kTimeoutMs, separate from the start's, so a slow program can hold the
    // caller for nearly 30 seconds.
    if (!process.waitForFinished(kTimeoutMs)) {
        result.errorText = process.errorString();
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    else if (result.errorText.isEmpty())
        result.errorText = process.errorString();
    return result;
}

}  // namespace pixmoor::wallpaper
