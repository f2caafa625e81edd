#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace pixmoor::test {

// True when the tests run on an X display (the template programs are started on it too).
bool fncHasX11Display();

// Lets events run until `condition` holds or `timeoutMs` passed; returns the condition.
bool fncWaitFor(const std::function<bool()>& condition, int timeoutMs);

// The whole screen as it is now.
QImage fncScreenshot();

// True when each channel of the two colours differs by at most `tolerance` (JPEG pictures on
// the screen are near their colour, not at it).
bool fncNear(QRgb a, QRgb b, int tolerance = 24);

// True when the two images differ in more than a few pixels.
bool fncImagesDiffer(const QImage& a, const QImage& b);

// Runs xdotool with `arguments`; its standard output (trimmed), or an empty text on failure.
QString fncXdotool(const QStringList& arguments);

// The direct children of X window `id` as xwininfo lists them: id and geometry of each.
struct ChildWindow {
    unsigned long id = 0;
    QRect geometry;
};
QList<ChildWindow> fncChildWindows(unsigned long id);

// The geometry of the visible top-level window of process `pid` on the screen, as xwininfo
// gives it (empty while there is none).
QRect fncWindowOfProcess(qint64 pid);

// A template program started with `arguments`, its settings kept below `configHome`; ended
// (killed) with the object when still running.
class ProgramRun {
public:
    ProgramRun(const QString& program, const QStringList& arguments, const QString& configHome);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Waits for the end; true when it ended within `timeoutMs`.
    bool waitForEnd(int timeoutMs);
    int exitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    qint64 pid() const { return process_.processId(); }
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    QProcess process_;
};

}  // namespace pixmoor::test
