/*
 * Reads the area through Qt's primary screen, where window id 0 stands for the root window;
 * without a screen, or for an empty area, the image is null.
 */
#include "platform/screen/XScreenGrabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace pixmoor::screen {

QImage XScreenGrabber::grab(const QRect& area) {
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen || area.isEmpty())
        return {};
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

}  // namespace pixmoor::screen
