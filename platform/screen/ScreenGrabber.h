#pragma once

#include <QImage>
#include <QRect>

#include <memory>

// Reading the pixels the screen shows. An X11 session hands them to any program; a Wayland
// session gives programs none, so there the desktop is asked for a screenshot through its
// portal, and the desktop may let the user confirm or refuse it.
namespace pixmoor::screen {

class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    // The pixels of `area`, in pixels of the primary screen from its top-left corner (parts
    // beyond the screen come out black); a null image when the screen cannot be read or the
    // shot was refused.
    virtual QImage grab(const QRect& area) = 0;
};

// True on a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland"), also when
// this program itself talks X11 to XWayland.
bool fncWaylandSession();

// The grabber in use: the portal's on a Wayland session, the X server's otherwise.
ScreenGrabber& grabber();

// Puts another grabber in place (tests put fakes); nullptr goes back to the session's own.
// Returns the grabber set before, nullptr when that was the session's own.
std::unique_ptr<ScreenGrabber> setGrabber(std::unique_ptr<ScreenGrabber> replacement);

}  // namespace pixmoor::screen
