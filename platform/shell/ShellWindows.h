#pragma once

#include <cstdint>

class QWidget;

// The program's windows as the shell shows them: normal, minimised or maximised, and the
// shell's "minimise all windows" that uncovers the desktop. On X11 a window manager that
// follows the EWMH conventions does the minimising; without one a minimised window has
// nowhere to go (no icon, no task bar), so it is kept off the screen until it is shown in
// another state.
namespace pixmoor::shell {

// Window states as forms number them.
enum WindowState : std::int16_t { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// True when a window manager announces itself on the display (_NET_SUPPORTING_WM_CHECK on the
// root window, confirmed by the check window itself). False without an X11 display.
bool fncWindowManagerRunning();

// Asks the window manager to show the desktop (_NET_SHOWING_DESKTOP), hiding the windows of
// every program. False, and nothing asked, when the window manager does not offer it.
bool fncShowDesktop();

// What the shell's "minimise all windows" does: every visible top-level window of the program
// is minimised, and the window manager is asked to show the desktop where it offers that.
void subMinimizeAllWindows();

// The window's state (vbNormal, vbMinimized, vbMaximized).
WindowState fncWindowState(const QWidget* window);
// Sets the window's state; a visible window changes at once, a hidden one when it is shown.
void subSetWindowState(QWidget* window, WindowState state);
// Shows the window in its state (a minimised one stays off the screen without a window
// manager).
void subShowWindow(QWidget* window);
// Hides the window (it is no longer shown, in any state).
void subHideWindow(QWidget* window);

}  // namespace pixmoor::shell
