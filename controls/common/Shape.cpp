/*
 * Draws a one-pixel frame along the inside of the widget's edges and asks for a repaint whenever
 * its colour is set.
 */
#include "controls/common/Shape.h"

#include <QPainter>

namespace pixmoor {

Shape::Shape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Shape::setBorderColor(const QColor& c) {
    borderColor_ = c;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(borderColor_, 1));
    p.setBrush(Qt::NoBrush);
    // The pen reaches one pixel past the given size, hence the minus one.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

}  // namespace pixmoor
