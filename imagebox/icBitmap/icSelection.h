#pragma once

// The circle and the arc through three points, used by the drawing members Circle3XY and
// Arc3XY. The selection, red-eye, blank-test and colour-count operations are members of
// TicBitmap (icSelection.cpp).

#include "imagebox/icBitmap/TicBitmap.h"

namespace pixmoor::imagebox {

struct TCircle3 {
    bool ok = false;
    int cx = 0, cy = 0, r = 0;
    // On which side of the chord P1-P3 the point P2 lies; the arc runs P3 to P1 when true.
    bool direction = false;
};

struct TArc3 {
    bool ok = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int startX = 0, startY = 0, endX = 0, endY = 0;
};

// The circle through P1, P2, P3 from two perpendicular bisectors; not ok (all zero) when the
// points give no circle (on one line, or fewer than two usable bisectors).
TCircle3 CircleFrom3Points(int x1, int y1, int x2, int y2, int x3, int y3);

// The bounding box (right and bottom exclusive) and start and end points of the arc from P1
// over P2 to P3, as the canvas's arc takes them; not ok (all zero) when there is no circle.
TArc3 ArcFrom3Points(int x1, int y1, int x2, int y2, int x3, int y3);

}  // namespace pixmoor::imagebox
