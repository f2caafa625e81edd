#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pixmoor::wallpaper {

// The outcome of one program run.
struct ProcessResult {
    bool started = false;  // false: the program is missing or could not be executed
    int exitCode = -1;     // -1 when it crashed or did not finish in time
    QByteArray output;     // what it wrote to its standard output
    QString errorText;     // its standard error, or why it did not start or finish
};

// Runs a program with an argument list (never through a shell, so no argument is ever read as
// shell syntax) and waits for it to end.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const QString& program, const QStringList& arguments) = 0;
};

// The runner of the real system, over QProcess, in the program's own environment.
class SystemProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments) override;

    // How long a settings program may take before it counts as failed.
    static constexpr int kTimeoutMs = 15000;
};

}  // namespace pixmoor::wallpaper
