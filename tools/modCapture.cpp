#include "tools/modCapture.h"

#include "platform/screen/ScreenGrabber.h"
#include "platform/vb/MsgBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pixmoor::modCapture {
namespace {

void subInternalError() {
    vb::MsgBox(QStringLiteral("There was an internal error! Please try again!"), vb::vbInformation,
               QStringLiteral("INTERNAL ERROR!"));
}

QScreen* fncCaptureScreen() {
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

}  // namespace

std::int32_t fncScreenWidth() {
    const QScreen* screen = fncCaptureScreen();
    return screen ? screen->geometry().width() : 0;
}

std::int32_t fncScreenHeight() {
    const QScreen* screen = fncCaptureScreen();
    return screen ? screen->geometry().height() : 0;
}

gdi::PicturePtr fncGrabDesktop() {
    // The desktop window of X11 is the root window: the whole screen, as for window 0.
    return fncGrabArea(0, 0, 0, fncScreenWidth(), fncScreenHeight());
}

gdi::PicturePtr fncGrabArea(gdi::Handle hWnd, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height) {
    // The source: the screen, at the window's origin.
    QScreen* screen = fncCaptureScreen();
    QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    if (hWnd != 0) {
        const QWidget* window = gdi::HandleRegistry::window(hWnd);
        if (window)
            origin = window->isWindow() ? window->frameGeometry().topLeft()
                                        : window->mapToGlobal(QPoint(0, 0));
        else
            subInternalError();
    }
    if (!screen)
        subInternalError();

    // Block copy into a new bitmap. A screen that gives no pixels (a refused or failed
    // shot) is one failure: one message, and no picture.
    QImage pixels;
    if (screen && width > 0 && height > 0) {
        const QPoint at = origin + QPoint(left, top) - screen->geometry().topLeft();
        pixels = screen::grabber().grab(QRect(at, QSize(width, height)));
    }
    if (pixels.isNull()) {
        subInternalError();
        return nullptr;
    }
    const gdi::Handle bitmap =
        gdi::HandleRegistry::createBitmap(pixels.convertToFormat(QImage::Format_RGB32));
    return fncBitmapToPicture(bitmap, 0);
}

gdi::PicturePtr fncBitmapToPicture(gdi::Handle hBitmap, gdi::Handle) {
    gdi::PicturePtr picture = gdi::Picture::fromBitmapHandle(hBitmap);
    if (!picture)
        subInternalError();
    return picture;
}

}  // namespace pixmoor::modCapture
