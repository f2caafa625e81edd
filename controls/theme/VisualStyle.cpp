/*
 * Paints the theme parts with gradients and paths in the colours of one scheme. Each public call
 * first resolves the class list through kindOf; DrawThemeBackground then sets up clipping and
 * hands the part to the drawing method for that kind. Text goes to drawTextFlags after the pen
 * colour is chosen. The scheme is fixed at construction and drawing changes no member, so the
 * calls need no particular order.
 */
#include "controls/theme/VisualStyle.h"

#include "controls/theme/DrawText.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pixmoor {

namespace {

// Part numbers of the "ExplorerBar" class.
enum {
    // These numbers are the part ids that callers pass in, so they cannot be renumbered here
    // alone.
    EBP_HEADERBACKGROUND = 1,
    EBP_NORMALGROUPBACKGROUND = 5,
    EBP_NORMALGROUPCOLLAPSE = 6,
    EBP_NORMALGROUPEXPAND = 7,
    EBP_NORMALGROUPHEAD = 8,
    EBP_SPECIALGROUPBACKGROUND = 9,
    EBP_SPECIALGROUPCOLLAPSE = 10,
    EBP_SPECIALGROUPEXPAND = 11,
    EBP_SPECIALGROUPHEAD = 12,
};

// The colours fill Scheme by position, so a change to the field order in the struct must be made
// in all three lists. The thirteenth value, for example, is chevronRing: QColor(166, 166, 187) for
// Metallic.
VisualStyle::Scheme schemeFor(const QString& name) {
    if (name.compare("Metallic", Qt::CaseInsensitive) == 0)
        return {QColor(196, 200, 212), QColor(177, 179, 200), QColor(255, 255, 255),
                QColor(214, 215, 224), QColor(0, 0, 0),       QColor(126, 124, 124),
                QColor(119, 119, 146), QColor(180, 182, 199), QColor(255, 255, 255),
                QColor(230, 230, 230), QColor(240, 241, 245), QColor(240, 241, 245),
                QColor(166, 166, 187), QColor(220, 221, 231), QColor(166, 166, 187),
                QColor(77, 77, 99)};
    if (name.compare("HomeStead", Qt::CaseInsensitive) == 0)
        return {QColor(204, 217, 173), QColor(165, 189, 132), QColor(255, 252, 236),
                QColor(224, 231, 184), QColor(86, 102, 45),   QColor(114, 146, 29),
                QColor(119, 140, 64),  QColor(150, 168, 103), QColor(255, 255, 255),
                QColor(224, 231, 184), QColor(246, 246, 236), QColor(246, 246, 236),
                QColor(187, 196, 139), QColor(216, 224, 176), QColor(165, 179, 118),
                QColor(86, 102, 45)};
    // Any other name gets these colours, while GetCurrentThemeName goes on reporting the name that
    // was given.
    return {
        QColor(123, 162, 231), QColor(99, 117, 214),  QColor(255, 255, 255), QColor(198, 211, 247),
        QColor(33, 93, 198),   QColor(66, 142, 255),  QColor(0, 73, 181),    QColor(41, 93, 206),
        QColor(255, 255, 255), QColor(198, 211, 247), QColor(214, 223, 247), QColor(239, 243, 255),
        QColor(181, 196, 239), QColor(193, 211, 251), QColor(152, 177, 235), QColor(77, 97, 133)};
}

// A rectangle with its two upper corners rounded.
QPainterPath roundedTop(const QRectF& r, qreal radius) {
    // Runs clockwise from the lower left, with each curve's control point on the square corner.
    // The shape needs a width of at least twice the radius and a height of at least the radius:
    // for radius 4, 8 wide and 4 high.
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

}  // namespace

// The scheme is looked up from colorName_ because the parameter has been moved from by then.
// Members are initialised in declaration order, so colorName_ must stay declared before scheme_.
VisualStyle::VisualStyle(QString colorName, QString fileName)
    : colorName_(std::move(colorName)),
      fileName_(std::move(fileName)),
      scheme_(schemeFor(colorName_)) {}

// The first known name in the list wins and unknown ones are skipped: "Foo; BUTTON" resolves to
// Button.
VisualStyle::Kind VisualStyle::kindOf(const QString& themeClass) const {
    for (const QString& c : themeClass.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString n = c.trimmed();
        if (n.compare("ExplorerBar", Qt::CaseInsensitive) == 0)
            return Kind::ExplorerBar;
        if (n.compare("BUTTON", Qt::CaseInsensitive) == 0)
            return Kind::Button;
        if (n.compare("COMBOBOX", Qt::CaseInsensitive) == 0)
            return Kind::ComboBox;
    }
    return Kind::None;
}

// Nothing is opened or held, so there is no matching close.
bool VisualStyle::OpenThemeData(const QString& classList) const {
    return kindOf(classList) != Kind::None;
}

bool VisualStyle::GetCurrentThemeName(QString* fileName, QString* colorName) const {
    if (fileName)
        *fileName = fileName_;
    if (colorName)
        *colorName = colorName_;
    return true;
}

// Returns false, with nothing painted, for an unknown class, an empty rectangle or a part number
// the class does not accept.
bool VisualStyle::DrawThemeBackground(QPainter& p, const QString& themeClass, int part, int state,
                                      const QRect& r, const QRect& clip) {
    const Kind kind = kindOf(themeClass);
    if (kind == Kind::None || r.isEmpty())
        return false;
    // The drawing methods change pen, brush, clip and render hints freely; this save and the
    // restore below keep those changes from the caller.
    p.save();
    // Intersecting keeps a clip the caller has already set, where replacing it would let the part
    // paint outside.
    p.setClipRect(clip.intersected(r), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    bool ok = true;
    switch (kind) {
        case Kind::ExplorerBar:
            ok = part >= EBP_HEADERBACKGROUND && part <= EBP_SPECIALGROUPHEAD;
            if (ok)
                drawExplorerBar(p, part, state, r);
            break;
        case Kind::Button:
            ok = part == 1;
            if (ok)
                drawPushButton(p, state, r);
            break;
        case Kind::ComboBox:
            ok = part == 1;
            if (ok)
                drawDropButton(p, state, r);
            break;
        // Already turned away above; the case keeps the switch complete over Kind.
        case Kind::None:
            ok = false;
            break;
    }
    p.restore();
    return ok;
}

void VisualStyle::drawExplorerBar(QPainter& p, int part, int state, const QRect& r) const {
    const Scheme& s = scheme_;
    const QRectF rf(r);
    switch (part) {
        case EBP_HEADERBACKGROUND: {
            QLinearGradient g(rf.topLeft(), rf.bottomLeft());
            g.setColorAt(0, s.paneTop);
            g.setColorAt(1, s.paneBottom);
            p.fillRect(r, g);
            break;
        }
        case EBP_NORMALGROUPBACKGROUND:
        case EBP_SPECIALGROUPBACKGROUND:
            p.fillRect(r, part == EBP_SPECIALGROUPBACKGROUND ? s.specialBody : s.body);
            // Without antialiasing the one-pixel frame stays sharp.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::white);
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's
            // size, hence the -1: a body 100 wide is framed on columns 0 to 99.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        case EBP_NORMALGROUPHEAD:
        case EBP_SPECIALGROUPHEAD: {
            const bool special = part == EBP_SPECIALGROUPHEAD;
            QLinearGradient g(rf.topLeft(), rf.topRight());
            g.setColorAt(0, special ? s.specialLeft : s.headLeft);
            g.setColorAt(1, special ? s.specialRight : s.headRight);
            // The two upper corners stay unpainted, so the background drawn beforehand shows
            // there.
            p.fillPath(roundedTop(rf, 4), g);
            break;
        }
        case EBP_NORMALGROUPCOLLAPSE:
        case EBP_NORMALGROUPEXPAND:
            drawChevronButton(p, r, false, part == EBP_NORMALGROUPCOLLAPSE, state);
            break;
        case EBP_SPECIALGROUPCOLLAPSE:
        case EBP_SPECIALGROUPEXPAND:
            drawChevronButton(p, r, true, part == EBP_SPECIALGROUPCOLLAPSE, state);
            break;
        default:
            break;
    }
}

// Fits a circle into the smaller side, less 6, and puts two chevrons inside it. Both sides must
// exceed 6 for the circle to have a size.
void VisualStyle::drawChevronButton(QPainter& p, const QRect& r, bool special, bool pointsUp,
                                    int state) const {
    const Scheme& s = scheme_;
    const qreal d = qMin(r.width(), r.height()) - 6;
    // QRect::center() gives a pixel index, and the half moves it to that pixel's middle. For a 23
    // by 23 rectangle at 0, the centre is 11 and d is 17, so the circle runs from 3 to 20, with 3
    // left on each side.
    const QRectF circle(r.center().x() - d / 2 + 0.5, r.center().y() - d / 2 + 0.5, d, d);
    QColor arrow;
    if (special) {
        // The white is translucent, growing denser from alpha 55 to 80 in state 2 and 110 in state
        // 3, so the group head beneath must be painted first.
        QColor fill(255, 255, 255, state == 3 ? 110 : state == 2 ? 80 : 55);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.setBrush(fill);
        arrow = state == 2 ? s.specialHot : s.specialText;
    } else {
        p.setPen(QPen(s.chevronRing, 1));
        p.setBrush(state == 3 ? s.headRight : QColor(Qt::white));
        arrow = state == 2 ? s.headHot : s.headText;
    }
    p.drawEllipse(circle);
    // Two stacked chevrons.
    QPen pen(arrow, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal cx = circle.center().x();
    const qreal cy = circle.center().y();
    // With d at 17, w is 3.4 and h is 2.21, so each chevron is 6.8 wide and 4.42 high before the
    // pen's width.
    const qreal w = d * 0.2;
    const qreal h = d * 0.13;
    // The spacing is fixed at 4.4 between the two chevrons and does not grow with the button.
    for (qreal off : {-2.2, 2.2}) {
        const qreal y = cy + off;
        QPolygonF v;
        // y grows downwards, so the tip at y - h points up.
        if (pointsUp)
            v << QPointF(cx - w, y + h) << QPointF(cx, y - h) << QPointF(cx + w, y + h);
        else
            v << QPointF(cx - w, y - h) << QPointF(cx, y + h) << QPointF(cx + w, y - h);
        p.drawPolyline(v);
    }
}

void VisualStyle::drawPushButton(QPainter& p, int state, const QRect& r) const {
    // The half-pixel inset centres the one-pixel edge line on the outermost pixels; without it,
    // antialiasing would spread the line over two.
    const QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(rf.topLeft(), rf.bottomLeft());
    QColor edge(0, 60, 116);
    // Both stops are equal, which gives this state a flat face. States other than 3 and 4 share
    // the light face, and 2 and 5 differ from it by the inner line added below.
    if (state == 4) {
        edge = QColor(201, 199, 186);
        g.setColorAt(0, QColor(245, 244, 234));
        g.setColorAt(1, QColor(245, 244, 234));
    } else if (state == 3) {
        g.setColorAt(0, QColor(226, 225, 218));
        g.setColorAt(1, QColor(242, 241, 238));
    } else {
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(236, 235, 230));
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawRoundedRect(rf, 3, 3);
    // The two-pixel line is centred 2 inside the rectangle, so it covers 1 to 3 and meets the edge
    // line, which covers 0 to 1, without painting over it.
    if (state == 2 || state == 5) {
        // Hot (and default) buttons glow along their inner edge.
        p.setPen(QPen(state == 2 ? QColor(248, 179, 48) : QColor(105, 130, 238), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rf.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
}

// States 2 and 3 shift the scheme's face colour lighter or darker, while state 4 replaces face,
// edge and arrow with fixed colours that are the same in every scheme.
void VisualStyle::drawDropButton(QPainter& p, int state, const QRect& r) const {
    const Scheme& s = scheme_;
    const QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor face = s.dropFace;
    QColor edge = s.dropEdge;
    QColor arrow = s.dropArrow;
    if (state == 2)
        face = face.lighter(108);
    else if (state == 3)
        face = face.darker(112);
    else if (state == 4) {
        face = QColor(244, 243, 238);
        edge = QColor(209, 206, 195);
        arrow = QColor(201, 199, 186);
    }
    QLinearGradient g(rf.topLeft(), rf.bottomRight());
    g.setColorAt(0, face.lighter(112));
    g.setColorAt(1, face);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawRoundedRect(rf, 2, 2);
    const qreal cx = rf.center().x();
    const qreal cy = rf.center().y();
    // Half the arrow's width, with a floor that keeps it visible on narrow buttons: a button 17
    // wide gives 3.2, while one 10 wide would give 1.8 and gets 2.5.
    const qreal w = qMax<qreal>(2.5, rf.width() * 0.2);
    QPen pen(arrow, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(cx - w, cy - w / 2), QPointF(cx, cy + w / 2),
                             QPointF(cx + w, cy - w / 2)});
}

// The state plays no part in the result. On failure content is left untouched, so the caller needs
// its own fallback, as DrawThemePart has.
bool VisualStyle::GetThemeBackgroundContentRect(const QString& themeClass, int part, int,
                                                const QRect& r, QRect* content) const {
    const Kind kind = kindOf(themeClass);
    if (kind == Kind::None || !content)
        return false;
    QRect c = r;
    // Only the normal group head moves its left edge in, by 12. A button loses 3 on each side, so
    // 75 by 23 becomes 69 by 17, and the other parts return r unchanged.
    if (kind == Kind::ExplorerBar && part == EBP_NORMALGROUPHEAD)
        c.setLeft(r.left() + 12);
    else if (kind == Kind::Button)
        c = r.adjusted(3, 3, -3, -3);
    *content = c;
    return true;
}

// Chooses only the colour; the font is whatever the caller set on the painter, which is why
// DrawThemePart sets it first. An empty text still returns true.
bool VisualStyle::DrawThemeText(QPainter& p, const QString& themeClass, int part, int state,
                                const QString& text, unsigned flags, const QRect& r) {
    const Kind kind = kindOf(themeClass);
    if (kind == Kind::None)
        return false;
    QColor colour(Qt::black);
    if (kind == Kind::ExplorerBar) {
        // Part 12 uses the special pair of colours and the other ExplorerBar parts use the normal
        // head's pair, with state 2 picking the hot one. Buttons and combo boxes stay black except
        // in state 4.
        if (part == EBP_SPECIALGROUPHEAD)
            colour = state == 2 ? scheme_.specialHot : scheme_.specialText;
        else
            colour = state == 2 ? scheme_.headHot : scheme_.headText;
    } else if (state == 4) {
        colour = QColor(161, 161, 146);
    }
    p.save();
    p.setPen(colour);
    drawTextFlags(p, r, text, flags);
    p.restore();
    return true;
}

}  // namespace pixmoor
