#include "batch/tasks/FrameArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace pixmoor::FrameArtwork {
namespace {

using Sizes = std::array<QSize, kTileCount>;

// TL, TM, TR, L, R, BL, BM, BR.
constexpr Sizes sizes(QSize tl, QSize tm, QSize tr, QSize l, QSize r, QSize bl, QSize bm,
                      QSize br) {
    return {tl, tm, tr, l, r, bl, bm, br};
}
constexpr Sizes uniform(QSize corner, QSize middle, QSize side) {
    return {corner, middle, corner, side, side, corner, middle, corner};
}

const std::array<Sizes, kStyleCount> kSizes = {
    uniform({72, 54}, {144, 54}, {56, 170}),
    uniform({57, 42}, {40, 42}, {42, 39}),
    uniform({23, 21}, {18, 21}, {21, 12}),
    uniform({42, 28}, {24, 28}, {30, 31}),
    uniform({45, 15}, {31, 15}, {18, 34}),
    sizes({30, 45}, {18, 45}, {17, 45}, {11, 18}, {11, 18}, {30, 19}, {18, 19}, {17, 19}),
    uniform({21, 21}, {16, 21}, {21, 16}),
    uniform({70, 35}, {40, 35}, {35, 40}),
    uniform({18, 12}, {9, 12}, {12, 9}),
    uniform({18, 12}, {9, 12}, {12, 9}),
    uniform({18, 12}, {9, 12}, {12, 9}),
    uniform({18, 12}, {9, 12}, {12, 9}),
    uniform({18, 12}, {9, 12}, {12, 9}),
    uniform({18, 12}, {18, 12}, {12, 18}),
    uniform({18, 12}, {18, 12}, {12, 18}),
    uniform({18, 12}, {9, 12}, {12, 9}),
};

// Where a pixel of a tile lies along one axis of the framed image: before its first pixel
// (Start, p < 0 outside, p >= 0 inside), along its middle, or around its last pixel (End, p = 0
// on the last pixel, p > 0 outside). Tiles are placed relative to the image edges, so a
// tile pixel always has the same place whatever the image's size.
enum class Anchor { Start, Mid, End };
struct AxisPlace {
    Anchor anchor;
    int p;
};

struct Place {
    AxisPlace x, y;
};

Place placeOf(const Sizes& s, Tile tile, int x, int y) {
    const int startX = x - s[Left].width();
    const int endX = x - (s[TopRight].width() - s[Right].width());
    const int startY = y - s[TopLeft].height();
    switch (tile) {
    case TopLeft: return {{Anchor::Start, startX}, {Anchor::Start, startY}};
    case TopMiddle: return {{Anchor::Mid, 0}, {Anchor::Start, startY}};
    case TopRight: return {{Anchor::End, endX}, {Anchor::Start, startY}};
    case Left: return {{Anchor::Start, startX}, {Anchor::Mid, 0}};
    case Right: return {{Anchor::End, x}, {Anchor::Mid, 0}};
    case BottomLeft: return {{Anchor::Start, startX}, {Anchor::End, y}};
    case BottomMiddle: return {{Anchor::Mid, 0}, {Anchor::End, y}};
    case BottomRight: return {{Anchor::End, endX}, {Anchor::End, y}};
    }
    return {};
}

QRgb mix(QRgb a, QRgb b, double t) {
    auto ch = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

QRgb scaled(QRgb c, double f) {
    auto ch = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
    return qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
}

// Frames ---------------------------------------------------------------------------------

struct Stop {
    double at;
    QRgb colour;
};

// A frame moulding: its colour across the band from the outer edge (0) to the image (1),
// light from the top left, and wood grain along the band.
struct FrameLook {
    std::vector<Stop> stops;
    std::vector<Stop> topStops;  // a different top band (empty: the same as the others)
    double light;
    double grain;
};

const FrameLook& frameLook(int style) {
    static const std::array<FrameLook, kFirstShadowStyle> looks = {{
        // 0 walnut with a gilt inner lip
        {{{0, qRgb(58, 34, 18)}, {0.12, qRgb(112, 70, 40)}, {0.5, qRgb(146, 94, 52)},
          {0.84, qRgb(98, 58, 30)}, {0.88, qRgb(214, 178, 104)}, {0.94, qRgb(160, 124, 60)},
          {1, qRgb(84, 52, 24)}},
         {}, 0.16, 0.10},
        // 1 gold leaf
        {{{0, qRgb(116, 86, 18)}, {0.2, qRgb(232, 194, 92)}, {0.4, qRgb(168, 128, 38)},
          {0.6, qRgb(250, 222, 132)}, {0.8, qRgb(158, 118, 28)}, {1, qRgb(92, 66, 14)}},
         {}, 0.22, 0},
        // 2 brushed silver
        {{{0, qRgb(88, 88, 94)}, {0.3, qRgb(222, 222, 228)}, {0.7, qRgb(160, 160, 170)},
          {1, qRgb(70, 70, 76)}},
         {}, 0.2, 0.03},
        // 3 black lacquer with a gold liner
        {{{0, qRgb(16, 16, 16)}, {0.4, qRgb(52, 52, 52)}, {0.74, qRgb(30, 30, 30)},
          {0.78, qRgb(212, 172, 82)}, {0.9, qRgb(150, 110, 40)}, {0.93, qRgb(28, 28, 28)},
          {1, qRgb(20, 20, 20)}},
         {}, 0.12, 0},
        // 4 light oak
        {{{0, qRgb(118, 84, 44)}, {0.45, qRgb(188, 142, 86)}, {1, qRgb(128, 90, 50)}},
         {}, 0.18, 0.14},
        // 5 window: grey edges and a blue title band
        {{{0, qRgb(255, 255, 255)}, {0.15, qRgb(212, 208, 200)}, {0.85, qRgb(212, 208, 200)},
          {0.9, qRgb(128, 128, 128)}, {1, qRgb(64, 64, 64)}},
         {{0, qRgb(255, 255, 255)}, {0.06, qRgb(212, 208, 200)}, {0.12, qRgb(10, 36, 106)},
          {0.8, qRgb(58, 110, 196)}, {0.86, qRgb(212, 208, 200)}, {0.95, qRgb(128, 128, 128)},
          {1, qRgb(64, 64, 64)}},
         0.1, 0},
        // 6 green cord
        {{{0, qRgb(24, 56, 32)}, {0.3, qRgb(52, 104, 64)}, {0.6, qRgb(34, 78, 44)},
          {0.75, qRgb(226, 220, 190)}, {0.85, qRgb(34, 78, 44)}, {1, qRgb(20, 48, 28)}},
         {}, 0.14, 0.05},
        // 7 white carved
        {{{0, qRgb(186, 180, 170)}, {0.3, qRgb(240, 237, 228)}, {0.6, qRgb(212, 206, 196)},
          {0.8, qRgb(250, 248, 240)}, {1, qRgb(176, 170, 160)}},
         {}, 0.08, 0},
    }};
    return looks[static_cast<std::size_t>(style)];
}

QRgb colourAt(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().at)
        return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            return mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / span);
        }
    }
    return stops.back().colour;
}

enum class Edge { Top, Left, Right, Bottom };

QRgb frameColour(const FrameLook& look, Edge edge, int depth, int thickness) {
    const double t = (depth + 0.5) / thickness;
    const auto& stops = edge == Edge::Top && !look.topStops.empty() ? look.topStops : look.stops;
    QRgb c = colourAt(stops, t);
    if (look.grain > 0)
        c = scaled(c, 1 + look.grain * std::sin(depth * 1.7 + 2 * std::sin(depth * 0.37)));
    switch (edge) {
    case Edge::Top: return scaled(c, 1 + look.light);
    case Edge::Left: return scaled(c, 1 + look.light / 2);
    case Edge::Right: return scaled(c, 1 - look.light / 2);
    case Edge::Bottom: return scaled(c, 1 - look.light);
    }
    return c;
}

// Depth of a pixel from the outer edge of the band on one axis (no band: "infinite").
int depthOf(const AxisPlace& a, int startThickness, int endThickness) {
    switch (a.anchor) {
    case Anchor::Start: return a.p + startThickness;
    case Anchor::End: return endThickness - 1 - a.p;
    case Anchor::Mid: break;
    }
    return std::numeric_limits<int>::max();
}

QRgb framePixel(int style, const Sizes& s, const Place& at) {
    const FrameLook& look = frameLook(style);
    const int tLeft = s[Left].width(), tRight = s[Right].width();
    const int tTop = s[TopMiddle].height(), tBottom = s[BottomMiddle].height();
    const int dx = depthOf(at.x, tLeft, tRight);
    const int dy = depthOf(at.y, tTop, tBottom);
    const int tx = at.x.anchor == Anchor::End ? tRight : tLeft;
    const int ty = at.y.anchor == Anchor::End ? tBottom : tTop;
    const Edge vertical = at.x.anchor == Anchor::End ? Edge::Right : Edge::Left;
    const Edge horizontal = at.y.anchor == Anchor::End ? Edge::Bottom : Edge::Top;
    // Mitred corners: the band whose relative depth is smaller is on top.
    const bool inSide = dx < tx && (dy >= ty || double(dx) / tx < double(dy) / ty);
    return inSide ? frameColour(look, vertical, dx, tx) : frameColour(look, horizontal, dy, ty);
}

// Shadows --------------------------------------------------------------------------------

struct ShadowLook {
    int dx, dy;       // offset of the shadow from the image
    double softness;  // width of its blurred edge
    double strength;  // darkness where it is full
};

const ShadowLook& shadowLook(int style) {
    static const std::array<ShadowLook, kStyleCount - kFirstShadowStyle> looks = {{
        {4, 4, 3.5, 0.6},    // 8 soft, bottom right
        {-4, 4, 3.5, 0.6},   // 9 soft, bottom left
        {4, -4, 3.5, 0.6},   // 10 soft, top right
        {-4, -4, 3.5, 0.6},  // 11 soft, top left
        {0, 0, 5.5, 0.55},   // 12 glow all round
        {5, 5, 1.2, 0.7},    // 13 hard, bottom right
        {-5, 5, 1.2, 0.7},   // 14 hard, bottom left
        {2, 2, 7.0, 0.4},    // 15 faint, wide
    }};
    return looks[static_cast<std::size_t>(style - kFirstShadowStyle)];
}

// Beside the image on one axis: before its first or after its last pixel.
bool besideImage(const AxisPlace& a) {
    return (a.anchor == Anchor::Start && a.p < 0) || (a.anchor == Anchor::End && a.p > 0);
}

// The shadow's offset along an axis. Beside the image (the other axis outside it) the shadow
// starts at the image's edge rather than at its offset: the side tiles repeat along the whole
// edge, so the corners must lead into them without a step.
int offsetAlong(const AxisPlace& a, int offset, bool otherBeside) {
    if (!otherBeside)
        return offset;
    if (a.anchor == Anchor::Start)
        return std::min(offset, 0);
    if (a.anchor == Anchor::End)
        return std::max(offset, 0);
    return offset;
}

// How far a pixel lies outside the shadow on one axis.
int outside(const AxisPlace& a, int offset) {
    switch (a.anchor) {
    case Anchor::Start: return std::max(0, offset - a.p);
    case Anchor::End: return std::max(0, a.p - offset);
    case Anchor::Mid: break;
    }
    return 0;
}

double falloff(int distance, double softness) {
    if (distance <= 0)
        return 1;
    const double r = distance / softness;
    return std::exp(-2 * r * r);
}

// On the hairline round the image: the column or row just outside its start, or its last one.
bool onLine(const AxisPlace& a) {
    return (a.anchor == Anchor::Start && a.p == -1) || (a.anchor == Anchor::End && a.p == 0);
}
bool alongImage(const AxisPlace& a) {
    return a.anchor == Anchor::Mid || (a.anchor == Anchor::Start && a.p >= -1) ||
           (a.anchor == Anchor::End && a.p <= 0);
}

QRgb shadowPixel(int style, const Place& at) {
    static constexpr QRgb kPaper = qRgb(255, 255, 255);
    static constexpr QRgb kShade = qRgb(40, 40, 40);
    static constexpr QRgb kLine = qRgb(96, 96, 96);
    if ((onLine(at.x) && alongImage(at.y)) || (onLine(at.y) && alongImage(at.x)))
        return kLine;
    const ShadowLook& look = shadowLook(style);
    const int dx = offsetAlong(at.x, look.dx, besideImage(at.y));
    const int dy = offsetAlong(at.y, look.dy, besideImage(at.x));
    const double cover = falloff(outside(at.x, dx), look.softness) *
                         falloff(outside(at.y, dy), look.softness);
    return mix(kPaper, kShade, cover * look.strength);
}

// Masks ----------------------------------------------------------------------------------

QPainterPath star(QPointF centre, double outer, double inner, int points) {
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = M_PI * i / points - M_PI / 2;
        polygon << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath heart(const QRectF& r) {
    QPainterPath path;
    const double w = r.width(), h = r.height();
    path.moveTo(r.left() + w / 2, r.top() + h * 0.28);
    path.cubicTo(r.left() + w * 0.35, r.top() - h * 0.05, r.left() - w * 0.05, r.top() + h * 0.2,
                 r.left() + w * 0.08, r.top() + h * 0.5);
    path.cubicTo(r.left() + w * 0.18, r.top() + h * 0.7, r.left() + w * 0.4, r.top() + h * 0.82,
                 r.left() + w / 2, r.bottom());
    path.cubicTo(r.left() + w * 0.6, r.top() + h * 0.82, r.left() + w * 0.82, r.top() + h * 0.7,
                 r.left() + w * 0.92, r.top() + h * 0.5);
    path.cubicTo(r.left() + w * 1.05, r.top() + h * 0.2, r.left() + w * 0.65, r.top() - h * 0.05,
                 r.left() + w / 2, r.top() + h * 0.28);
    return path;
}

// A rectangle with a torn, jagged edge (fixed teeth, so the mask is the same every run).
QPainterPath torn(const QRectF& r) {
    QPolygonF polygon;
    const int teeth = 40;
    auto jag = [](int i) { return ((i * 37) % 11) - 5.0; };
    for (int i = 0; i <= teeth; ++i)
        polygon << QPointF(r.left() + r.width() * i / teeth, r.top() + jag(i));
    for (int i = 0; i <= teeth; ++i)
        polygon << QPointF(r.right() + jag(i + 7), r.top() + r.height() * i / teeth);
    for (int i = teeth; i >= 0; --i)
        polygon << QPointF(r.left() + r.width() * i / teeth, r.bottom() + jag(i + 3));
    for (int i = teeth; i >= 0; --i)
        polygon << QPointF(r.left() + jag(i + 5), r.top() + r.height() * i / teeth);
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath cloud(const QRectF& r) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(r.center(), r.width() * 0.3, r.height() * 0.28);
    const double bump = r.height() * 0.17;
    for (int i = 0; i < 9; ++i) {
        const double a = 2 * M_PI * i / 9;
        const QPointF c = r.center() + QPointF(std::cos(a) * r.width() * 0.3,
                                               std::sin(a) * r.height() * 0.28);
        path.addEllipse(c, bump, bump);
    }
    return path;
}

struct MaskLook {
    QRgb surround;
    QPainterPath (*shape)(const QRectF& area);
};

const MaskLook& maskLook(int number) {
    static const std::array<MaskLook, kMaskCount> looks = {{
        {qRgb(255, 255, 255), [](const QRectF& r) {
             QPainterPath p;
             p.addEllipse(r.adjusted(60, 50, -60, -50));
             return p;
         }},
        {qRgb(255, 255, 255), [](const QRectF& r) {
             QPainterPath p;
             p.addRoundedRect(r.adjusted(50, 50, -50, -50), 70, 70);
             return p;
         }},
        {qRgb(250, 214, 222), [](const QRectF& r) { return heart(r.adjusted(120, 60, -120, -50)); }},
        {qRgb(255, 255, 255),
         [](const QRectF& r) { return star(r.center() + QPointF(0, 20), 300, 135, 5); }},
        {qRgb(255, 255, 255), [](const QRectF& r) {
             QPainterPath p;
             p.addPolygon(QPolygonF({QPointF(r.center().x(), 30), QPointF(r.right() - 40, r.center().y()),
                                     QPointF(r.center().x(), r.bottom() - 30),
                                     QPointF(40, r.center().y())}));
             p.closeSubpath();
             return p;
         }},
        {qRgb(200, 226, 250), [](const QRectF& r) { return cloud(r); }},
        {qRgb(246, 240, 226), [](const QRectF& r) { return torn(r.adjusted(70, 60, -70, -60)); }},
        {qRgb(34, 34, 34), [](const QRectF& r) {
             QPainterPath p;
             p.setFillRule(Qt::WindingFill);
             const double radius = r.height() * 0.36;
             p.addEllipse(QPointF(r.width() * 0.32, r.center().y()), radius, radius);
             p.addEllipse(QPointF(r.width() * 0.68, r.center().y()), radius, radius);
             return p;
         }},
    }};
    return looks[static_cast<std::size_t>(number)];
}

}  // namespace

const std::array<QSize, kTileCount>& tileSizes(int style) {
    return kSizes.at(static_cast<std::size_t>(style));
}

QImage drawTile(int style, Tile tile) {
    const Sizes& s = tileSizes(style);
    QImage image(s[tile], QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Place at = placeOf(s, tile, x, y);
            row[x] = style < kFirstShadowStyle ? framePixel(style, s, at) : shadowPixel(style, at);
        }
    }
    return image;
}

QImage drawCornerExtra(CornerExtra corner) {
    // A carved rosette on the side band of style 4.
    constexpr int kStyle = 4;
    const FrameLook& look = frameLook(kStyle);
    const bool right = corner == RightTop || corner == RightBottom;
    const int band = kCornerExtraSize.width();
    QImage image(kCornerExtraSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < band; ++x) {
            const int depth = right ? band - 1 - x : x;
            image.setPixel(x, y, frameColour(look, right ? Edge::Right : Edge::Left, depth, band));
        }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(band / 2.0, kCornerExtraSize.height() / 2.0);
    painter.setPen(QPen(QColor(70, 46, 22), 1.2));
    painter.setBrush(QColor(150, 106, 58));
    painter.drawEllipse(centre, 7.0, 9.5);
    painter.setBrush(QColor(214, 176, 116));
    painter.drawEllipse(centre, 3.5, 4.5);
    return image;
}

QImage drawMask(int number) {
    const MaskLook& look = maskLook(number);
    QImage canvas(kMaskSize, QImage::Format_RGB32);
    canvas.fill(look.surround);
    {
        // No antialiasing: only pure black is see-through, so the edge must stay crisp.
        QPainter painter(&canvas);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(look.shape(QRectF(QPointF(0, 0), QSizeF(kMaskSize))));
    }
    const QList<QRgb> colours = {qRgb(0, 0, 0), look.surround};
    return canvas.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

}  // namespace pixmoor::FrameArtwork
