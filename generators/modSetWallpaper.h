#pragma once

#include "batch/BatchImageBox.h"

#include <QString>

#include <cstdint>

// The desktop wallpaper from the previewed image.
namespace pixmoor::modSetWallpaper {

// Saves the image of `box` as a bitmap "<documents folder>/<baseName>-<n>.bmp" (the folder is
// created when missing; n is one above the numbers of the bitmaps already there, so that the
// desktop sees a new file each time) and makes it the desktop wallpaper: style 0 tiled, 1
// centred, 2 stretched; once the desktop has taken it, the numbered bitmaps of earlier sets are
// removed. Any other style only saves the bitmap. With no image in the box a message says so
// and nothing is written or set. A bitmap that cannot be written gives the permission message;
// the desktop's refusal gives its own message, and the bitmaps of earlier sets stay. Other
// errors go to the global error handler as "fncSetAsWallpaper".
void fncSetAsWallpaper(std::int16_t style, BatchImageBox& box, const QString& baseName);

// Sets the bitmap as the wallpaper in a style (0..2) through the desktop's backend. False,
// after a message that says why, when the desktop did not take it.
bool fncApplyWallpaper(const QString& bitmapPath, std::int16_t style);

}  // namespace pixmoor::modSetWallpaper
