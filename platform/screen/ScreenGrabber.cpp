/*
 * Chooses the grabber on every call: a replacement wins, otherwise the session type decides. The
 * session's own grabbers are built on first use and live until the program ends.
 */
#include "platform/screen/ScreenGrabber.h"

#include "platform/screen/PortalScreenGrabber.h"
#include "platform/screen/XScreenGrabber.h"

namespace pixmoor::screen {

namespace {

std::unique_ptr<ScreenGrabber>& replacementGrabber() {
    static std::unique_ptr<ScreenGrabber> grabber;
    return grabber;
}

}  // namespace

bool fncWaylandSession() {
    // Either variable is enough; one that is set but empty does not count.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"),
                                                            Qt::CaseInsensitive) == 0;
}

ScreenGrabber& grabber() {
    if (const auto& replacement = replacementGrabber())
        return *replacement;
    if (fncWaylandSession()) {
        static PortalScreenGrabber portal;
        return portal;
    }
    static XScreenGrabber x11;
    return x11;
}

std::unique_ptr<ScreenGrabber> setGrabber(std::unique_ptr<ScreenGrabber> replacement) {
    // After the swap the parameter holds the former grabber, and ownership passes to the caller.
    std::swap(replacement, replacementGrabber());
    return replacement;
}

}  // namespace pixmoor::screen
