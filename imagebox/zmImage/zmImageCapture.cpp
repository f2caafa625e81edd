// Screen capture into the image control: what the screen shows of a window, or of the whole
// desktop.
#include "imagebox/zmImage/TzmImage.h"

#include "imagebox/icBitmap/icErrors.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <new>

namespace pixmoor::imagebox {

namespace {

// The window's rectangle on the screen, frame included.
QRect WindowRect(const QWidget& window) {
    if (window.isWindow())
        return window.frameGeometry();
    return QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
}

// The screen pixels of `area` (desktop coordinates), as the platform gives them; null when it
// gives none.
QImage GrabScreen(QScreen& screen, const QRect& area) {
    const QRect desktop = screen.geometry();
    const QPixmap pixmap = screen.grabWindow(0, area.x() - desktop.x(), area.y() - desktop.y(),
                                             area.width(), area.height());
    return pixmap.toImage();
}

}  // namespace

void TzmImage::CaptureWindow(gdi::Handle window) {
    QWidget* widget = gdi::HandleRegistry::window(window);
    if (!widget)
        return;
    CaptureArea(WindowRect(*widget));
}

void TzmImage::CaptureScreen() {
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    CaptureArea(screen ? screen->geometry() : QRect());
}

void TzmImage::CaptureArea(const QRect& area) {
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (screen) {
        // The part outside the screen is cut off.
        const QRect visible = area.intersected(screen->geometry());
        const QImage pixels = visible.isEmpty() ? QImage() : GrabScreen(*screen, visible);
        if (!pixels.isNull()) {
            // Handed in like any bitmap, which the control deletes once copied. Capture
            // failures are silent.
            const bool release = FReleaseBMPHandle;
            FReleaseBMPHandle = false;
            try {
                SetBMPHandle(gdi::HandleRegistry::createBitmap(pixels));
            } catch (const EImageBoxError&) {
            } catch (const std::bad_alloc&) {
            }
            FReleaseBMPHandle = release;
        }
    }
    if (ColorFormat() == cfNone)
        Clear();
}

}  // namespace pixmoor::imagebox
