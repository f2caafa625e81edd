/*
 * Paints the shared reflection bitmap over what lies below the band and hands the watched widget's
 * events to fncWindowProc.
 */
#include "plugins/screensavers/Reflection/ReflectionWindow.h"

#include "plugins/screensavers/Reflection/Reflection.h"

#include <QPainter>

namespace pixmoor::saver {

ReflectionWindow::ReflectionWindow(QWidget* holder) : QWidget(holder) {
    setObjectName(QStringLiteral("Reflection"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ReflectionWindow::paintEvent(QPaintEvent*) {
    const QImage& bitmap = Reflection::fncBitmap();
    if (bitmap.isNull())
        return;
    QPainter painter(this);
    // The opacity multiplies each pixel's own alpha: 192 / 255 is about 0.75, so an alpha of 253
    // acts as about 190.
    painter.setOpacity(Reflection::kConstantAlpha / 255.0);
    painter.drawImage(0, 0, bitmap);
}

bool ReflectionWindow::eventFilter(QObject* watched, QEvent* event) {
    Reflection::fncWindowProc(watched, event);
    return QWidget::eventFilter(watched, event);
}

}  // namespace pixmoor::saver
