#pragma once

#include "imagebox/icBitmap/TBitmap.h"

#include <QRect>

// Rendering of the visible part of an image at a display zoom. Only what the paint box shows
// is computed, in the source's own pixel format.
namespace pixmoor::imagebox::zmImageZoom {

// Fills `buffer` (sized by the caller, same depth as `source`) with nearest-neighbour samples:
// buffer pixel (i, r) is source pixel (trunc((hpos + i) / f), trunc((vpos + r) / f)) with
// f = zoom / 100, kept inside the source. Takes the source's palette.
void ZoomNearest(const TBitmap& source, int hpos, int vpos, double zoom, TBitmap& buffer);

// Averages `sourceRect` of a one-bit source onto the whole 8-bit `buffer` (grey palette):
// each buffer pixel gets the mean grey of the source pixels under it.
void ZoomHalftone(const TBitmap& source, const QRect& sourceRect, TBitmap& buffer);

}  // namespace pixmoor::imagebox::zmImageZoom
