/*
 * Paints the chevron strip on the first call and returns the same image afterwards. The colours
 * come from a table with one row per scheme; makeStrip walks its rows and drawCell paints one cell
 * at a time.
 */
#include "controls/taskpane/imgbuttons.h"

#include <QPainter>
#include <QPainterPath>

namespace pixmoor {

namespace {

struct RowColours {
    QColor specialEnd, specialButton, specialRing;  // special header's right end, its button
    QColor normalEnd, normalRing, normalArrow;      // normal header's right end, its button
};

void drawCell(QPainter& p, int x, int y, const QColor& back, const QColor& fill, const QColor& ring,
              const QColor& arrow, bool pointsUp) {
    p.fillRect(x, y, 17, 17, back);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ring, 1));
    p.setBrush(fill);
    // The half-pixel inset lets the 1-pixel ring around a 16-pixel circle reach exactly from x to
    // x + 17, the full width of the cell.
    p.drawEllipse(QRectF(x + 0.5, y + 0.5, 16, 16));
    QPen pen(arrow, 1.5);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal cx = x + 8.5;
    // Each chevron is 3 high around cy: the upper spans y + 5 to y + 8, the lower y + 9 to y + 12,
    // balanced about the cell's middle at y + 8.5.
    for (qreal cy : {y + 6.5, y + 10.5}) {
        QPainterPath v;
        if (pointsUp) {
            v.moveTo(cx - 3, cy + 1.5);
            v.lineTo(cx, cy - 1.5);
            v.lineTo(cx + 3, cy + 1.5);
        } else {
            v.moveTo(cx - 3, cy - 1.5);
            v.lineTo(cx, cy + 1.5);
            v.lineTo(cx + 3, cy - 1.5);
        }
        p.drawPath(v);
    }
}

QImage makeStrip() {
    // A new QImage holds undefined pixels; the eight cells tile 68 x 34 exactly, so drawCell's
    // background fill leaves none unset.
    QImage strip(68, 34, QImage::Format_RGB32);
    QPainter p(&strip);
    const RowColours rows[2] = {
        // Metallic
        {QColor(180, 182, 199), QColor(98, 98, 128), QColor(220, 221, 231), QColor(214, 215, 224),
         QColor(166, 166, 187), QColor(60, 60, 90)},
        // HomeStead
        {QColor(150, 168, 103), QColor(96, 116, 48), QColor(224, 231, 184), QColor(224, 231, 184),
         QColor(187, 196, 139), QColor(86, 102, 45)},
    };
    for (int r = 0; r < 2; ++r) {
        const RowColours& c = rows[r];
        const int y = r * 17;
        drawCell(p, 0, y, c.specialEnd, c.specialButton, c.specialRing, Qt::white, false);
        drawCell(p, 17, y, c.specialEnd, c.specialButton, c.specialRing, Qt::white, true);
        drawCell(p, 34, y, c.normalEnd, Qt::white, c.normalRing, c.normalArrow, false);
        drawCell(p, 51, y, c.normalEnd, Qt::white, c.normalRing, c.normalArrow, true);
    }
    return strip;
}

}  // namespace

const QImage& imgbuttons() {
    static const QImage strip = makeStrip();
    return strip;
}

}  // namespace pixmoor
