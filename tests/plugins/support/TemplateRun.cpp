/*
 * Starts a template program as a separate process and observes it from outside, through
 * screenshots and the xdotool and xwininfo command-line tools. A ProgramRun supplies the pid from
 * which fncWindowOfProcess finds the window, and fncWaitFor polls for the state a test expects
 * while this process's own events keep running.
 */
#include "tests/plugins/support/TemplateRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

namespace pixmoor::test {

bool fncHasX11Display() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool fncWaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is tried before the clock is read, so it runs at least once even with a
        // timeout of 0.
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // spinning.
        QThread::msleep(20);
    }
    return true;
}

QImage fncScreenshot() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen; RGB32 gives the 32-bit pixels that fncImagesDiffer
    // reads as QRgb.
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)
                  : QImage();
}

bool fncNear(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool fncImagesDiffer(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return true;
    int differing = 0;
    // Samples one pixel in four, and the 51st difference decides: a changed 14x14 block touches 49
    // samples and passes as equal, a 16x16 block touches 64 and does not.
    for (int y = 0; y < a.height(); y += 2) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); x += 2)
            if (ra[x] != rb[x] && ++differing > 50)
                return true;
    }
    return false;
}

QString fncXdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QList<ChildWindow> fncChildWindows(unsigned long id) {
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"),
               {QStringLiteral("-children"), QStringLiteral("-id"), QString::number(id)});
    QList<ChildWindow> children;
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return children;
    // Child lines look like: 0x1a00003 "name": ("class" "Class")  152x112+0+0  +10+10
    static const QRegularExpression line(QStringLiteral(
        R"(^\s+(0x[0-9a-fA-F]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+[+-]\d+[+-]\d+\s*$)"));
    // The example line gives QRect(0, 0, 152, 112), placed relative to the parent window; the last
    // pair, the position on the screen, is matched but not captured.
    for (const QString& text : QString::fromLocal8Bit(tool.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        ChildWindow child;
        child.id = m.captured(1).toULong(nullptr, 16);
        child.geometry = QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                               m.captured(3).toInt());
        children.append(child);
    }
    return children;
}

QRect fncWindowOfProcess(qint64 pid) {
    // xdotool prints one id per line; the first one counts.
    const QString id = fncXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--pid"), QString::number(pid)})
                           .section(u'\n', 0, 0);
    if (id.isEmpty())
        return QRect();
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QRect();
    const QString info = QString::fromLocal8Bit(tool.readAllStandardOutput());
    const auto value = [&info](const char* name) {
        const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        return re.match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
}

ProgramRun::ProgramRun(const QString& program, const QStringList& arguments,
                       const QString& configHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The test's own platform choice, such as the offscreen one set in the test main, must not be
    // inherited, or the program would show no window on the display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("PIXMOOR_TEST_DISPLAY"));
    process_.setProcessEnvironment(environment);
    process_.start(program, arguments);
    process_.waitForStarted(10000);
}

ProgramRun::~ProgramRun() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool ProgramRun::waitForEnd(int timeoutMs) {
    // Polls instead of blocking in waitForFinished, so this process's windows and timers stay
    // alive meanwhile.
    return fncWaitFor([this] { return !running(); }, timeoutMs);
}

}  // namespace pixmoor::test
