/*
 * Changes window states through Qt and asks the X server directly, over Qt's own xcb connection,
 * whether a window manager can carry them out. Without one, a minimised window is hidden and
 * marked with a dynamic property, so that later calls can tell it from a window hidden on purpose.
 * The set, show and hide functions share that mark and must keep it current. Desktop showing is a
 * separate request, sent only when the window manager lists it as supported.
 */
#include "platform/shell/ShellWindows.h"

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace pixmoor::shell {
namespace {

// Set on a window that is shown but kept off the screen because it is minimised and no
// window manager could iconify it.
constexpr const char* kShownMinimized = "pixmoorShownMinimized";

// Null without an application object or when Qt runs on a platform other than X11. Qt owns the
// connection, so it must not be closed here.
xcb_connection_t* x11Connection() {
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Takes the first screen of the display; a setup without screens gives XCB_WINDOW_NONE.
xcb_window_t x11Root(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// An atom that some client has already made; XCB_ATOM_NONE when no one has.
xcb_atom_t x11Atom(xcb_connection_t* connection, const char* name) {
    // The 1 means "only if it exists", so asking does not create the atom. The reply is malloc'ed
    // by xcb, hence std::free as the deleter.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window property of `type` (at most 1024 of them).
std::vector<std::uint32_t> x11Property(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t type) {
    // An atom nobody has made cannot name a property on any window, so the round trip is spared.
    if (property == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // An absent property answers with type none and another type with its real one; both fail
    // here. The format must be 32 before the bytes may be read as 32-bit values.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

// Follows the root's property to the check window and expects that window to name itself. If the
// window is gone, the second read fails and comes back empty, which also counts as no window
// manager.
bool windowManagerOn(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = x11Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> child = x11Property(connection, root, check, XCB_ATOM_WINDOW);
    if (child.empty())
        return false;
    // A stale property left by a window manager that has gone names a window that no longer
    // points at itself.
    const std::vector<std::uint32_t> self =
        x11Property(connection, child.front(), check, XCB_ATOM_WINDOW);
    return !self.empty() && self.front() == child.front();
}

bool isShownMinimized(const QWidget* window) {
    return window->property(kShownMinimized).toBool();
}

Qt::WindowStates qtState(WindowState state) {
    switch (state) {
        case vbMinimized:
            return Qt::WindowMinimized;
        case vbMaximized:
            return Qt::WindowMaximized;
        default:
            return Qt::WindowNoState;
    }
}

}  // namespace

bool fncWindowManagerRunning() {
    xcb_connection_t* connection = x11Connection();
    return connection && windowManagerOn(connection, x11Root(connection));
}

bool fncShowDesktop() {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = x11Root(connection);
    if (!windowManagerOn(connection, root))
        return false;
    const xcb_atom_t showing = x11Atom(connection, "_NET_SHOWING_DESKTOP");
    const std::vector<std::uint32_t> supported =
        x11Property(connection, root, x11Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    // An atom may exist because any client made it, so the window manager's own list of supported
    // hints must contain it too.
    if (showing == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), showing) == supported.end())
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = root;
    message.type = showing;
    // 1 asks for the desktop to be shown; 0 would ask for the windows back.
    message.data.data32[0] = 1;
    // Root window messages reach the window manager through these two masks, since it is the
    // client that selects substructure redirection there.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without the flush the message could stay unsent. True means that
    // the request went out, not that the desktop is showing.
    xcb_flush(connection);
    return true;
}

void subMinimizeAllWindows() {
    // The list is a copy, so hiding windows during the loop does not disturb it. Popups and tool
    // tips are passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() &&
            !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
            subSetWindowState(window, vbMinimized);
    // The result is ignored: the program's own windows are minimised either way.
    fncShowDesktop();
}

WindowState fncWindowState(const QWidget* window) {
    const Qt::WindowStates state = window->windowState();
    // Qt keeps the flags side by side, so a maximised window that is minimised carries both;
    // minimised is tested first. Full screen counts as maximised.
    if (state & Qt::WindowMinimized)
        return vbMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return vbMaximized;
    return vbNormal;
}

void subSetWindowState(QWidget* window, WindowState state) {
    if (!window)
        return;
    // Read before the state changes. A window minimised without a window manager is hidden but
    // marked, so it still counts as shown, and a later vbNormal brings it back.
    const bool shown = window->isVisible() || isShownMinimized(window);
    // Replaces the whole set of flags, so an earlier maximised or full-screen flag does not
    // survive minimising.
    window->setWindowState(qtState(state));
    if (!shown)
        return;
    if (state == vbMinimized && !fncWindowManagerRunning()) {
        window->setProperty(kShownMinimized, true);
        window->hide();
        return;
    }
    window->setProperty(kShownMinimized, false);
    window->show();
}

void subShowWindow(QWidget* window) {
    if (!window)
        return;
    // Only the mark is set: the window stays hidden until subSetWindowState() gives it another
    // state, which then shows it.
    if (fncWindowState(window) == vbMinimized && !fncWindowManagerRunning()) {
        window->setProperty(kShownMinimized, true);
        return;
    }
    window->setProperty(kShownMinimized, false);
    window->show();
}

void subHideWindow(QWidget* window) {
    if (!window)
        return;
    // Without clearing the mark, the next state change would take the window for a minimised one
    // and show it again.
    window->setProperty(kShownMinimized, false);
    window->hide();
}

}  // namespace pixmoor::shell
