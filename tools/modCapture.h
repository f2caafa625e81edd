#pragma once

#include "platform/gdi/Picture.h"

#include <cstdint>

// Reading the screen: the pixels of the whole screen, or of a rectangle of a window, copied
// into a new bitmap and wrapped in a picture object.
namespace pixmoor::modCapture {

// The size of the screen in pixels (0 without a screen).
std::int32_t fncScreenWidth();
std::int32_t fncScreenHeight();

// The whole screen.
gdi::PicturePtr fncGrabDesktop();

// The rectangle (left, top, width x height) of a window as the screen shows it, 0 standing
// for the whole screen; read through the session's screen grabber (the X server, or the
// desktop portal on Wayland). Each failing step shows "There was an internal error! Please
// try again!" and the next step runs; nullptr when no picture came of it.
gdi::PicturePtr fncGrabArea(gdi::Handle hWnd, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height);

// A picture object that owns the bitmap; the palette is always 0 here, the screen having
// none. Shows the internal-error message and gives nullptr for a handle that is no bitmap.
gdi::PicturePtr fncBitmapToPicture(gdi::Handle hBitmap, gdi::Handle hPalette);

}  // namespace pixmoor::modCapture
