#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>

// Windows of other programs on the X display: their client area, whether they still exist,
// and placing one of our windows inside one of them as a child. Everything here needs the X11
// platform (xcb, also under XWayland); on another platform nothing is found.
namespace pixmoor::embed {

using WindowId = std::uint32_t;

// True when the program runs on an X display.
bool fncHasX11();

// The client rectangle of window `id` in its own coordinates (left and top 0), or nothing when
// there is no such window.
std::optional<QRect> fncClientRect(WindowId id);

// Makes `widget` a child window of window `host` at `geometry` (host coordinates) and shows it.
// False when the host does not exist.
bool subEmbedInto(QWidget* widget, WindowId host, const QRect& geometry);

// The current look of the whole X screen (the root window), or a null image.
QImage fncGrabDesktop();

}  // namespace pixmoor::embed
