/*
 * Paints three 32 x 32 icons in code; each function starts from the same transparent canvas and
 * returns a new image, so calls share nothing.
 */
#include "tools/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace pixmoor::ToolPictures {

namespace {

QImage canvas() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the background must be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage fncPickerImage() {
    // A dropper whose tip is the top left pixel, where the pointer's hot spot lies.
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(2, 2), QPointF(14, 14));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(12, 12, 10, 6).translated(-2, -2), 2, 2);
    p.setBrush(Qt::darkGray);
    p.drawEllipse(QRectF(18, 18, 10, 10));
    return image;
}

QImage fncHandImage() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7, 13, 18, 14), 5, 5);
    // The fingers start at x 8, 12.5, 17 and 21.5 and reach down to y 16, 3 pixels into the palm
    // that begins at 13.
    for (int finger = 0; finger < 4; ++finger)
        hand.addRoundedRect(QRectF(8 + finger * 4.5, 6, 4, 10), 2, 2);
    // Merging the shapes drops the inner outlines; with the path's default odd-even fill the
    // overlaps would also stay unfilled.
    p.drawPath(hand.simplified());
    return image;
}

QImage fncZoomBestFitImage() {
    // A frame with four arrows pointing to its corners.
    QImage image = canvas();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(5, 5, 22, 22));
    const QPointF centre(16, 16);
    for (const QPointF corner : {QPointF(9, 9), QPointF(23, 9), QPointF(9, 23), QPointF(23, 23)})
        p.drawLine(centre, corner);
    return image;
}

}  // namespace pixmoor::ToolPictures
