/*
 * Renders a button as a finished pixmap: fncButtonFace paints a rounded, gradient-filled plate on
 * white, then hands the painter to drawSymbol for the glyph. The two share the painter's state, so
 * the ink brush and the absent pen must be set before drawSymbol runs. Glyph sizes are fractions
 * of the plate's height, while margins and corner radii stay fixed in pixels.
 */
#include "plugins/slideshow/ButtonFaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pixmoor::slideshow {
namespace {

// A triangle pointing right (or left) inside `box`.
QPolygonF triangle(const QRectF& box, bool right) {
    if (right)
        return QPolygonF({box.topLeft(), QPointF(box.right(), box.center().y()), box.bottomLeft()});
    return QPolygonF({box.topRight(), QPointF(box.left(), box.center().y()), box.bottomRight()});
}

void drawSymbol(QPainter& painter, ButtonKind kind, const QRectF& area) {
    // For a button 60 high the plate is 52 high, so h is 21.84 and `unit` is a square of that side
    // around the plate's centre.
    const double h = area.height() * 0.42;
    const QPointF c = area.center();
    const QRectF unit(c.x() - h / 2, c.y() - h / 2, h, h);
    switch (kind) {
        case ButtonKind::Previous:
            // In units of h from the left of `unit`, the bar covers -0.35 to -0.2 and the
            // overlapping triangles -0.1 to 0.9 and 0.45 to 1.45; Next is the mirror image.
            painter.drawRect(QRectF(unit.left() - h * 0.35, unit.top(), h * 0.15, h));
            painter.drawPolygon(triangle(unit.translated(-h * 0.1, 0), false));
            painter.drawPolygon(triangle(unit.translated(h * 0.45, 0), false));
            break;
        case ButtonKind::Next:
            painter.drawPolygon(triangle(unit.translated(-h * 0.45, 0), true));
            painter.drawPolygon(triangle(unit.translated(h * 0.1, 0), true));
            painter.drawRect(QRectF(unit.right() + h * 0.2, unit.top(), h * 0.15, h));
            break;
        case ButtonKind::Play:
            painter.drawPolygon(triangle(unit.adjusted(h * 0.1, 0, h * 0.1, 0), true));
            break;
        case ButtonKind::Pause:
            painter.drawRect(QRectF(unit.left() + h * 0.1, unit.top(), h * 0.28, h));
            painter.drawRect(QRectF(unit.right() - h * 0.38, unit.top(), h * 0.28, h));
            break;
        case ButtonKind::Exit: {
            // drawLine ignores the brush, so the cross needs a pen, which takes its colour from
            // the ink brush.
            QPen pen(painter.brush().color(), h * 0.2, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(pen);
            painter.drawLine(unit.topLeft(), unit.bottomRight());
            painter.drawLine(unit.topRight(), unit.bottomLeft());
            break;
        }
    }
}

}  // namespace

QPixmap fncButtonFace(ButtonKind kind, const QSize& size, bool pressed) {
    QPixmap face(size);
    // A new pixmap holds undefined pixels; the fill also supplies the white outside the rounded
    // corners.
    face.fill(Qt::white);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(face.rect()).adjusted(3, 4, -3, -4);
    QLinearGradient ground(body.topLeft(), body.bottomLeft());
    ground.setColorAt(0, pressed ? QColor(0x9A, 0xA4, 0xB4) : QColor(0xF2, 0xF5, 0xFA));
    ground.setColorAt(1, pressed ? QColor(0xC8, 0xCF, 0xDA) : QColor(0xC9, 0xD2, 0xE0));
    painter.setPen(QPen(QColor(0x6B, 0x77, 0x8A), 1));
    painter.setBrush(ground);
    painter.drawRoundedRect(body, 8, 8);
    const QColor ink =
        kind == ButtonKind::Exit ? QColor(0xB0, 0x24, 0x24) : QColor(0x23, 0x3A, 0x5E);
    // Without this the outline pen of the plate would also edge the symbol.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    drawSymbol(painter, kind, pressed ? body.translated(1, 1) : body);
    return face;
}

}  // namespace pixmoor::slideshow
