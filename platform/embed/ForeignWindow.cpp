/*
 * Reaches windows of other programs over the xcb connection that Qt already holds, places a widget
 * inside one of them and takes a picture of the screen. subEmbedInto() relies on fncClientRect()
 * to prove that the host exists before it touches the widget. No state is kept between calls.
 */
#include "platform/embed/ForeignWindow.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace pixmoor::embed {
namespace {

xcb_connection_t* connection() {
    if (!fncHasX11())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool fncHasX11() {
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb");
}

std::optional<QRect> fncClientRect(WindowId id) {
    xcb_connection_t* c = connection();
    if (!c || id == 0)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    // The reply call waits for the X server. For an unknown id it returns null and fills `error`,
    // which the caller has to free.
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(id)), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    // A drawable that is the root window or a pixmap is no window to live in.
    const bool isWindow = reply->root != id;
    const QRect rect(0, 0, reply->width, reply->height);
    std::free(reply);
    if (!isWindow)
        return std::nullopt;
    // A pixmap answers the geometry request too, but has no window attributes, so this second
    // question is what sorts pixmaps out.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(id)), &error);
    std::free(error);
    if (!attributes)
        return std::nullopt;
    std::free(attributes);
    return rect;
}

bool subEmbedInto(QWidget* widget, WindowId host, const QRect& geometry) {
    if (!fncClientRect(host))
        return false;
    QWindow* foreign = QWindow::fromWinId(WId(host));
    if (!foreign)
        return false;
    widget->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId();  // creates the native window so that it can be re-parented
    QWindow* own = widget->windowHandle();
    if (!own)
        return false;
    foreign->setParent(nullptr);
    own->setParent(foreign);
    widget->setGeometry(geometry);
    own->setGeometry(geometry);
    // Changing the window flags can hide a visible widget, so it needs show() even if it was on
    // screen before.
    widget->show();
    return true;
}

QImage fncGrabDesktop() {
    if (!fncHasX11())
        return QImage();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

}  // namespace pixmoor::embed
