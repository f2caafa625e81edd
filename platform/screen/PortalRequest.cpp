/*
 * Subscribes one object to the portal's Response signal at a single request path and keeps the
 * answer that arrives there. The constructor connects, listenAt() moves the subscription, and the
 * destructor drops it. Response() stores the result before it ends the caller's loop, so the
 * caller finds it ready on waking.
 */
#include "platform/screen/PortalRequest.h"

#include <QEventLoop>

namespace pixmoor::screen {

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

}  // namespace

PortalRequest::PortalRequest(const QDBusConnection& bus, const QString& path, QEventLoop* loop)
    : bus_(bus), path_(path), loop_(loop) {
    connectAt(path_);
}

PortalRequest::~PortalRequest() {
    disconnectFrom(path_);
}

QString PortalRequest::pathFor(const QDBusConnection& bus, const QString& token) {
    // The caller's unique name without its colon, dots made underscores.
    QString sender = bus.baseService();
    // A unique name of ":1.42" gives the path element "1_42".
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
}

bool PortalRequest::connectAt(const QString& path) {
    return bus_.connect(QLatin1String(kPortalService), path, QLatin1String(kRequestInterface),
                        QStringLiteral("Response"), this,
                        SLOT(Response(uint, QVariantMap)));
}

void PortalRequest::disconnectFrom(const QString& path) {
    bus_.disconnect(QLatin1String(kPortalService), path, QLatin1String(kRequestInterface),
                    QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
}

void PortalRequest::listenAt(const QString& path) {
    // Staying connected when the path is unchanged leaves no moment in which the signal could slip
    // by.
    if (path == path_)
        return;
    disconnectFrom(path_);
    path_ = path;
    connectAt(path_);
}

void PortalRequest::Response(uint response, const QVariantMap& results) {
    answered_ = true;
    response_ = response;
    results_ = results;
    // quit() does nothing to a loop that is not yet running, so callers check answered() before
    // they wait.
    if (loop_)
        loop_->quit();
}

}  // namespace pixmoor::screen
