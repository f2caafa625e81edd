/*
 * Converts between twips and pixels by the primary screen's logical resolution, assuming 96 dpi
 * without a GUI application or screen. The factor is rounded to a whole number first: 144 dpi
 * gives 10, so 1000 twips make 100 pixels.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace pixmoor::ui {

int twipsPerPixel() {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? static_cast<int>(std::lround(1440.0 / dpi)) : 15;
}

int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / twipsPerPixel()));
}

double pixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * twipsPerPixel();
}

}  // namespace pixmoor::ui
