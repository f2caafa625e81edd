// Draws the web album's fifteen pictures (resource type "ALBUM") into a folder at build time:
// five 40 x 40 navigation buttons with white as their transparent colour, five 1 x 3000 page
// gradients and five 1 x 300 cell gradients, each from white at the top to its colour at the
// bottom. Every file is a GIF89a with a 256-entry colour table.
//
//   pixmoor_album_pictures <folder>
#include "platform/graphicengine/GifFile.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

using pixmoor::graphicengine::GifFile::Layout;

struct Gradient {
    const char* name;
    int height;
    QColor bottom;
};

constexpr int kButton = 40;

// A 1-pixel-wide column from white at the top to `bottom` at the last row, in at most 256
// steps so that the GIF keeps every colour exactly.
QImage gradient(int height, const QColor& bottom) {
    QImage image(1, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const int step = height > 1 ? (y * 255 + (height - 1) / 2) / (height - 1) : 255;
        const double t = step / 255.0;
        const auto mix = [t](int to) { return int(255 + (to - 255) * t + 0.5); };
        image.setPixel(0, y, qRgb(mix(bottom.red()), mix(bottom.green()), mix(bottom.blue())));
    }
    return image;
}

// The grey bevelled rounded square every navigation button shares, on white.
QImage buttonFace() {
    QImage image(kButton, kButton, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(1.5, 1.5, kButton - 3, kButton - 3);
    QLinearGradient bevel(outer.topLeft(), outer.bottomRight());
    bevel.setColorAt(0, QColor(236, 236, 236));
    bevel.setColorAt(1, QColor(96, 96, 96));
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(bevel);
    p.drawRoundedRect(outer, 7, 7);
    const QRectF face = outer.adjusted(3, 3, -3, -3);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, QColor(208, 208, 208));
    shade.setColorAt(1, QColor(168, 168, 168));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(face, 5, 5);
    return image;
}

// A chevron pointing left (direction -1) or right (1) whose tip stands at x = tipX.
QPolygonF chevron(double tipX, int direction) {
    const double back = tipX - direction * 9.0;
    const double thick = direction * 5.0;
    return QPolygonF({QPointF(back, 11), QPointF(back + thick, 11), QPointF(tipX + thick, 20),
                      QPointF(back + thick, 29), QPointF(back, 29), QPointF(tipX, 20)});
}

// Engraved: a light copy one pixel down and right, the dark shape above it.
void engrave(QPainter& p, const QPainterPath& shape) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 246, 246));
    p.drawPath(shape.translated(1, 1));
    p.setBrush(QColor(72, 72, 72));
    p.drawPath(shape);
}

QImage chevronButton(int direction, int count) {
    QImage image = buttonFace();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    for (int i = 0; i < count; ++i)
        shape.addPolygon(chevron(direction * 9.0 * i, direction));
    shape.setFillRule(Qt::WindingFill);
    shape = shape.simplified();
    const QPointF centre = shape.boundingRect().center();
    engrave(p, shape.translated(kButton / 2.0 - centre.x(), 0));
    return image;
}

QImage homeButton() {
    QImage image = buttonFace();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(16, 40, 120), 1));
    p.setBrush(QColor(40, 90, 210));
    p.drawPolygon(QPolygonF({QPointF(20, 9), QPointF(31, 19), QPointF(9, 19)}));
    p.drawRect(QRectF(12.5, 19, 15, 11));
    p.setBrush(QColor(200, 220, 250));
    p.drawRect(QRectF(18, 23, 4.5, 7));
    return image;
}

// White becomes transparent, so the buttons sit on any page colour.
QImage whiteTransparent(QImage image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                row[x] = 0;
    }
    return image;
}

void save(const QString& folder, const char* name, const QImage& image) {
    pixmoor::graphicengine::GifFile::write(folder + QLatin1Char('/') + QLatin1String(name), image,
                                          Layout::Full89a);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        save(folder, "FIRST.GIF", whiteTransparent(chevronButton(-1, 2)));
        save(folder, "PREVIOUS.GIF", whiteTransparent(chevronButton(-1, 1)));
        save(folder, "HOME.GIF", whiteTransparent(homeButton()));
        save(folder, "NEXT.GIF", whiteTransparent(chevronButton(1, 1)));
        save(folder, "LAST.GIF", whiteTransparent(chevronButton(1, 2)));
        const Gradient gradients[] = {
            {"VIOLET_BG.GIF", 3000, QColor(72, 53, 126)},  {"RED_BG.GIF", 3000, QColor(237, 38, 49)},
            {"GREEN_BG.GIF", 3000, QColor(47, 179, 33)},   {"GREY_BG.GIF", 3000, QColor(109, 112, 109)},
            {"YELLOW_BG.GIF", 3000, QColor(237, 243, 37)}, {"BLUE_CELL.GIF", 300, QColor(17, 63, 204)},
            {"RED_CELL.GIF", 300, QColor(148, 9, 7)},      {"GREEN_CELL.GIF", 300, QColor(8, 240, 104)},
            {"BLACK_CELL.GIF", 300, QColor(3, 4, 1)},      {"ORANGE_CELL.GIF", 300, QColor(255, 204, 52)},
        };
        for (const Gradient& g : gradients)
            save(folder, g.name, gradient(g.height, g.bottom));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
