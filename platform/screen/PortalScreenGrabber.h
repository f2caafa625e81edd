#pragma once

#include "platform/screen/ScreenGrabber.h"

#include <QDBusConnection>
#include <QString>

namespace pixmoor::screen {

// The screen through the desktop portal (org.freedesktop.portal.Screenshot on the session
// bus): the desktop takes a shot of the whole desktop, may let the user confirm it, and hands
// back the file it wrote; the area asked for is cut from it. The wait runs the event loop.
class PortalScreenGrabber : public ScreenGrabber {
public:
    // How long an answer is waited for: the desktop may be waiting for the user.
    static constexpr int kDefaultTimeoutMs = 5 * 60 * 1000;

    explicit PortalScreenGrabber(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                 int timeoutMs = kDefaultTimeoutMs);

    QImage grab(const QRect& area) override;

    // The desktop's shot as the portal gives it; null when none came (no portal, refused,
    // failed, unreadable file), with the reason in lastError().
    QImage screenshot();
    const QString& lastError() const { return lastError_; }

private:
    QDBusConnection bus_;
    int timeoutMs_;
    QString lastError_;
};

}  // namespace pixmoor::screen
