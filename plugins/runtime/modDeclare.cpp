/*
 * Small helpers for the template windows: placing a box in a form, taking the desktop as
 * background, opening a web page and drawing a logo. They share no state and can be called in any
 * order, except that the desktop must be grabbed before the window covers it.
 */
#include "plugins/runtime/modDeclare.h"

#include "platform/app/AppInfo.h"
#include "platform/embed/ForeignWindow.h"
#include "platform/vb/Conversions.h"
#include "plugins/runtime/frmMain.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace pixmoor::saver::modDeclare {
namespace {

// An area of 105 and an extent of 100 give 2.5, rounded to 2; an area of 107 gives 3.5, rounded to
// 4.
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
    // Mode 1 example: a box 400 high in an area of 600 goes to (600 - 550) / 2 = 25, which leaves
    // 175 below it.
    box->move(left, top);
}

void subCaptureDesktop(frmMain& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->geometry());
    QImage snapshot = embed::fncGrabDesktop();
    // A failed grab leaves the background the window already had.
    if (!snapshot.isNull())
        window.setBackgroundPicture(snapshot);
}

void subOpenWebPage(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        QDesktopServices::openUrl(url);
}

QPixmap fncMakerLogo(const QSize& size) {
    // At least one pixel each way, since a painter cannot open on a null pixmap.
    QPixmap logo(size.expandedTo(QSize(1, 1)));
    logo.fill(QColor(0xF4, 0xF4, 0xF8));
    QPainter painter(&logo);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(QColor(0x1E, 0x3A, 0x8A));
    painter.drawText(logo.rect(), Qt::AlignCenter, QString::fromUtf8(app::kCompany));
    return logo;
}

}  // namespace pixmoor::saver::modDeclare
