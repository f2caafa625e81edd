/*
 * Runs programs on a private X screen. The constructor prepares an environment, starts the X
 * server, adds the display it reports to that environment and then starts the window manager;
 * every later process gets the same environment. The display name is recorded only as the
 * constructor's last step, so an early return leaves it empty, which is how a failed start shows.
 * Long-running programs are kept in start order and ended in reverse, so the X server goes last.
 * The xdotool and ffmpeg calls use short-lived local processes that are waited for on the spot.
 */
#include "tests/mainwindow/e2e/DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace pixmoor::test {

DesktopSession::DesktopSession(const QString& root) {
    env_ = QProcessEnvironment::systemEnvironment();
    // An inherited Wayland display or platform choice could send a Qt program to a screen other
    // than the one started below. The X authority file and session bus belong to the caller's own
    // desktop.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
        env_.remove(QString::fromLatin1(name));
    // Leaks inside the system's own libraries (the session bus, fonts) are not the program's.
    QString asan = env_.value(QStringLiteral("ASAN_OPTIONS"));
    // A detect_leaks setting from the caller wins. Otherwise it is appended with a colon:
    // "verbosity=1" becomes "verbosity=1:detect_leaks=0".
    if (!asan.contains(QLatin1String("detect_leaks")))
        env_.insert(QStringLiteral("ASAN_OPTIONS"), asan.isEmpty() ? QStringLiteral("detect_leaks=0")
                                                                   : asan + QStringLiteral(":detect_leaks=0"));
    const QStringList folders{"home", "config", "data", "cache", "runtime", "tmp"};
    for (const QString& folder : folders)
        QDir().mkpath(root + "/" + folder);
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_.insert("HOME", root + "/home");
    env_.insert("XDG_CONFIG_HOME", root + "/config");
    env_.insert("XDG_DATA_HOME", root + "/data");
    env_.insert("XDG_CACHE_HOME", root + "/cache");
    env_.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env_.insert("TMPDIR", root + "/tmp");

    // The server tells the display it took on the descriptor given to it.
    auto server = std::make_unique<QProcess>();
    server->setProcessEnvironment(env_);
    // Descriptor 1 is the server's standard output, which must stay a pipe to be read here. That
    // is why start(), which forwards the output, is not used.
    server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!server->waitForStarted(10000))
        return;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number can arrive in pieces, so only the newline proves it complete: "1" may be the
    // beginning of "12".
    while (!number.contains('\n') && clock.elapsed() < 20000 && server->state() == QProcess::Running) {
        server->waitForReadyRead(200);
        number += server->readAllStandardOutput();
    }
    // Listed even when no number came, so that the destructor ends the server in that case too.
    processes_.push_back(std::move(server));
    if (!number.contains('\n'))
        return;
    // "57\n" becomes ":57". This must precede start(), which copies the environment as it is at
    // that moment.
    env_.insert("DISPLAY", QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    QProcess* manager = start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager->waitForStarted(10000))
        return;
    // The manager owns the screen once it answers for the root window's focus.
    QThread::msleep(1500);
    display_ = env_.value("DISPLAY");
}

DesktopSession::~DesktopSession() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        if ((*it)->state() == QProcess::NotRunning)
            continue;
        (*it)->terminate();
        // The second wait collects the killed process before its QProcess object is destroyed.
        if (!(*it)->waitForFinished(5000)) {
            (*it)->kill();
            (*it)->waitForFinished(2000);
        }
    }
}

QProcess* DesktopSession::start(const QString& program, const QStringList& args) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env_);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, args);
    process->waitForStarted(10000);
    processes_.push_back(std::move(process));
    // The pointer stays valid while the list grows, because only the unique_ptrs move. It is not
    // null even when the program failed to start, so callers check the process itself.
    return processes_.back().get();
}

QString DesktopSession::xdotool(const QStringList& args, int timeoutMs) {
    QProcess tool;
    tool.setProcessEnvironment(env_);
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(2000);
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString DesktopSession::findWindow(const QString& title, int timeoutMs) {
    // A search fails outright when a window it looks at goes away meanwhile (a popup closing):
    // it is asked again until the time is up.
    QElapsedTimer clock;
    clock.start();
    // At least one search runs whatever the timeout. A search may itself take up to ten seconds,
    // so the total can exceed timeoutMs.
    do {
        const QString found = xdotool({"search", "--onlyvisible", "--name", title}, 10000);
        if (!found.isEmpty())
            return found.section(QLatin1Char('\n'), 0, 0);
        QThread::msleep(250);
    } while (clock.elapsed() < timeoutMs);
    return {};
}

int DesktopSession::waitForExit(QProcess* process, int timeoutMs) {
    if (!process->waitForFinished(timeoutMs))
        return -1;
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
}

bool DesktopSession::screenshot(const QString& file) {
    QDir().mkpath(QFileInfo(file).path());
    QProcess grab;
    grab.setProcessEnvironment(env_);
    // The grabbed size matches the server's screen, so the two must change together. The -y option
    // lets a caller poll with the same file name.
    grab.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                QStringLiteral("1280x1024"), QStringLiteral("-i"), display_, QStringLiteral("-frames:v"),
                QStringLiteral("1"), file});
    return grab.waitForFinished(30000) && grab.exitCode() == 0 && QFile::exists(file);
}

}  // namespace pixmoor::test
