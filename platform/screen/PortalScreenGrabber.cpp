/*
 * Turns the portal's asynchronous screenshot call into a blocking one and cuts the wanted area
 * from the result. screenshot() subscribes to the request, sends the call and runs a local event
 * loop until an answer, a call error or the timeout ends it. The outcome is then read from the
 * request object, and a failure leaves its reason in lastError_. grab() maps the area from the
 * primary screen's coordinates to the shot's pixels.
 */
#include "platform/screen/PortalScreenGrabber.h"

#include "platform/screen/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace pixmoor::screen {

namespace {

// The portal's answers to a request.
constexpr uint kResponseDone = 0;
constexpr uint kResponseCancelled = 1;

QString portalToken() {
    // The count makes each token differ within the process ("pixmoor_shot1", "pixmoor_shot2"), so
    // a late answer to one request cannot reach the next one's path.
    static int count = 0;
    return QStringLiteral("pixmoor_shot%1").arg(++count);
}

}  // namespace

PortalScreenGrabber::PortalScreenGrabber(const QDBusConnection& bus, int timeoutMs)
    : bus_(bus), timeoutMs_(timeoutMs) {}

QImage PortalScreenGrabber::screenshot() {
    lastError_.clear();
    if (!bus_.isConnected()) {
        lastError_ = QStringLiteral("There is no session bus to reach the desktop portal.");
        return {};
    }
    const QString token = portalToken();
    QEventLoop loop;
    // Declared after the loop, so it is destroyed and disconnected before the loop it points to
    // goes away.
    PortalRequest request(bus_, PortalRequest::pathFor(bus_, token), &loop);

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("modal"), true},
                              {QStringLiteral("interactive"), false}};
    call << QString() << options;
    QDBusPendingCallWatcher watcher(bus_.asyncCall(call, timeoutMs_));
    bool callFailed = false;
    // A successful reply only names the request object and leaves the loop running; the picture
    // comes later with Response. An error ends the wait at once, as no Response will follow.
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        if (reply.isError()) {
            callFailed = true;
            lastError_ = reply.error().message();
            loop.quit();
            return;
        }
        // Older portals choose the request object themselves.
        request.listenAt(reply.value().path());
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs_);
    // An answer that is already in has used up its quit(), so entering the loop then would wait
    // for the whole timeout.
    if (!request.answered())
        loop.exec();

    // Tested before answered(), so that the bus's own error message is not replaced by the general
    // one below.
    if (callFailed)
        return {};
    if (!request.answered()) {
        lastError_ = QStringLiteral("The desktop portal did not answer.");
        return {};
    }
    if (request.response() != kResponseDone) {
        lastError_ = request.response() == kResponseCancelled
                         ? QStringLiteral("The screenshot was cancelled.")
                         : QStringLiteral("The desktop portal could not take the screenshot.");
        return {};
    }
    // A missing "uri" gives an empty URL, which is not a local file, so it ends as a null image
    // with an error like an unreadable file does.
    const QUrl uri(request.results().value(QStringLiteral("uri")).toString());
    const QImage shot = uri.isLocalFile() ? QImage(uri.toLocalFile()) : QImage();
    if (shot.isNull())
        lastError_ = QStringLiteral("The screenshot \"%1\" cannot be read.").arg(uri.toString());
    return shot;
}

QImage PortalScreenGrabber::grab(const QRect& area) {
    if (area.isEmpty())
        return {};
    const QImage shot = screenshot();
    if (shot.isNull())
        return {};
    // The shot covers the whole desktop, in device pixels: the primary screen's area is cut
    // from it at the shot's scale.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    // The virtual geometry may start left of or above the primary screen, so origin is where that
    // screen lies within the shot. Without a screen the shot itself serves as the desktop, with
    // scale 1 and no offset.
    const QRect desktop = screen ? screen->virtualGeometry() : shot.rect();
    const QPoint origin = screen ? screen->geometry().topLeft() - desktop.topLeft() : QPoint();
    const double sx = desktop.width() > 0 ? double(shot.width()) / desktop.width() : 1;
    const double sy = desktop.height() > 0 ? double(shot.height()) / desktop.height() : 1;
    // Example: a desktop of 3840x1080 shot at 7680x2160 has scale 2. With the primary screen
    // starting at x 1920, an area at (10, 20) of 100x50 is cut from (3860, 40) at 200x100 and then
    // scaled back to 100x50.
    const QRect source(int(std::lround((origin.x() + area.x()) * sx)),
                       int(std::lround((origin.y() + area.y()) * sy)),
                       int(std::lround(area.width() * sx)), int(std::lround(area.height() * sy)));
    // copy() fills what lies beyond the shot with zero pixels; converting to RGB32 first makes
    // those black instead of transparent.
    QImage part = shot.convertToFormat(QImage::Format_RGB32).copy(source);
    if (part.size() != area.size())
        part = part.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return part;
}

}  // namespace pixmoor::screen
