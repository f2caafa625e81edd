#pragma once

#include "platform/gdi/HandleRegistry.h"

#include <QImage>
#include <QRect>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QEvent;
class QObject;
class QWidget;

// A live mirror image under one window: the window's bottom lines, flipped, fading towards the
// bottom and shifted sideways along a moving wave, redrawn every 50 ms in a band directly
// below the window (inside the window that holds it). The band lets clicks through to what
// lies under it.
namespace pixmoor::saver::Reflection {

// The number of the errors that Attach raises (the base of application-defined codes).
inline constexpr std::int32_t kErrNumber = std::int32_t(0x80040000u);
// The band's refresh interval, its side margins, its highest height and its constant alpha.
inline constexpr int kRefreshMs = 50;
inline constexpr int kMargin = 20;
inline constexpr int kMaxHeight = 128;
inline constexpr int kConstantAlpha = 192;

// The wave table: entry i = 35 x sin(2 pi x 4 i / 256), rounded half to even.
using WaveTable = std::array<std::int32_t, 257>;
const WaveTable& mlngWave();

// Starts reflecting window `hwnd`. Throws vb::Err kErrNumber with source "Reflection::Attach()"
// when a window is attached already ("Only one window supported in this version") or `hwnd` is
// no window ("Not a valid window"), and with source "Reflection::Create()" when the band cannot
// be made ("Could not create window"); nothing is left attached then.
void Attach(gdi::Handle hwnd);
// Stops reflecting; harmless when nothing is attached, also twice.
void Detach();
bool fncAttached();

// The band (null when none), for tests.
QWidget* fncReflectionWindow();

// The band's rectangle for a target rectangle: 20 pixels wider on each side, directly below
// it, half the target's height but at most 128.
QRect fncReflectionRect(const QRect& target);

// Fills `bitmap` (its size is the band's) from `capture`, the target's bottom lines as the
// window shows them (the capture's last line is the target's bottom line), at clock `ms`:
// band line y from the top shows the target's line 3 + y from the bottom, alpha
// (255 x (h - 1 - y)) \ h, colours premultiplied, shifted sideways along the wave; pixels whose
// source lies outside the capture are transparent.
void subComputeReflection(const QImage& capture, QImage& bitmap, std::uint32_t ms);

// The bitmap of the band, made again only when its size changes. False (and no bitmap) when
// it cannot be made.
bool fncEnsureBitmap(int width, int height);
void subFreeBitmap();
const QImage& fncBitmap();

// The bottom `lines` lines of `window` as it shows itself, at its full width.
QImage fncCaptureWindow(QWidget* window, int lines);

// Moves the band under `target` (a rectangle in the coordinates of the window that holds the
// target) and renders it.
void subReposition(const QRect& target);
// Renders the band from the target's current look.
void subRender();

// The target's event filter: keeps the band under it as it moves or changes size.
bool fncWindowProc(QObject* window, QEvent* event);
// The 50 ms timer: repositions and renders the band.
void subTimerProc();

// Writes `texts`, joined with ", ", to the debug log (category "pixmoor.reflection").
void subTrace(const QStringList& texts);

// The millisecond clock of the wave's phase (null: the system's). For tests.
using Clock = std::function<std::uint32_t()>;
Clock setClock(Clock clock);

}  // namespace pixmoor::saver::Reflection
