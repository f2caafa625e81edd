/*
 * Derives twips per pixel from the logical dpi of a widget, or of the primary screen when no
 * widget is given; without a screen it counts on 96 dpi.
 */
#include "controls/common/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pixmoor {

namespace {
double logicalDpi(const QWidget* w, bool horizontal) {
    if (w)
        return horizontal ? w->logicalDpiX() : w->logicalDpiY();
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    return horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
}
}  // namespace

double twipsPerPixelX(const QWidget* w) {
    const double dpi = logicalDpi(w, true);
    // At 144 dpi this gives 10; a dpi of zero or less gives 15 instead of a division by zero.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double twipsPerPixelY(const QWidget* w) {
    const double dpi = logicalDpi(w, false);
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

}  // namespace pixmoor
