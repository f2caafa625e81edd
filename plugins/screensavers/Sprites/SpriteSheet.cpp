#include "plugins/screensavers/Sprites/SpriteSheet.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace pixmoor::saver::sprites {
namespace {

// A ball of the given colour with a light spot, leaving a margin around it in its cell.
void drawBall(QPainter& painter, const QSize& cell, const QColor& colour) {
    const QPointF centre(cell.width() / 2.0, cell.height() / 2.0);
    const double radius = cell.width() * 0.4;
    QRadialGradient shade(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    shade.setColorAt(0.0, colour.lighter(180));
    shade.setColorAt(0.5, colour);
    shade.setColorAt(1.0, colour.darker(220));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(centre, radius, radius);
}

// A jumping figure in a red coat with a white hat brim and a sack, in one of three poses:
// 0 rising (arms up, legs together), 1 at the top or landing (arms out, knees bent),
// 2 falling (arms high, legs apart).
void drawFigure(QPainter& painter, int pose) {
    const QColor coat(200, 30, 36);
    const QColor trim(245, 245, 240);
    const QColor skin(250, 205, 170);
    const QColor boots(40, 30, 30);
    painter.setPen(Qt::NoPen);

    // Legs and boots.
    const int spread = pose == 2 ? 18 : 8;
    const int bend = pose == 1 ? 10 : 0;
    painter.setBrush(coat.darker(130));
    painter.drawRoundedRect(QRectF(65 - spread - 10, 108 - bend, 14, 30), 5, 5);
    painter.drawRoundedRect(QRectF(65 + spread - 4, 108 - bend, 14, 30), 5, 5);
    painter.setBrush(boots);
    painter.drawRoundedRect(QRectF(65 - spread - 14, 134 - bend, 20, 10), 4, 4);
    painter.drawRoundedRect(QRectF(65 + spread - 6, 134 - bend, 20, 10), 4, 4);

    // Arms: raised, held out or high.
    const int armY = pose == 1 ? 70 : (pose == 2 ? 40 : 52);
    painter.setBrush(coat);
    painter.drawRoundedRect(QRectF(22, armY, 22, 12), 6, 6);
    painter.drawRoundedRect(QRectF(86, armY, 22, 12), 6, 6);
    painter.setBrush(skin);
    painter.drawEllipse(QPointF(20, armY + 6), 6, 6);
    painter.drawEllipse(QPointF(110, armY + 6), 6, 6);

    // Body with a white hem and a belt.
    painter.setBrush(coat);
    painter.drawRoundedRect(QRectF(40, 58, 50, 56), 16, 16);
    painter.setBrush(trim);
    painter.drawRect(QRectF(40, 106, 50, 8));
    painter.setBrush(boots);
    painter.drawRect(QRectF(40, 86, 50, 6));
    painter.setBrush(QColor(230, 190, 40));
    painter.drawRect(QRectF(60, 85, 10, 8));

    // Head, beard and hat.
    painter.setBrush(skin);
    painter.drawEllipse(QPointF(65, 44), 15, 15);
    painter.setBrush(trim);
    QPainterPath beard;
    beard.moveTo(50, 46);
    beard.quadTo(65, 76, 80, 46);
    beard.closeSubpath();
    painter.drawPath(beard);
    painter.setBrush(coat);
    QPainterPath hat;
    hat.moveTo(48, 34);
    hat.lineTo(82, 34);
    hat.lineTo(pose == 2 ? 58 : 92, 12);
    hat.closeSubpath();
    painter.drawPath(hat);
    painter.setBrush(trim);
    painter.drawRoundedRect(QRectF(46, 30, 38, 8), 4, 4);
    painter.drawEllipse(QPointF(pose == 2 ? 58 : 92, 12), 6, 6);
    painter.setBrush(QColor(30, 30, 60));
    painter.drawEllipse(QPointF(60, 42), 2, 2);
    painter.drawEllipse(QPointF(70, 42), 2, 2);
}

// One cell drawn on transparency: what it covers becomes opaque in the mask.
QImage drawSpriteCell(const SpriteTemplate& sprites, int index) {
    static const QColor kBalls[3] = {QColor(220, 40, 40), QColor(40, 110, 230),
                                     QColor(250, 200, 30)};
    QImage cell(sprites.cell, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing);
    if (sprites.ballPerCell)
        drawBall(painter, sprites.cell, kBalls[index]);
    else
        drawFigure(painter, index);
    return cell;
}

}  // namespace

QImage fncMakeSpriteSheet(const SpriteTemplate& sprites) {
    const int w = sprites.cell.width();
    const int h = sprites.cell.height();
    QImage sheet(w * 3, h * 2, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (int index = 0; index < 3; ++index) {
        const QImage cell = drawSpriteCell(sprites, index);
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            auto* picture = reinterpret_cast<QRgb*>(sheet.scanLine(y)) + index * w;
            auto* mask = reinterpret_cast<QRgb*>(sheet.scanLine(h + y)) + index * w;
            for (int x = 0; x < w; ++x) {
                // Premultiplied: a transparent pixel is black already; any coverage is opaque.
                picture[x] = from[x] | 0xFF000000u;
                mask[x] = qAlpha(from[x]) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
            }
        }
    }
    return sheet;
}

}  // namespace pixmoor::saver::sprites
