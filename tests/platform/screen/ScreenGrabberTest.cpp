// The desktop portal's screenshot call over a private session bus (a dbus-daemon of the test's
// own, serving a fake portal), and the choice of grabber by session.
#include "platform/screen/PortalScreenGrabber.h"
#include "platform/screen/ScreenGrabber.h"
#include "tests/platform/screen/FakeScreenshotPortal.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>

using namespace pixmoor;

namespace {

// A session bus of the test's own, listening in a private folder.
class PrivateBus {
public:
    // Writes the config, starts dbus-daemon and reads the address it prints. A failure at any step
    // leaves address_ empty, which running() reports and the fixture turns into a skipped test.
    PrivateBus() {
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral(
                           "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                           .arg(dir_.path())
                           .toUtf8());
        // Closing flushes the buffered text, so the daemon finds a complete config when it starts.
        file.close();
        // With --nofork the daemon stays the very process that daemon_ holds, so the destructor
        // can kill it. The config names a folder to listen in, not a socket, so the real address
        // has to come from the daemon's own output.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        // Waits up to ten seconds for the address; trimmed() drops the line end that readLine()
        // keeps.
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    // Qt keeps connections in a process-wide table by name, and the tests reuse the names "client"
    // and "portal". They are dropped here so that the next test's bus gets fresh ones. Waiting
    // after the kill makes sure the daemon is gone before its folder is removed.
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished();
    }
    bool running() const { return !address_.isEmpty(); }
    // Opens a connection and notes its name, so that the destructor can close it.
    QDBusConnection connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    // Declared first and so destroyed last: the folder with the config and socket outlives the
    // process that uses it.
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// Gives a test its own bus with two connections, one for the grabber as caller and one for the
// fake portal, so that calls and signals pass through the daemon as they would between two
// programs.
class PortalScreenGrabberTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.running())
            GTEST_SKIP() << "needs dbus-daemon";
        client_ = bus_.connect(QStringLiteral("client"));
        service_ = bus_.connect(QStringLiteral("portal"));
        ASSERT_TRUE(client_.isConnected());
        ASSERT_TRUE(service_.isConnected());
        // Created but not yet on the bus: a test that needs the portal calls servePortal() itself,
        // and one case relies on its absence.
        portal_ = std::make_unique<test::FakeScreenshotPortal>(service_);
    }
    // Puts the fake portal on the bus under the portal's name.
    void servePortal() {
        ASSERT_TRUE(service_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        // ExportAllSlots is what makes the Screenshot slot callable over the bus at this path.
        ASSERT_TRUE(service_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                            portal_.get(), QDBusConnection::ExportAllSlots));
    }
    // The shot the fake portal hands back: one colour per quarter of the screen.
    QString writeShot(QSize size) {
        QImage shot(size, QImage::Format_RGB32);
        QPainter painter(&shot);
        // The right and bottom quarters take the remainder of an odd size: a width of 65 gives 32
        // pixels on the left and 33 on the right, so no pixel is left unpainted.
        const int w = size.width() / 2, h = size.height() / 2;
        painter.fillRect(0, 0, w, h, QColor(200, 0, 0));
        painter.fillRect(w, 0, size.width() - w, h, QColor(0, 200, 0));
        painter.fillRect(0, h, w, size.height() - h, QColor(0, 0, 200));
        painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(200, 200, 0));
        // The painter must let go of the image before it is saved.
        painter.end();
        // The name is the same at each call, so a new shot replaces the one before.
        const QString path = files_.filePath(QStringLiteral("Screenshot.png"));
        shot.save(path);
        return QUrl::fromLocalFile(path).toString();
    }

    // Comes before the connections and the portal, so that it is destroyed after them.
    PrivateBus bus_;
    // QDBusConnection has no default constructor; this holds the place until SetUp assigns the
    // real connection.
    QDBusConnection client_{QString()};
    QDBusConnection service_{QString()};
    std::unique_ptr<test::FakeScreenshotPortal> portal_;
    QTemporaryDir files_;
};

TEST_F(PortalScreenGrabberTest, TheAreaIsCutFromTheShotTheUserConfirmed) {
    servePortal();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // The shot covers the whole virtual desktop, which may span several screens, while the second
    // grab below asks for the primary screen's size.
    const QSize desktop = screen->virtualGeometry().size();
    for (const int scale : {1, 2}) {  // a shot in device pixels on a scaled desktop
        SCOPED_TRACE(scale);
        portal_->uri = writeShot(desktop * scale);
        screen::PortalScreenGrabber grabber(client_);
        // Straddles the line between the two upper quarters. On a desktop 800 wide it runs from x
        // = 390 to 409, so column 2 of the part is x = 392, in the red, and column 17 is x = 407,
        // in the green. At scale 2 the same area covers 780 to 819 in the shot, yet the part must
        // still come back as 20 by 8.
        const QRect area(desktop.width() / 2 - 10, 5, 20, 8);
        const QImage part = grabber.grab(area);
        // Asserted, not just expected, because the pixel reads below need a picture of this size.
        ASSERT_EQ(part.size(), area.size()) << grabber.lastError().toStdString();
        EXPECT_EQ(part.pixel(2, 2), qRgb(200, 0, 0));
        EXPECT_EQ(part.pixel(17, 5), qRgb(0, 200, 0));
        // The whole screen.
        EXPECT_EQ(grabber.grab(QRect(QPoint(), screen->geometry().size())).size(),
                  screen->geometry().size());
    }
    // The call asked for a modal, non-interactive shot under a token of its own.
    EXPECT_EQ(portal_->calls, 4);
    // The fake overwrites its options at each call, so these belong to the last of the four calls
    // (two grabs at each of two scales).
    EXPECT_EQ(portal_->options.value("modal").toBool(), true);
    EXPECT_EQ(portal_->options.value("interactive").toBool(), false);
    EXPECT_TRUE(portal_->options.value("handle_token").toString().startsWith("pixmoor_shot"));
}

// Both screenshot() and grab() must give a null image and leave a message, whatever the cause of
// the failure.
TEST_F(PortalScreenGrabberTest, NoPictureWhenThereIsNoneToHave) {
    struct Case {
        const char* name;
        bool served;
        uint response;
        bool readableFile;
        bool silent;
        const char* error;
    };
    // Once the portal is on the bus it stays there, so the case without one has to come first in
    // the table.
    bool served = false;
    for (const Case& c : {Case{"no portal on the bus", false, 0, true, false, ""},
                          Case{"the user cancelled", true, 1, true, false, "cancelled"},
                          Case{"the portal failed", true, 2, true, false, "could not take"},
                          Case{"an unreadable file", true, 0, false, false, "cannot be read"},
                          Case{"no answer", true, 0, true, true, "did not answer"}}) {
        SCOPED_TRACE(c.name);
        if (c.served && !served) {
            servePortal();
            served = true;
        }
        portal_->response = c.response;
        portal_->silent = c.silent;
        // The cancelled and failed cases still offer a good picture, so their null result can come
        // from the response code alone. In the unreadable case the URL names a file that was not
        // written.
        portal_->uri = c.readableFile ? writeShot(QSize(64, 48))
                                      : QUrl::fromLocalFile(files_.filePath("none.png")).toString();
        // The silent case makes two calls that get no answer, so it uses a much shorter limit than
        // the others.
        screen::PortalScreenGrabber grabber(client_, c.silent ? 300 : 10000);
        EXPECT_TRUE(grabber.screenshot().isNull());
        EXPECT_TRUE(grabber.grab(QRect(0, 0, 10, 10)).isNull());
        EXPECT_FALSE(grabber.lastError().isEmpty());
        EXPECT_TRUE(grabber.lastError().contains(QLatin1String(c.error)))
            << grabber.lastError().toStdString();
    }
}

TEST(ScreenGrabberTest, TheSessionChoosesTheGrabber) {
    // The environment belongs to the whole process, so both values are kept and put back after the
    // loop.
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    struct Case {
        const char* waylandDisplay;
        const char* sessionType;
        bool portal;
    };
    // Either variable is enough to choose the portal: a Wayland display without a session type, or
    // the session type "wayland" without a display.
    for (const Case& c : {Case{"", "x11", false}, Case{"", "", false},
                          Case{"wayland-0", "", true}, Case{"", "wayland", true}}) {
        qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
        qputenv("XDG_SESSION_TYPE", c.sessionType);
        EXPECT_EQ(screen::fncWaylandSession(), c.portal) << c.waylandDisplay << c.sessionType;
        // The grabber is asked for again after each change of the environment, so the choice has
        // to follow the current values. Casting the pointer gives null for another type, where
        // casting a reference would throw.
        EXPECT_EQ(dynamic_cast<screen::PortalScreenGrabber*>(&screen::grabber()) != nullptr,
                  c.portal);
    }
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("XDG_SESSION_TYPE", session);

    // A grabber put in place is the one in use until it is taken away.
    class Fixed : public screen::ScreenGrabber {
    public:
        QImage grab(const QRect&) override { return {}; }
    };
    // The raw pointer is kept to compare identities; ownership passes to setGrabber() in the next
    // line.
    auto* fixed = new Fixed;
    EXPECT_EQ(screen::setGrabber(std::unique_ptr<screen::ScreenGrabber>(fixed)).get(), nullptr);
    EXPECT_EQ(&screen::grabber(), fixed);
    // Taking it away hands ownership back. The temporary unique_ptr deletes the object at the end
    // of this statement, so from here on the pointer is compared but not followed.
    EXPECT_EQ(screen::setGrabber(nullptr).get(), fixed);
    EXPECT_NE(&screen::grabber(), fixed);
}

}  // namespace
