/*
 * Replays Windows metafiles as QPainter calls on a QImage. render() hands the data to playEmf or
 * playWmf, which check the header, build the transform that fits the picture's frame to the
 * output, and walk the records; each record is cut out as a bounded Bytes window and translated
 * into calls on a Player. The Player holds the drawing state both formats share: mapping, clip,
 * selected objects, current point and open path. Its mapping and clip have to be pushed to the
 * painter by apply() before the next drawing call. Damaged input ends the walk or skips a drawing,
 * leaving what was painted so far.
 */
#include "batch/loading/Metafile.h"

#include "imagebox/icBitmap/codecs/BmpCodec.h"
#include "imagebox/icBitmap/icErrors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace pixmoor::Metafile {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr quint32 kEmfSignature = 0x464D4520u;  // " EMF"
constexpr int kEmrHeader = 1;
constexpr int kPlaceableSize = 22;
// Bounds the memory a run of save records can claim, since each saved state holds fonts, brushes
// and a clip path.
constexpr int kMaxSavedStates = 1024;
// Both headers store their object count in 16 bits, so this is the most they can ask for.
constexpr int kMaxObjects = 65535;
// Coordinates beyond this (after mapping) are damage, not drawing.
constexpr double kMaxCoordinate = 1e6;

// Little-endian reads from a window of the data; reads outside it give 0 and mark the
// window as overrun, so a damaged record never reads past its end.
class Bytes {
public:
    Bytes(const char* data, qsizetype size) : data_(data), size_(size) {}
    qsizetype size() const { return size_; }
    const char* data() const { return data_; }
    // Comparing length with size_ - offset avoids the sum offset + length, which could overflow
    // for values read from a file. A zero length at the very end is accepted: in a window of 10
    // bytes has(10, 0) is true and has(10, 1) is false.
    bool has(qsizetype offset, qsizetype length) const {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }
    // Offsets in the new window count from 0 again. A range that does not fit gives an empty
    // window, whose reads return 0.
    Bytes sub(qsizetype offset, qsizetype length) const {
        return has(offset, length) ? Bytes(data_ + offset, length) : Bytes(nullptr, 0);
    }
    quint16 u16(qsizetype offset) const { return read<quint16>(offset); }
    qint16 i16(qsizetype offset) const { return read<qint16>(offset); }
    quint32 u32(qsizetype offset) const { return read<quint32>(offset); }
    qint32 i32(qsizetype offset) const { return read<qint32>(offset); }
    // NaN and infinity become 0, because these values end up in transforms, where one such term
    // would spoil the coordinates mapped through it.
    float f32(qsizetype offset) const {
        const quint32 bits = u32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    quint8 u8(qsizetype offset) const { return has(offset, 1) ? quint8(data_[offset]) : 0; }

private:
    template <typename T>
    T read(qsizetype offset) const {
        if (!has(offset, qsizetype(sizeof(T))))
            return T(0);
        return qFromLittleEndian<T>(data_ + offset);
    }
    const char* data_;
    qsizetype size_;
};

// The lowest byte is red, the reverse of Qt's own packed colours: 0x000000FF is pure red and
// 0x00FF0000 pure blue. The top byte is ignored.
QColor colorRef(quint32 c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A packed device-independent bitmap (information header, colours, rows) as a picture, with
// whether its rows run bottom-up.
struct Dib {
    // Null when the bitmap could not be decoded; users of a Dib test this first.
    QImage image;
    bool bottomUp = true;
};

// Joins both windows behind a 14-byte file header and lets the BMP codec decode the result. With a
// 40-byte header and no colours the rows start at byte 54, and 12 bytes of rows make a file size
// of 66. A bad header or an EImageBoxError from the codec gives a Dib with a null image.
Dib decodeDib(Bytes info, Bytes bits) {
    Dib dib;
    const quint32 headerSize = info.u32(0);
    if (headerSize < 12 || !info.has(0, headerSize))
        return dib;
    // A file header in front makes it a BMP file for the image box's reader.
    const quint32 offset = 14 + quint32(info.size());
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(offset + quint32(bits.size()), file.data() + 2);
    qToLittleEndian<quint32>(offset, file.data() + 10);
    file.append(info.data(), info.size());
    file.append(bits.data(), bits.size());
    // Headers of 40 bytes or more store a signed height at offset 8, where a negative value means
    // top-down rows. The 12-byte header has no such sign, so the default of bottom-up stands.
    if (headerSize >= 40)
        dib.bottomUp = info.i32(8) > 0;
    try {
        imagebox::TBitmap bitmap;
        imagebox::codecs::ReadResult result;
        imagebox::codecs::BmpCodec::Read(imagebox::codecs::SpanOf(file), bitmap, result);
        dib.image = bitmap.ToQImage();
    } catch (const imagebox::EImageBoxError&) {
    }
    return dib;
}

// A packed DIB whose bits follow its header and colours directly (WMF records, pattern
// brushes).
Dib decodePackedDib(Bytes packed) {
    // The rows begin after header, colour table and masks, so their sizes are added up and the
    // window is split there. A 40-byte header with 4 bits per pixel and no colour count has 16
    // colours of 4 bytes, so the rows start at 104; a 12-byte header with 8 bits has 256 entries
    // of 3 bytes, so they start at 780.
    const quint32 headerSize = packed.u32(0);
    if (headerSize < 12 || !packed.has(0, headerSize))
        return {};
    quint32 colours = 0;
    int bitCount = 0;
    if (headerSize == 12) {
        bitCount = packed.u16(10);
    } else {
        bitCount = packed.u16(14);
        colours = packed.u32(32);
    }
    // The three 4-byte masks follow as separate data for the 40-byte header; longer headers count
    // them in headerSize, so adding 12 there would misplace the rows.
    const bool bitfields = headerSize >= 40 && packed.u32(16) == 3 && headerSize == 40;
    // A count of zero means the full palette for the depth; above 8 bits per pixel it means that
    // there is no table.
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    const qsizetype entry = headerSize == 12 ? 3 : 4;
    const qsizetype infoSize = qsizetype(headerSize) +
                               qsizetype(std::min<quint32>(colours, 256)) * entry +
                               (bitfields ? 12 : 0);
    if (!packed.has(0, infoSize))
        return {};
    return decodeDib(packed.sub(0, infoSize), packed.sub(infoSize, packed.size() - infoSize));
}

// One slot of the object table. The kind tells which member is meaningful; None marks the slot as
// free for createObject, while Other occupies it without anything that can be selected.
struct GdiObject {
    enum Kind { None, Pen, Brush, Font, Other };
    explicit GdiObject(Kind k = None) : kind(k) {}
    Kind kind;
    QPen pen;
    QBrush brush;
    QFont font;
    double escapement = 0;  // degrees, counter-clockwise
};

// What a save record stores and a restore record brings back. Pen, brush and text settings are
// handed to the painter at drawing time, mapping and clip through Player::apply(). An open path is
// not part of it.
struct DcState {
    // Width 0 makes the pen cosmetic: one pixel wide at any scale.
    QPen pen{QColor(Qt::black), 0};
    QBrush brush{Qt::white};
    QFont font;
    double escapement = 0;
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    int bkMode = 2;  // 1 transparent, 2 opaque
    quint32 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPainter::CompositionMode penMode = QPainter::CompositionMode_SourceOver;
    QPointF current;
    int mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    bool clipped = false;
    QPainterPath clip;  // in device coordinates
};

// Mix modes without a case here draw as a plain overwrite. The RasterOp modes need a paint engine
// that supports them, which painting on a QImage provides.
QPainter::CompositionMode rop2Mode(quint32 rop2) {
    switch (rop2) {
        case 6:
            return QPainter::RasterOp_NotDestination;
        case 7:
            return QPainter::RasterOp_SourceXorDestination;
        case 9:
            return QPainter::RasterOp_SourceAndDestination;
        case 15:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

QPainter::CompositionMode ropMode(quint32 rop) {
    switch (rop) {
        case 0x008800C6u:  // SRCAND
            return QPainter::RasterOp_SourceAndDestination;
        case 0x00EE0086u:  // SRCPAINT
            return QPainter::RasterOp_SourceOrDestination;
        case 0x00660046u:  // SRCINVERT
            return QPainter::RasterOp_SourceXorDestination;
        case 0x00330008u:  // NOTSRCCOPY
            return QPainter::RasterOp_NotSource;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle hatchStyle(quint32 hatch) {
    switch (hatch) {
        case 0:
            return Qt::HorPattern;
        case 1:
            return Qt::VerPattern;
        case 2:
            return Qt::FDiagPattern;
        case 3:
            return Qt::BDiagPattern;
        case 4:
            return Qt::CrossPattern;
        default:
            return Qt::DiagCrossPattern;
    }
}

// The style packs three fields: the line style in the low four bits, the end cap in bits 8 to 11
// and the join in bits 12 to 15. 0x2201 is a dashed line with flat caps and mitre joins. The width
// is in logical units and scales with the drawing, except that zero gives a cosmetic pen.
QPen makePen(quint32 style, double width, quint32 colour) {
    if ((style & 0x0F) == 5)
        return QPen(Qt::NoPen);
    QPen pen(colorRef(colour));
    pen.setWidthF(width);
    pen.setCosmetic(width <= 0);
    switch (style & 0x0F) {
        case 1:
            pen.setStyle(Qt::DashLine);
            break;
        case 2:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
    }
    switch (style & 0x0F00) {
        case 0x0100:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case 0x0200:
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
    }
    switch (style & 0xF000) {
        case 0x1000:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case 0x2000:
            pen.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// The hatch counts for style 2 alone. An unknown style falls back to a solid brush, so the shape
// is still filled.
QBrush makeBrush(quint32 style, quint32 colour, quint32 hatch) {
    switch (style) {
        case 0:
            return QBrush(colorRef(colour));
        case 1:
            return QBrush(Qt::NoBrush);
        case 2:
            return QBrush(colorRef(colour), hatchStyle(hatch));
        default:
            return QBrush(colorRef(colour));
    }
}

// The sign of the height is dropped, so -16 and 16 both give 16 pixels; zero gives 12. A weight of
// zero leaves the font's default weight, and an empty face name selects a generic family.
QFont makeFont(qint32 height, qint32 weight, bool italic, bool underline, bool strikeOut,
               const QString& face) {
    QFont font(face.isEmpty() ? QStringLiteral("Sans Serif") : face);
    // The font's size is in logical units: the painter's transform scales it like a shape.
    font.setPixelSize(std::clamp(std::abs(height) == 0 ? 12 : std::abs(height), 1, 1 << 16));
    if (weight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(weight), 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

// The drawing state machine shared by both metafile kinds.
class Player {
public:
    // The object table gets its full size here and does not grow later; the object methods ignore
    // an index beyond it. The closing apply() gives the painter its output transform even when no
    // mapping record follows.
    Player(QPainter& painter, QTransform deviceToOutput, int objectCount)
        : painter_(painter),
          deviceToOutput_(deviceToOutput),
          objects_(std::size_t(std::clamp(objectCount, 0, kMaxObjects))) {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        apply();
    }

    // Returned by reference so that the record players can set colours, modes and alignment
    // directly. A change to mapping or clip made this way does not reach the painter until a
    // method that calls apply() runs.
    DcState& state() { return state_; }
    // Window-to-viewport mapping is fixed for placeable WMF (its frame is the viewport).
    void setFixedViewport(bool fixed) { fixedViewport_ = fixed; }

    // Mapping -----------------------------------------------------------------------------
    void setWindowOrg(QPointF p) { state_.windowOrg = p, apply(); }
    // transform() divides by the window extent, so an extent with a zero side is dropped and the
    // former one stays in force.
    void setWindowExt(QSizeF s) {
        if (s.width() != 0 && s.height() != 0)
            state_.windowExt = s, apply();
    }
    void setViewportOrg(QPointF p) {
        if (!fixedViewport_)
            state_.viewportOrg = p, apply();
    }
    void setViewportExt(QSizeF s) {
        if (!fixedViewport_ && s.width() != 0 && s.height() != 0)
            state_.viewportExt = s, apply();
    }
    void setMapMode(int mode) {
        if (!fixedViewport_)
            state_.mapMode = mode, apply();
    }
    void setWorld(const QTransform& t) { state_.world = t, apply(); }
    // Qt multiplies row vectors, so in a * b the matrix a acts first. Mode 2 therefore applies t
    // before the present world transform and mode 3 after it: with a world scale of 2, a
    // translation by 10 moves the result by 20 in mode 2 and by 10 in mode 3.
    void modifyWorld(const QTransform& t, quint32 mode) {
        if (mode == 1)
            state_.world = QTransform();
        else if (mode == 2)
            state_.world = t * state_.world;
        else if (mode == 3)
            state_.world = state_.world * t;
        else if (mode == 4)
            state_.world = t;
        apply();
    }
    // Units of the fixed mapping modes, in device pixels per logical unit.
    void setDevicePixelsPerMillimetre(double x, double y) { pxPerMm_ = QSizeF(x, y); }

    // State ---------------------------------------------------------------------------------
    void saveDc() {
        if (saved_.size() < std::size_t(kMaxSavedStates))
            saved_.push_back(state_);
    }
    // With three states saved, -1 restores the third and leaves two, while 1 restores the first
    // and leaves none. Zero and levels that do not exist change nothing.
    void restoreDc(int which) {
        // Negative: relative to the newest; positive: the absolute level.
        const int count = int(saved_.size());
        const int keep = which < 0 ? count + which : which - 1;
        if (keep < 0 || keep >= count)
            return;
        // Copied before the resize, which destroys this element.
        state_ = saved_[std::size_t(keep)];
        saved_.resize(std::size_t(keep));
        apply();
    }
    // The rectangle is mapped to device coordinates at once, because a clip keeps its place when
    // later records change the mapping. It is held as a path since a world transform may have
    // rotated it.
    void intersectClip(const QRectF& logical) {
        if (!fits(logical.normalized()))
            return;
        const QPainterPath area = transform().map(rectPath(logical));
        state_.clip = state_.clipped ? state_.clip.intersected(area) : area;
        state_.clipped = true;
        apply();
    }
    void excludeClip(const QRectF& logical) {
        if (!fits(logical.normalized()))
            return;
        const QPainterPath area = transform().map(rectPath(logical));
        QPainterPath all;
        // With no clip yet, the area is cut out of a rectangle that reaches kMaxCoordinate in each
        // direction.
        all.addRect(
            QRectF(-kMaxCoordinate, -kMaxCoordinate, 2 * kMaxCoordinate, 2 * kMaxCoordinate));
        state_.clip = (state_.clipped ? state_.clip : all).subtracted(area);
        state_.clipped = true;
        apply();
    }

    // Objects -----------------------------------------------------------------------------
    void createObject(GdiObject object) {  // lowest free slot
        // WMF records carry no index when they create an object: its number is the slot it lands
        // in, and later records refer to it by that number. Filling the lowest slot that
        // deleteObject has freed is thus part of the format. When no slot is free the object is
        // dropped.
        for (GdiObject& slot : objects_)
            if (slot.kind == GdiObject::None) {
                slot = std::move(object);
                return;
            }
    }
    // For EMF, whose records name the slot themselves; an object already there is replaced.
    void createObjectAt(quint32 index, GdiObject object) {
        if (index < objects_.size())
            objects_[index] = std::move(object);
    }
    // The top bit marks a stock object, which has no slot. Otherwise the pen, brush or font is
    // copied into the state, so deleting the object later does not disturb the selection. Free
    // slots and objects of kind Other select nothing.
    void selectObject(quint32 index) {
        if (index & 0x80000000u)
            return selectStock(index & 0x7FFFFFFFu);
        if (index >= objects_.size())
            return;
        const GdiObject& object = objects_[index];
        if (object.kind == GdiObject::Pen)
            state_.pen = object.pen;
        else if (object.kind == GdiObject::Brush)
            state_.brush = object.brush;
        else if (object.kind == GdiObject::Font)
            state_.font = object.font, state_.escapement = object.escapement;
    }
    void deleteObject(quint32 index) {
        if (index < objects_.size())
            objects_[index] = GdiObject();
    }

    // Drawing -----------------------------------------------------------------------------
    void moveTo(QPointF p) {
        state_.current = p;
        if (path_)
            path_->moveTo(p);
    }
    // Outside a path the line is stroked at once as a shape of its own, so consecutive lines get
    // end caps where they meet and not a join.
    void lineTo(QPointF p) {
        QPainterPath line;
        line.moveTo(state_.current);
        line.lineTo(p);
        state_.current = p;
        if (path_)
            path_->lineTo(p);
        else
            draw(line, false, true);
    }
    // From the current point, three points give three segments and the last becomes the current
    // point. Otherwise the first point is the start, three points give two segments and the
    // current point stays.
    void polyline(const QPolygonF& points, bool fromCurrent) {
        if (points.isEmpty())
            return;
        QPainterPath shape;
        shape.moveTo(fromCurrent ? state_.current : points.first());
        for (qsizetype i = fromCurrent ? 0 : 1; i < points.size(); ++i)
            shape.lineTo(points[i]);
        if (fromCurrent)
            state_.current = points.last();
        addOrDraw(shape, false, true, fromCurrent);
    }
    // A curve takes three points: two controls and an end. Seven points make two curves either
    // way: with fromCurrent the last one is left over and points[5] becomes the current point,
    // otherwise the first one is the start. An incomplete group at the end is ignored.
    void polyBezier(const QPolygonF& points, bool fromCurrent) {
        QPainterPath shape;
        qsizetype i = 0;
        if (fromCurrent) {
            shape.moveTo(state_.current);
        } else {
            if (points.isEmpty())
                return;
            shape.moveTo(points[0]);
            i = 1;
        }
        for (; i + 2 < points.size(); i += 3)
            shape.cubicTo(points[i], points[i + 1], points[i + 2]);
        if (fromCurrent && points.size() >= 3)
            state_.current = points[(points.size() / 3) * 3 - 1];
        addOrDraw(shape, false, true, fromCurrent);
    }
    // The polygons share one path so that the fill rule works across them: under the odd-even rule
    // a polygon inside another becomes a hole, which filling them one by one would cover.
    void polygons(const std::vector<QPolygonF>& list) {
        QPainterPath shape;
        shape.setFillRule(state_.fillRule);
        for (const QPolygonF& polygon : list)
            if (!polygon.isEmpty())
                shape.addPolygon(polygon), shape.closeSubpath();
        addOrDraw(shape, true, true, false);
    }
    void polylines(const std::vector<QPolygonF>& list) {
        for (const QPolygonF& polygon : list)
            polyline(polygon, false);
    }
    void rectangle(const QRectF& r) {
        QPainterPath shape;
        shape.addRect(r.normalized());
        addOrDraw(shape, true, true, false);
    }
    void roundRect(const QRectF& r, QSizeF corner) {
        QPainterPath shape;
        shape.addRoundedRect(r.normalized(), std::abs(corner.width()) / 2,
                             std::abs(corner.height()) / 2);
        addOrDraw(shape, true, true, false);
    }
    void ellipse(const QRectF& r) {
        QPainterPath shape;
        shape.addEllipse(r.normalized());
        addOrDraw(shape, true, true, false);
    }
    enum class ArcKind { Arc, Chord, Pie, ArcTo };
    // Start and end give directions from the centre of the box, so they need not lie on the curve.
    // The arc runs counter-clockwise: from 90 to 0 degrees the difference is -90, so the span
    // becomes 270, and equal directions give the whole ellipse. An empty box draws nothing.
    void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end) {
        const QRectF r = box.normalized();
        if (r.isEmpty())
            return;
        const QPointF c = r.center();
        const double a0 = QLineF(c, start).angle();
        double span = QLineF(c, end).angle() - a0;
        if (span <= 0)
            span += 360;
        QPainterPath shape;
        if (kind == ArcKind::Pie)
            shape.moveTo(c), shape.arcTo(r, a0, span), shape.closeSubpath();
        else if (kind == ArcKind::ArcTo)
            shape.moveTo(state_.current), shape.arcTo(r, a0, span);
        else
            shape.arcMoveTo(r, a0), shape.arcTo(r, a0, span);
        if (kind == ArcKind::Chord)
            shape.closeSubpath();
        // Taken from the finished shape, since the end point in the record may lie off the
        // ellipse.
        if (kind == ArcKind::ArcTo)
            state_.current = shape.currentPosition();
        const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
        addOrDraw(shape, closed, true, kind == ArcKind::ArcTo);
    }
    // Ignored while a path is open. The square is one logical unit wide, so it grows with the
    // output scale.
    void setPixel(QPointF p, const QColor& colour) {
        if (path_ || !fits(QRectF(p, QSizeF(1, 1))))
            return;
        painter_.fillRect(QRectF(p, QSizeF(1, 1)), colour);
    }
    // Fills a rectangle by raster operation: the brush, black, white or the inverse.
    void patBlt(const QRectF& r, quint32 rop) {
        const QRectF area = r.normalized();
        if (!fits(area))
            return;
        if (rop == 0x00000042u)
            painter_.fillRect(area, Qt::black);
        else if (rop == 0x00FF0062u)
            painter_.fillRect(area, Qt::white);
        else if (rop == 0x00550009u) {
            // The inverse is made from the destination alone, so the black passed here does not
            // matter. SourceOver is put back because the other drawing methods rely on finding it
            // set.
            painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter_.fillRect(area, Qt::black);
            painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else if (state_.brush.style() != Qt::NoBrush) {
            painter_.fillRect(area, state_.brush);
        }
    }
    // Without a decoded picture this becomes a patBlt, where operation codes it does not list fill
    // with the brush.
    void bitmap(const QRectF& destination, const Dib& dib, QRectF source, quint32 rop) {
        if (dib.image.isNull())
            return patBlt(destination, rop);
        if (!fits(destination.normalized()))
            return;
        // An empty source selects the whole picture. In a bottom-up bitmap the source's y counts
        // from the bottom row, while a QImage starts at the top: in a picture 100 high, a source
        // 20 high at y 10 begins at row 70.
        if (source.isEmpty())
            source = QRectF(dib.image.rect());
        else if (dib.bottomUp)
            source.moveTop(dib.image.height() - source.top() - source.height());
        painter_.setCompositionMode(ropMode(rop));
        painter_.drawImage(destination, dib.image, source);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void text(QPointF reference, const QString& text, quint32 options, const QRectF& box,
              bool useCurrent) {
        const quint32 align = state_.textAlign;
        if (align & 1)  // TA_UPDATECP
            reference = state_.current;
        if ((options & 2) && !box.isEmpty() && fits(box.normalized()))  // ETO_OPAQUE
            painter_.fillRect(box.normalized(), state_.bkColor);
        if (text.isEmpty())
            return;
        {
            // Alignment and rotation are not applied yet, so a rough square around the reference
            // point is tested, reaching as far as the text's longer side in each direction.
            const QFontMetricsF metrics(state_.font, painter_.device());
            const double extent = std::max(metrics.horizontalAdvance(text), metrics.height());
            if (!fits(
                    QRectF(reference.x() - extent, reference.y() - extent, 2 * extent, 2 * extent)))
                return;
        }
        // Position, rotation, font and text clip belong to this string alone; restore() takes them
        // off, so the transform and clip set by apply() hold for the next record.
        painter_.save();
        if ((options & 4) && !box.isEmpty())  // ETO_CLIPPED
            painter_.setClipRect(box.normalized(), Qt::IntersectClip);
        painter_.setFont(state_.font);
        const QFontMetricsF metrics(state_.font, painter_.device());
        const double width = metrics.horizontalAdvance(text);
        painter_.translate(reference);
        // QPainter turns clockwise for positive angles, while the escapement counts
        // counter-clockwise.
        painter_.rotate(-state_.escapement);
        double x = 0, y = 0;
        // Centring is tested first because its value 6 contains the bit for right alignment;
        // below, the baseline value 24 contains the bit for bottom alignment in the same way.
        if ((align & 6) == 6)
            x = -width / 2;
        else if (align & 2)
            x = -width;
        // drawText takes a baseline position, so top alignment moves the baseline down by the
        // ascent and bottom alignment moves it up by the descent: with an ascent of 12 and a
        // descent of 3, y becomes 12 or -3.
        if ((align & 24) == 24) {
            // baseline: as drawn
        } else if (align & 8) {
            y = -metrics.descent();
        } else {
            y = metrics.ascent();
        }
        if (state_.bkMode == 2)
            painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()),
                              state_.bkColor);
        painter_.setPen(state_.textColor);
        painter_.drawText(QPointF(x, y), text);
        painter_.restore();
        if ((align & 1) || useCurrent)
            state_.current = reference + QPointF(width, 0);
    }

    // Paths ---------------------------------------------------------------------------------
    void beginPath() { path_.emplace(), path_->setFillRule(state_.fillRule); }
    // Keeps the collected figures for paintPath() and returns the player to direct drawing.
    // Without an open path the result is empty, which also discards an earlier path that was not
    // painted.
    void endPath() { ended_ = path_ ? std::move(*path_) : QPainterPath(), path_.reset(); }
    void closeFigure() {
        if (path_)
            path_->closeSubpath();
    }
    // Uses the fill rule in force now, which may have changed since beginPath(). The path is used
    // up, so a second paint record without a new path draws nothing.
    void paintPath(bool fill, bool stroke) {
        ended_.setFillRule(state_.fillRule);
        draw(ended_, fill, stroke);
        ended_ = QPainterPath();
    }

private:
    static QPainterPath rectPath(const QRectF& r) {
        QPainterPath p;
        p.addRect(r.normalized());
        return p;
    }

    // Logical to device: world, then window to viewport.
    QTransform transform() const {
        const DcState& s = state_;
        QTransform page;
        // Modes 7 and 8 scale by viewport extent over window extent. With a window of 100 by 100
        // and a viewport of 200 by 300 the factors are 2 and 3; mode 7 uses 2 for both, mode 8
        // keeps them apart. A negative extent mirrors its axis, so copysign carries the sign over.
        if (s.mapMode == 7 || s.mapMode == 8) {
            const double sx = s.viewportExt.width() / s.windowExt.width();
            double sy = s.viewportExt.height() / s.windowExt.height();
            if (s.mapMode == 7)  // isotropic: the smaller scale, signs kept
                sy = std::copysign(std::min(std::abs(sx), std::abs(sy)), sy);
            const double sxi = s.mapMode == 7 ? std::copysign(std::abs(sy), sx) : sx;
            page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) *
                   QTransform::fromScale(sxi, sy) *
                   QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
        } else {
            // Fixed units, y up: 0.1 mm, 0.01 mm, 0.01 in, 0.001 in, twips.
            static const double kMillimetres[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
            // Mode 1 and unknown modes give 0 here and so a scale of 1. In mode 6 a length of 1440
            // units is 25.4 mm, or 96 pixels at the default density; the minus sign below turns
            // the upward y axis into Qt's downward one.
            const double mm = s.mapMode >= 2 && s.mapMode <= 6 ? kMillimetres[s.mapMode] : 0;
            const double sx = mm > 0 ? mm * pxPerMm_.width() : 1;
            const double sy = mm > 0 ? -mm * pxPerMm_.height() : 1;
            page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) *
                   QTransform::fromScale(sx, sy) *
                   QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
        }
        return s.world * page;
    }

    void apply() {
        // The order matters: QPainter reads a clip path in the transform active at that moment.
        // The clip is already in device coordinates, so it is set under deviceToOutput_ alone;
        // under the full transform the mapping would be applied to it twice.
        painter_.setWorldTransform(deviceToOutput_);
        if (state_.clipped)
            painter_.setClipPath(state_.clip);
        else
            painter_.setClipping(false);
        painter_.setWorldTransform(transform() * deviceToOutput_);
    }

    // An open path takes the shape in and nothing is painted. A shape that continues from the
    // current point is connected to the last figure, so both fill and close as one; otherwise it
    // starts a new figure.
    void addOrDraw(const QPainterPath& shape, bool fill, bool stroke, bool continues) {
        if (path_) {
            if (continues && path_->elementCount() > 0)
                path_->connectPath(shape);
            else
                path_->addPath(shape);
            return;
        }
        draw(shape, fill, stroke);
    }

    // True when a logical area lands within sane device coordinates: damaged mapping records
    // (zero or huge extents, wild transforms) must not reach the rasterizer.
    bool fits(const QRectF& logical) const {
        // The painter's transform already includes the step to the output, so the limits hold for
        // output coordinates.
        const QTransform& t = painter_.worldTransform();
        for (double m : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
            if (!std::isfinite(m) || std::abs(m) > kMaxCoordinate)
                return false;
        const QRectF bounds = t.mapRect(logical);
        return std::isfinite(bounds.left()) && std::isfinite(bounds.right()) &&
               std::isfinite(bounds.top()) && std::isfinite(bounds.bottom()) &&
               std::abs(bounds.left()) <= kMaxCoordinate &&
               std::abs(bounds.right()) <= kMaxCoordinate &&
               std::abs(bounds.top()) <= kMaxCoordinate &&
               std::abs(bounds.bottom()) <= kMaxCoordinate;
    }

    // Fills before stroking, so the outline stays on top. A hatched brush leaves gaps between its
    // lines, which opaque mode first fills with the background colour. The pen's mix mode is set
    // for the stroke alone and does not affect fills, text or bitmaps.
    void draw(const QPainterPath& shape, bool fill, bool stroke) {
        if (shape.isEmpty() || !fits(shape.boundingRect()))
            return;
        if (fill && state_.brush.style() != Qt::NoBrush) {
            if (state_.bkMode == 2 && state_.brush.style() >= Qt::HorPattern &&
                state_.brush.style() <= Qt::DiagCrossPattern)
                painter_.fillPath(shape, state_.bkColor);
            painter_.fillPath(shape, state_.brush);
        }
        if (stroke && state_.pen.style() != Qt::NoPen) {
            painter_.setCompositionMode(state_.penMode);
            painter_.strokePath(shape, state_.pen);
            painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }

    // Identifiers without a case, apart from the fonts 10 to 17, leave the selection as it is.
    void selectStock(quint32 id) {
        switch (id) {
            case 0:
                state_.brush = QBrush(Qt::white);
                break;
            case 1:
                state_.brush = QBrush(QColor(192, 192, 192));
                break;
            case 2:
                state_.brush = QBrush(QColor(128, 128, 128));
                break;
            case 3:
                state_.brush = QBrush(QColor(64, 64, 64));
                break;
            case 4:
                state_.brush = QBrush(Qt::black);
                break;
            case 5:
                state_.brush = QBrush(Qt::NoBrush);
                break;
            case 6:
                state_.pen = QPen(QColor(Qt::white), 0);
                break;
            case 7:
                state_.pen = QPen(QColor(Qt::black), 0);
                break;
            case 8:
                state_.pen = QPen(Qt::NoPen);
                break;
            default:
                if (id >= 10 && id <= 17)
                    state_.font = QFont(), state_.escapement = 0;
        }
    }

    QPainter& painter_;
    QTransform deviceToOutput_;
    std::vector<GdiObject> objects_;
    DcState state_;
    std::vector<DcState> saved_;
    // Engaged between beginPath() and endPath(); shapes are then collected here and not painted.
    std::optional<QPainterPath> path_;
    // The finished path, waiting for paintPath().
    QPainterPath ended_;
    bool fixedViewport_ = false;
    // Starts at 96 pixels per inch; playEmf replaces it with the reference device's density when
    // the header gives a size in millimetres.
    QSizeF pxPerMm_{96 / 25.4, 96 / 25.4};
};

// WMF ----------------------------------------------------------------------------------------

struct WmfHeader {
    QRectF frame;     // logical units
    double inch = 0;  // logical units per inch
    qsizetype recordsAt = 0;
    int objects = 0;
};

// Requires the placeable header, since that one carries the frame and the units per inch. The
// 18-byte standard header follows at 22, so the records start at 40. Data that is too short reads
// as zeros and fails a check. An empty frame is refused because playWmf divides by its size. After
// false, h may be partly filled.
bool readWmfHeader(const Bytes& b, WmfHeader& h) {
    if (b.u32(0) != kPlaceableKey)
        return false;
    const qint16 left = b.i16(6), top = b.i16(8), right = b.i16(10), bottom = b.i16(12);
    h.frame = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    h.inch = b.u16(14);
    const qsizetype header = kPlaceableSize;
    const quint16 type = b.u16(header), words = b.u16(header + 2);
    if ((type != 1 && type != 2) || words != 9 || h.inch <= 0 || h.frame.isEmpty())
        return false;
    h.objects = b.u16(header + 10);
    h.recordsAt = header + 18;
    return b.has(0, h.recordsAt);
}

QPointF wmfPoint(const Bytes& r, qsizetype yAt) {  // (y, x) pairs as the records store them
    return QPointF(r.i16(yAt + 2), r.i16(yAt));
}

QRectF wmfRect(const Bytes& r, qsizetype at) {  // bottom, right, top, left
    return QRectF(QPointF(r.i16(at + 6), r.i16(at + 4)), QPointF(r.i16(at + 2), r.i16(at)));
}

// Point lists store x before y, the reverse of the single points wmfPoint reads. A negative count,
// or one that runs past the record, gives an empty list before memory is reserved.
QPolygonF wmfPoints(const Bytes& r, qsizetype at, qsizetype count) {
    QPolygonF points;
    if (count <= 0 || !r.has(at, count * 4))
        return points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        points << QPointF(r.i16(at + 4 * i), r.i16(at + 4 * i + 2));
    return points;
}

QString wmfString(const Bytes& r, qsizetype at, qsizetype count) {
    if (count <= 0 || !r.has(at, count))
        return {};
    return QString::fromLatin1(r.data() + at, count);
}

// The fields start at byte 6: height, width, escapement, orientation and weight in 16 bits each,
// then single bytes, with the name at 24. The name ends at a zero byte, after 32 bytes or with the
// record. The escapement is in tenths of a degree, so 900 is 90 degrees.
void wmfCreateFont(Player& player, const Bytes& r) {
    GdiObject font{GdiObject::Font};
    const qsizetype faceAt = 6 + 18;
    QString face;
    for (qsizetype i = 0; i < 32 && r.has(faceAt + i, 1) && r.u8(faceAt + i) != 0; ++i)
        face += QChar(r.u8(faceAt + i));
    font.font = makeFont(r.i16(6), r.i16(14), r.u8(16), r.u8(17), r.u8(18), face);
    font.escapement = r.i16(10) / 10.0;
    player.createObject(std::move(font));
}

// Parameters are stored in reverse of the drawing call's argument order, which is why y comes
// before x and height before width. Colours and modes are written straight into the state; mapping
// goes through the Player's setters because the painter has to be updated as well.
void playWmfRecord(Player& player, quint16 function, const Bytes& r) {
    DcState& s = player.state();
    constexpr qsizetype p = 6;  // parameters start after size and function
    switch (function) {
        case 0x001E:
            player.saveDc();
            break;
        case 0x0127:
            player.restoreDc(r.i16(p));
            break;
        case 0x0201:
            s.bkColor = colorRef(r.u32(p));
            break;
        case 0x0102:
            s.bkMode = r.u16(p);
            break;
        case 0x0104:
            s.penMode = rop2Mode(r.u16(p));
            break;
        case 0x0106:
            s.fillRule = r.u16(p) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x0209:
            s.textColor = colorRef(r.u32(p));
            break;
        case 0x012E:
            s.textAlign = r.u16(p);
            break;
        case 0x020B:
            player.setWindowOrg(wmfPoint(r, p));
            break;
        case 0x020C:
            player.setWindowExt(QSizeF(r.i16(p + 2), r.i16(p)));
            break;
        case 0x020F:
            player.setWindowOrg(s.windowOrg + wmfPoint(r, p));
            break;
        case 0x0214:
            player.moveTo(wmfPoint(r, p));
            break;
        case 0x0213:
            player.lineTo(wmfPoint(r, p));
            break;
        case 0x041B:
            player.rectangle(wmfRect(r, p));
            break;
        case 0x0418:
            player.ellipse(wmfRect(r, p));
            break;
        case 0x061C:
            // The corner's height and width come first, so the rectangle starts four bytes in.
            player.roundRect(wmfRect(r, p + 4), QSizeF(r.i16(p + 2), r.i16(p)));
            break;
        case 0x0817:
        case 0x081A:
        case 0x0830: {
            const auto kind = function == 0x0817   ? Player::ArcKind::Arc
                              : function == 0x081A ? Player::ArcKind::Pie
                                                   : Player::ArcKind::Chord;
            // The record stores the end point, then the start point, then the box.
            player.arc(kind, wmfRect(r, p + 8), wmfPoint(r, p + 4), wmfPoint(r, p));
            break;
        }
        case 0x0324:
            player.polygons({wmfPoints(r, p + 2, r.i16(p))});
            break;
        case 0x0325:
            player.polyline(wmfPoints(r, p + 2, r.i16(p)), false);
            break;
        case 0x0538: {
            // The point counts come first, then the points of the polygons without gaps. With two
            // polygons of 3 and 4 points, the points start at p + 6 and p + 18. A polygon that
            // runs past the record gives an empty list, which polygons() skips.
            const qsizetype count = r.u16(p);
            std::vector<QPolygonF> list;
            qsizetype at = p + 2 + 2 * count;
            for (qsizetype i = 0; i < count && r.has(at, 0); ++i) {
                const qsizetype n = r.u16(p + 2 + 2 * i);
                list.push_back(wmfPoints(r, at, n));
                at += 4 * n;
            }
            player.polygons(list);
            break;
        }
        case 0x041F:
            player.setPixel(wmfPoint(r, p + 4), colorRef(r.u32(p)));
            break;
        case 0x0521: {
            // The string is padded to an even length ahead of the position: 5 characters take 6
            // bytes, which puts the position at p + 8.
            const qsizetype count = r.i16(p);
            const qsizetype after = p + 2 + ((count + 1) & ~1);
            player.text(wmfPoint(r, after), wmfString(r, p + 2, count), 0, {}, false);
            break;
        }
        case 0x0A32: {
            const qsizetype count = r.i16(p + 4);
            const quint16 options = r.u16(p + 6);
            qsizetype at = p + 8;
            QRectF box;
            // The rectangle is stored when at least one of the two box options is set, and then
            // moves the string back by 8 bytes.
            if (options & 6) {
                box = QRectF(QPointF(r.i16(at), r.i16(at + 2)),
                             QPointF(r.i16(at + 4), r.i16(at + 6)));
                at += 8;
            }
            player.text(wmfPoint(r, p), wmfString(r, at, count), options, box, false);
            break;
        }
        case 0x02FA: {
            GdiObject pen{GdiObject::Pen};
            // The width is stored as a point; its y part at p + 4 is skipped, which puts the
            // colour at p + 6.
            pen.pen = makePen(r.u16(p), r.i16(p + 2), r.u32(p + 6));
            player.createObject(std::move(pen));
            break;
        }
        case 0x02FC: {
            GdiObject brush{GdiObject::Brush};
            brush.brush = makeBrush(r.u16(p), r.u32(p + 2), r.u16(p + 6));
            player.createObject(std::move(brush));
            break;
        }
        case 0x0142: {  // DIB pattern brush
            GdiObject brush{GdiObject::Brush};
            const Dib dib = decodePackedDib(r.sub(p + 4, r.size() - p - 4));
            // A pattern that cannot be decoded still becomes a brush and takes its slot, so shapes
            // are filled and the numbers of later objects do not shift.
            brush.brush = dib.image.isNull() ? QBrush(Qt::gray) : QBrush(dib.image);
            player.createObject(std::move(brush));
            break;
        }
        case 0x02FB:
            wmfCreateFont(player, r);
            break;
        // Nothing is drawn with these, but without a placeholder the objects created next would
        // get lower numbers than the selecting records expect.
        case 0x00F7:  // palette, region and bitmap pattern brush take a slot each
        case 0x06FF:
        case 0x01F9:
            player.createObject(GdiObject{GdiObject::Other});
            break;
        case 0x012D:
            player.selectObject(r.u16(p));
            break;
        case 0x01F0:
            player.deleteObject(r.u16(p));
            break;
        case 0x0416:
            player.intersectClip(wmfRect(r, p));
            break;
        case 0x0415:
            player.excludeClip(wmfRect(r, p));
            break;
        case 0x061D:
            player.patBlt(
                QRectF(QPointF(r.i16(p + 10), r.i16(p + 8)), QSizeF(r.i16(p + 6), r.i16(p + 4))),
                r.u32(p));
            break;
        case 0x0F43: {  // StretchDIB
            // The operation code and a usage word come first, then source and destination, both as
            // height, width, y, x, and the bitmap at p + 22.
            const QRectF source(r.i16(p + 12), r.i16(p + 10), r.i16(p + 8), r.i16(p + 6));
            const QRectF dest(r.i16(p + 20), r.i16(p + 18), r.i16(p + 16), r.i16(p + 14));
            player.bitmap(dest, decodePackedDib(r.sub(p + 22, r.size() - p - 22)), source,
                          r.u32(p));
            break;
        }
        case 0x0B41: {  // DIBStretchBlt
            // There is no usage word here, so the offsets after the operation code are two lower
            // than in StretchDIB.
            const QRectF source(r.i16(p + 10), r.i16(p + 8), r.i16(p + 6), r.i16(p + 4));
            const QRectF dest(r.i16(p + 18), r.i16(p + 16), r.i16(p + 14), r.i16(p + 12));
            player.bitmap(dest, decodePackedDib(r.sub(p + 20, r.size() - p - 20)), source,
                          r.u32(p));
            break;
        }
        case 0x0940: {  // DIBBitBlt
            const QRectF dest(r.i16(p + 14), r.i16(p + 12), r.i16(p + 10), r.i16(p + 8));
            // The record has no source size: the copy is unscaled, so the destination's size is
            // used.
            const QRectF source(r.i16(p + 6), r.i16(p + 4), dest.width(), dest.height());
            player.bitmap(dest, decodePackedDib(r.sub(p + 16, r.size() - p - 16)), source,
                          r.u32(p));
            break;
        }
        default:
            break;
    }
}

void playWmf(const Bytes& b, QPainter& painter, QSize size) {
    WmfHeader h;
    if (!readWmfHeader(b, h))
        return;
    // The frame (in logical units) fills the output.
    const QTransform toOutput =
        QTransform::fromTranslate(-h.frame.left(), -h.frame.top()) *
        QTransform::fromScale(size.width() / h.frame.width(), size.height() / h.frame.height());
    Player player(painter, toOutput, h.objects);
    // Window and viewport both start as the frame, which makes the mapping an identity; a window
    // the file sets later is stretched over the same frame. These direct writes do not call
    // apply(), so the setWindowOrg() call after them is what brings them to the painter.
    player.state().mapMode = 8;
    player.state().windowOrg = player.state().viewportOrg = h.frame.topLeft();
    player.state().windowExt = player.state().viewportExt = h.frame.size();
    player.setWindowOrg(h.frame.topLeft());
    player.setFixedViewport(true);
    qsizetype at = h.recordsAt;
    while (b.has(at, 6)) {
        // Record sizes count 16-bit words, so 5 means 10 bytes; the 64-bit product cannot
        // overflow.
        const qint64 bytes = qint64(b.u32(at)) * 2;
        const quint16 function = b.u16(at + 4);
        // Function 0 ends the file. A size below the 6-byte record head is refused, as a size of
        // zero would keep the walk on the same record.
        if (function == 0 || bytes < 6 || !b.has(at, bytes))
            break;
        playWmfRecord(player, function, b.sub(at, bytes));
        at += bytes;
    }
}

// EMF ----------------------------------------------------------------------------------------

struct EmfHeader {
    QRect bounds;       // reference device pixels
    QRectF frameMm100;  // 0.01 mm
    QSizeF device, millimetres;
    int handles = 0;
};

// The type, the signature at byte 40 and a first record of at least 88 bytes are what is checked.
// The sizes are not: emfDeviceFrame and pixelSize fall back to the bounds when the frame is empty.
bool readEmfHeader(const Bytes& b, EmfHeader& h) {
    if (b.u32(0) != kEmrHeader || b.u32(40) != kEmfSignature || b.u32(4) < 88)
        return false;
    h.bounds = QRect(QPoint(b.i32(8), b.i32(12)), QPoint(b.i32(16), b.i32(20)));
    h.frameMm100 =
        QRectF(QPointF(b.i32(24), b.i32(28)), QPointF(b.i32(32), b.i32(36))).normalized();
    h.handles = b.u16(56);
    h.device = QSizeF(b.i32(72), b.i32(76));
    h.millimetres = QSizeF(b.i32(80), b.i32(84));
    return true;
}

// The frame in reference device pixels.
QRectF emfDeviceFrame(const EmfHeader& h) {
    // The frame is stored in 0.01 mm and converted with the reference device's density. A device
    // 1920 pixels and 480 mm wide has 0.04 pixels per unit, so a frame of 2540 units covers 101.6
    // pixels. If a size is missing, the bounds are used, which are in pixels already.
    if (!h.frameMm100.isEmpty() && h.device.width() > 0 && h.device.height() > 0 &&
        h.millimetres.width() > 0 && h.millimetres.height() > 0) {
        const double sx = h.device.width() / (h.millimetres.width() * 100);
        const double sy = h.device.height() / (h.millimetres.height() * 100);
        return QRectF(h.frameMm100.left() * sx, h.frameMm100.top() * sy, h.frameMm100.width() * sx,
                      h.frameMm100.height() * sy);
    }
    return QRectF(h.bounds.normalized()).adjusted(0, 0, 1, 1);
}

// Wide points are two 32-bit values, the others two 16-bit ones, with x first in both. A count
// whose points do not fit in the record gives an empty list.
QPolygonF emfPoints(const Bytes& r, qsizetype at, qsizetype count, bool wide) {
    QPolygonF points;
    const qsizetype each = wide ? 8 : 4;
    if (count <= 0 || !r.has(at, count * each))
        return points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        points << (wide ? QPointF(r.i32(at + 8 * i), r.i32(at + 8 * i + 4))
                        : QPointF(r.i16(at + 4 * i), r.i16(at + 4 * i + 2)));
    return points;
}

QRectF emfRect(const Bytes& r, qsizetype at) {
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

QPointF emfPoint(const Bytes& r, qsizetype at) {
    return QPointF(r.i32(at), r.i32(at + 4));
}

// The six floats come in the order the QTransform constructor takes them: the four matrix terms by
// rows, then the translation.
QTransform emfXform(const Bytes& r, qsizetype at) {
    return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16),
                      r.f32(at + 20));
}

// Polypolygon and polypolyline records: bounds, polygon count, point count, counts, points.
std::vector<QPolygonF> emfPolyList(const Bytes& r, bool wide) {
    // Both counts are checked against the record before the loop starts. A polygon that claims
    // more points than are left ends the list, and those before it are kept: with a total of 10
    // and counts of 4, 7 and 2, the first alone is returned.
    const qsizetype polys = r.u32(24), total = r.u32(28);
    std::vector<QPolygonF> list;
    const qsizetype each = wide ? 8 : 4;
    if (!r.has(32, polys * 4) || !r.has(32 + polys * 4, total * each))
        return list;
    qsizetype at = 32 + polys * 4, used = 0;
    for (qsizetype i = 0; i < polys; ++i) {
        const qsizetype n = r.u32(32 + 4 * i);
        if (n > total - used)
            break;
        list.push_back(emfPoints(r, at, n, wide));
        at += n * each, used += n;
    }
    return list;
}

// Reads four values from offBmiAt on: place and size of the header with its colours, then of the
// rows. The places count from the start of the record, so r has to be the whole record. A header
// size of zero means there is no bitmap.
Dib emfBitmap(const Bytes& r, qsizetype offBmiAt) {
    const quint32 offBmi = r.u32(offBmiAt), cbBmi = r.u32(offBmiAt + 4);
    const quint32 offBits = r.u32(offBmiAt + 8), cbBits = r.u32(offBmiAt + 12);
    if (cbBmi == 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
        return {};
    return decodeDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits));
}

// The fields start at byte 12 and the first five take 32 bits each, which puts the name at 40, in
// 16-bit characters.
void emfCreateFont(Player& player, const Bytes& r) {
    GdiObject font{GdiObject::Font};
    QString face;
    for (qsizetype i = 0; i < 32 && r.has(40 + 2 * i, 2) && r.u16(40 + 2 * i) != 0; ++i)
        face += QChar(r.u16(40 + 2 * i));
    font.font = makeFont(r.i32(12), r.i32(28), r.u8(32), r.u8(33), r.u8(34), face);
    font.escapement = r.i32(20) / 10.0;
    player.createObjectAt(r.u32(8), std::move(font));
}

void emfText(Player& player, const Bytes& r) {
    const QPointF reference = emfPoint(r, 36);
    const qsizetype chars = r.u32(44);
    const quint32 offString = r.u32(48), options = r.u32(52);
    const QRectF box = emfRect(r, 56);
    QString text;
    // The length is checked before resize(), so a damaged count allocates nothing. The text then
    // stays empty, and the call below can still paint the opaque box.
    if (chars > 0 && r.has(offString, chars * 2)) {
        text.resize(chars);
        for (qsizetype i = 0; i < chars; ++i)
            text[i] = QChar(r.u16(offString + 2 * i));
    }
    player.text(reference, text, options, box, false);
}

// Type and size take the first 8 bytes, so parameters begin there. Paired cases share a layout and
// differ in point width: the lower code has 32-bit coordinates, the higher one 16-bit. Lists of
// points have bounds at 8, the count at 24 and the points at 28.
void playEmfRecord(Player& player, quint32 type, const Bytes& r) {
    DcState& s = player.state();
    switch (type) {
        case 2:
        case 85:
            player.polyBezier(emfPoints(r, 28, r.u32(24), type == 2), false);
            break;
        case 5:
        case 88:
            player.polyBezier(emfPoints(r, 28, r.u32(24), type == 5), true);
            break;
        case 3:
        case 86:
            player.polygons({emfPoints(r, 28, r.u32(24), type == 3)});
            break;
        case 4:
        case 87:
            player.polyline(emfPoints(r, 28, r.u32(24), type == 4), false);
            break;
        case 6:
        case 89:
            player.polyline(emfPoints(r, 28, r.u32(24), type == 6), true);
            break;
        case 7:
        case 90:
            player.polylines(emfPolyList(r, type == 7));
            break;
        case 8:
        case 91:
            player.polygons(emfPolyList(r, type == 8));
            break;
        case 9:
            player.setWindowExt(QSizeF(r.i32(8), r.i32(12)));
            break;
        case 10:
            player.setWindowOrg(emfPoint(r, 8));
            break;
        case 11:
            player.setViewportExt(QSizeF(r.i32(8), r.i32(12)));
            break;
        case 12:
            player.setViewportOrg(emfPoint(r, 8));
            break;
        case 15:
            player.setPixel(emfPoint(r, 8), colorRef(r.u32(16)));
            break;
        case 17:
            player.setMapMode(r.i32(8));
            break;
        case 18:
            s.bkMode = r.i32(8);
            break;
        case 19:
            s.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 20:
            s.penMode = rop2Mode(r.u32(8));
            break;
        case 22:
            s.textAlign = r.u32(8);
            break;
        case 24:
            s.textColor = colorRef(r.u32(8));
            break;
        case 25:
            s.bkColor = colorRef(r.u32(8));
            break;
        case 27:
            player.moveTo(emfPoint(r, 8));
            break;
        case 29:
            player.excludeClip(emfRect(r, 8));
            break;
        case 30:
            player.intersectClip(emfRect(r, 8));
            break;
        case 33:
            player.saveDc();
            break;
        case 34:
            player.restoreDc(r.i32(8));
            break;
        case 35:
            player.setWorld(emfXform(r, 8));
            break;
        case 36:
            // The transform takes 24 bytes from 8 on, which puts the mode at 32.
            player.modifyWorld(emfXform(r, 8), r.u32(32));
            break;
        case 37:
            player.selectObject(r.u32(8));
            break;
        case 38: {
            GdiObject pen{GdiObject::Pen};
            pen.pen = makePen(r.u32(12), r.i32(16), r.u32(24));
            player.createObjectAt(r.u32(8), std::move(pen));
            break;
        }
        case 95: {
            GdiObject pen{GdiObject::Pen};
            pen.pen = makePen(r.u32(28), r.u32(32), r.u32(40));
            player.createObjectAt(r.u32(8), std::move(pen));
            break;
        }
        case 39: {
            GdiObject brush{GdiObject::Brush};
            brush.brush = makeBrush(r.u32(12), r.u32(16), r.u32(20));
            player.createObjectAt(r.u32(8), std::move(brush));
            break;
        }
        case 94: {  // DIB pattern brush: usage, then offBmi, cbBmi, offBits, cbBits
            GdiObject brush{GdiObject::Brush};
            const Dib dib = emfBitmap(r, 16);
            brush.brush = dib.image.isNull() ? QBrush(Qt::gray) : QBrush(dib.image);
            player.createObjectAt(r.u32(8), std::move(brush));
            break;
        }
        case 40:
            player.deleteObject(r.u32(8));
            break;
        case 42:
            player.ellipse(emfRect(r, 8));
            break;
        case 43:
            player.rectangle(emfRect(r, 8));
            break;
        case 44:
            player.roundRect(emfRect(r, 8), QSizeF(r.i32(24), r.i32(28)));
            break;
        case 45:
        case 46:
        case 47:
        case 55: {
            const auto kind = type == 45   ? Player::ArcKind::Arc
                              : type == 46 ? Player::ArcKind::Chord
                              : type == 47 ? Player::ArcKind::Pie
                                           : Player::ArcKind::ArcTo;
            // Unlike in WMF, the box comes first, then start and end.
            player.arc(kind, emfRect(r, 8), emfPoint(r, 24), emfPoint(r, 32));
            break;
        }
        case 54:
            player.lineTo(emfPoint(r, 8));
            break;
        case 59:
            player.beginPath();
            break;
        case 60:
            player.endPath();
            break;
        case 61:
            player.closeFigure();
            break;
        case 62:
            player.paintPath(true, false);
            break;
        case 63:
            player.paintPath(true, true);
            break;
        case 64:
            player.paintPath(false, true);
            break;
        case 76:
        case 77: {  // BitBlt, StretchBlt: without a bitmap they fill with the brush
            const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            const quint32 rop = r.u32(40);
            QRectF source(r.i32(44), r.i32(48), dest.width(), dest.height());
            // StretchBlt stores a source size of its own behind the bitmap fields; BitBlt copies
            // at the destination's size.
            if (type == 77)
                source.setSize(QSizeF(r.i32(100), r.i32(104)));
            if (r.u32(88) == 0)
                player.patBlt(dest, rop);
            else
                player.bitmap(dest, emfBitmap(r, 84), source, rop);
            break;
        }
        case 81: {  // StretchDIBits
            const QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
            // The destination is split in this record: its position is at 24, its size after the
            // bitmap fields and the operation code.
            const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
            player.bitmap(dest, emfBitmap(r, 48), source, r.u32(68));
            break;
        }
        case 82:
            emfCreateFont(player, r);
            break;
        case 84:
            emfText(player, r);
            break;
        default:
            break;
    }
}

void playEmf(const Bytes& b, QPainter& painter, QSize size) {
    EmfHeader h;
    if (!readEmfHeader(b, h))
        return;
    const QRectF frame = emfDeviceFrame(h);
    if (frame.isEmpty())
        return;
    // Moves the frame's corner to the origin and scales it to the output: for a frame from 100 to
    // 500 drawn 200 pixels wide, x 300 lands at 100.
    const QTransform toOutput =
        QTransform::fromTranslate(-frame.left(), -frame.top()) *
        QTransform::fromScale(size.width() / frame.width(), size.height() / frame.height());
    Player player(painter, toOutput, h.handles);
    // Set before the records are played: the setter does not call apply(), so the density takes
    // effect with the next mapping change.
    if (h.millimetres.width() > 0 && h.millimetres.height() > 0)
        player.setDevicePixelsPerMillimetre(h.device.width() / h.millimetres.width(),
                                            h.device.height() / h.millimetres.height());
    qsizetype at = 0;
    while (b.has(at, 8)) {
        // Sizes count bytes here, not words, and one below 8 would not even cover the record head.
        // The file header is itself the first record, so the walk starts at 0 and steps over it.
        const quint32 type = b.u32(at), bytes = b.u32(at + 4);
        if (bytes < 8 || !b.has(at, bytes) || type == 14)  // 14: end of file
            break;
        if (type != kEmrHeader)
            playEmfRecord(player, type, b.sub(at, bytes));
        at += bytes;
    }
}

bool isEmf(const Bytes& b) {
    return b.u32(0) == kEmrHeader && b.u32(40) == kEmfSignature;
}

}  // namespace

// Needs the first 44 bytes to recognise an EMF and 4 for a placeable WMF; shorter data gives
// false. True speaks of the signature alone: the header readers check more, so pixelSize() can
// still return an invalid size.
bool isMetafile(const QByteArray& head) {
    const Bytes b(head.constData(), head.size());
    return b.u32(0) == kPlaceableKey || isEmf(b);
}

// Sizes are for 96 pixels per inch. A WMF frame 2880 units wide at 1440 per inch gives 192 pixels,
// and so does an EMF frame of 5080 units, as an inch has 2540 units of 0.01 mm. Data that neither
// reader accepts gives an invalid QSize.
QSize pixelSize(const QByteArray& data) {
    const Bytes b(data.constData(), data.size());
    WmfHeader wmf;
    if (readWmfHeader(b, wmf))
        return QSize(qRound(wmf.frame.width() * 96 / wmf.inch),
                     qRound(wmf.frame.height() * 96 / wmf.inch));
    EmfHeader emf;
    if (readEmfHeader(b, emf)) {
        if (!emf.frameMm100.isEmpty())
            return QSize(qRound(emf.frameMm100.width() * 96 / 2540.0),
                         qRound(emf.frameMm100.height() * 96 / 2540.0));
        const QRect bounds = emf.bounds.normalized();
        return QSize(bounds.width(), bounds.height());
    }
    return {};
}

// An empty size, or one QImage cannot allocate, gives a null image. Data without a readable header
// gives a picture of the background alone and no error.
QImage render(const QByteArray& data, QSize size, const QColor& background) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    const Bytes b(data.constData(), data.size());
    if (isEmf(b))
        playEmf(b, painter, size);
    else
        playWmf(b, painter, size);
    return image;
}

}  // namespace pixmoor::Metafile
