#pragma once

// Looking for a colour in a screen picture: where the program shows a photo of a known colour.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdlib>

namespace pixmoor::test {

inline bool nearColour(QRgb p, QRgb colour, int tolerance) {
    return std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
}

// The first point of `area` in a screen picture whose colour is within `tolerance` of `colour`
// in every channel; a null point when none is.
inline QPoint findColour(const QImage& screen, const QRect& area, QRgb colour, int tolerance) {
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (nearColour(screen.pixel(x, y), colour, tolerance))
                return {x, y};
    return {};
}

// How many points of every other row and column of `area` are near `colour`.
inline int countColour(const QImage& screen, const QRect& area, QRgb colour, int tolerance) {
    const QRect inside = area.intersected(screen.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            count += nearColour(screen.pixel(x, y), colour, tolerance);
    return count;
}

}  // namespace pixmoor::test
