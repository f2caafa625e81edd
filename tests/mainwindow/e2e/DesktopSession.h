#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pixmoor::test {

// A private X desktop for one test: an Xvfb server on a free display, a window manager on it,
// and a user with its own HOME, XDG and temporary folders below `root`. Programs started here
// see only that display and those folders.
class DesktopSession {
public:
    explicit DesktopSession(const QString& root);
    ~DesktopSession();

    bool ready() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }
    QProcessEnvironment environment() const { return env_; }

    // Starts a program of the session; the session ends it when it ends.
    QProcess* start(const QString& program, const QStringList& args = {});
    // Runs xdotool with the arguments; its standard output, trimmed ("" on failure or timeout).
    QString xdotool(const QStringList& args, int timeoutMs = 60000);
    // Saves a picture of the whole screen as a PNG; false when none could be taken.
    bool screenshot(const QString& file);
    // The first visible window whose title matches the pattern, waiting for it to appear; ""
    // when none does.
    QString findWindow(const QString& title, int timeoutMs = 90000);
    // Waits for a program to end: its exit code, -1 after the time, -2 after a crash.
    static int waitForExit(QProcess* process, int timeoutMs);

private:
    QString display_;
    QProcessEnvironment env_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace pixmoor::test
