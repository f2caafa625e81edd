#include "plugins/runtime/modDeclare.h"

#include "platform/embed/ForeignWindow.h"
#include "platform/vb/Conversions.h"
#include "plugins/runtime/frmMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pixmoor::saver::modDeclare {
namespace {

int centredStart(int area, int extent) {
    return extent >= area ? 0 : int(vb::roundHalfEven((area - extent) / 2.0));
}

}  // namespace

void subCenterPicture(QWidget* box, const QWidget* form, std::int16_t mode) {
    const QSize inner = form->contentsRect().size();
    const int left = centredStart(inner.width(), box->width());
    int top = 0;
    if (mode == 0)
        top = centredStart(inner.height(), box->height());
    else if (mode == 1)
        top = centredStart(inner.height(), box->height() + 150);
    box->move(left, top);
}

void subCaptureDesktop(frmMain& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->geometry());
    QImage snapshot = embed::fncGrabDesktop();
    if (!snapshot.isNull())
        window.setBackgroundPicture(snapshot);
}

}  // namespace pixmoor::saver::modDeclare
