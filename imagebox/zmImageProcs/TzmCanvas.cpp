/*
 * Draws lines, figures, fills and text straight into the pixels of a bitmap, with Windows-style
 * raster modes and exact pixel edges. The figure methods only build a QPainterPath; DrawPath
 * rasterizes it into byte masks clipped to the image, and ApplyBrush, ApplyPenGaps and ApplyPen
 * write those masks through PixelWriter. Because a mask only records coverage, a pixel crossed by
 * several edges is combined with the image once per mask, which matters for modes such as pmXor.
 * PixelWriter turns colours into bytes or palette indices, and at a depth it does not handle
 * nothing is drawn. SetPixel, FillRect, FloodFill and TextOut bypass DrawPath and copy, whatever
 * Pen.Mode says. LineTo starts at penPos_ and leaves it at its end point, so successive calls form
 * a chain.
 */
#include "imagebox/zmImageProcs/TzmCanvas.h"

#include "imagebox/icBitmap/TNearestColorMap.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

namespace pixmoor::imagebox {

// A figure rasterized over its bounding box, clipped to the image: 255 where it covers a
// pixel, 0 elsewhere.
struct TzmCanvas::Mask {
    // Image coordinates of the mask's pixel (0, 0); they are added back when a mask is written to
    // the image.
    int left = 0, top = 0;
    // One byte per pixel, so a scan line can be indexed by x. It stays null when there is nothing
    // to draw, for example an invisible pen, and the Apply methods then return at once.
    QImage bits;  // Format_Grayscale8

    bool Empty() const { return bits.isNull(); }
    // Takes mask coordinates and does not check them; callers stay within the size of bits.
    bool At(int x, int y) const { return bits.constScanLine(y)[x] != 0; }
};

namespace {

// Dash patterns of styled 1-pixel pens, in pixels on, off, on, off ...
std::vector<int> DashPattern(int style) {
    switch (style) {
        case psDash:
            return {18, 6};
        case psDot:
            return {3, 3};
        case psDashDot:
            return {9, 6, 3, 6};
        case psDashDotDot:
            return {9, 3, 3, 3, 3, 3};
        // An empty pattern makes LineWalker treat every pixel as part of a dash, so solid pens and
        // unknown styles give an unbroken line.
        default:
            return {};
    }
}

// Combines one pen or brush byte p with the image byte d. The operators work on int, so ~ sets
// high bits too and the cast cuts the result back to a byte. With p = 0x0F and d = 0x3C, pmXor
// gives 0x33 and pmMaskPenNot gives 0x0F & 0xC3 = 0x03.
std::uint8_t Rop2(int mode, std::uint8_t p, std::uint8_t d) {
    switch (mode) {
        case pmBlack:
            return 0;
        case pmWhite:
            return 255;
        case pmNop:
            return d;
        case pmNot:
            return std::uint8_t(~d);
        case pmNotCopy:
            return std::uint8_t(~p);
        case pmMergePenNot:
            return std::uint8_t(p | ~d);
        case pmMaskPenNot:
            return std::uint8_t(p & ~d);
        case pmMergeNotPen:
            return std::uint8_t(~p | d);
        case pmMaskNotPen:
            return std::uint8_t(~p & d);
        case pmMerge:
            return std::uint8_t(p | d);
        case pmNotMerge:
            return std::uint8_t(~(p | d));
        case pmMask:
            return std::uint8_t(p & d);
        case pmNotMask:
            return std::uint8_t(~(p & d));
        case pmXor:
            return std::uint8_t(p ^ d);
        case pmNotXor:
            return std::uint8_t(~(p ^ d));
        default:
            return p;  // pmCopy, and values outside the table
    }
}

// Writes raster results into the pixels of one image: bytes of 24- and 32-bit pixels, palette
// indices (limited to the depth) of 1-, 4- and 8-bit pixels.
class PixelWriter {
public:
    explicit PixelWriter(TBitmap& image) : image_(image), bpp_(image.BitsPerPixel()) {}

    // Callers must test this before ValueOf and Apply, which assume one of these depths.
    bool Handles() const { return bpp_ == 1 || bpp_ == 4 || bpp_ == 8 || bpp_ == 24 || bpp_ == 32; }

    // The value a colour has in this image: B, G, R bytes, or the nearest palette index.
    struct Value {
        std::uint8_t b = 0, g = 0, r = 0;
        int index = 0;
    };
    // Work out the value once per drawing call and reuse it for all pixels; on palette images each
    // call is a nearest-colour search. The search map is built on the first lookup only, so
    // true-colour images never need one.
    Value ValueOf(TColor color) {
        Value v{ColorBlue(color), ColorGreen(color), ColorRed(color), 0};
        if (bpp_ <= 8) {
            if (!nearest_)
                nearest_ = std::make_unique<TNearestColorMap>(image_.Palette());
            v.index = nearest_->Nearest(v.r, v.g, v.b);
        }
        return v;
    }

    // Does no range check: x and y must already lie inside the image, which the callers ensure by
    // clipping or by testing the point.
    void Apply(int x, int y, const Value& v, int mode) {
        if (bpp_ >= 24) {
            // Steps 3 or 4 bytes per pixel. Only B, G and R are combined; the fourth byte of a
            // 32-bit pixel keeps its value.
            std::uint8_t* p = image_.ScanLine(y) + std::size_t(x) * std::size_t(bpp_ / 8);
            p[0] = Rop2(mode, v.b, p[0]);
            p[1] = Rop2(mode, v.g, p[1]);
            p[2] = Rop2(mode, v.r, p[2]);
            return;
        }
        // On palette images the mode works on the index, not on the colour behind it. The mask
        // keeps the result within the depth: at 4 bits the limit is 15, so pmNot turns index 3
        // into 252 & 15 = 12 and pmWhite gives index 15.
        const int limit = (1 << bpp_) - 1;
        const int d = image_.PixelIndex(x, y);
        image_.SetPixelIndex(x, y, Rop2(mode, std::uint8_t(v.index), std::uint8_t(d)) & limit);
    }

private:
    TBitmap& image_;
    int bpp_;
    std::unique_ptr<TNearestColorMap> nearest_;
};

// The hatches repeat every 8 pixels in both directions. Pixel (10, 2) gives hx = 2 and hy = 2, so
// bsFDiagonal covers it; pixel (9, 6) gives hx = 1 and 7 - hy = 1, so bsBDiagonal does.
bool HatchCovers(int style, int x, int y) {
    const int hx = x & 7, hy = y & 7;
    switch (style) {
        case bsHorizontal:
            return hy == 7;
        case bsVertical:
            return hx == 7;
        case bsFDiagonal:
            return hx == hy;
        case bsBDiagonal:
            return hx == 7 - hy;
        case bsCross:
            return hx == 7 || hy == 7;
        case bsDiagCross:
            return hx == hy || hx == 7 - hy;
        default:
            return true;  // solid, and values outside the table
    }
}

// Walks lines pixel by pixel (Bresenham), leaving out each segment's last point, and marks the
// pixels in the mask; with a dash pattern the pattern runs on from segment to segment and the
// pixels of the gaps go into a second mask.
class LineWalker {
public:
    LineWalker(QImage& on, QImage* gaps, int left, int top, std::vector<int> pattern)
        : on_(on), gaps_(gaps), left_(left), top_(top), pattern_(std::move(pattern)) {}

    // dy is kept negative, so err holds both error terms and one loop serves all directions. From
    // (0, 0) to (4, 2) it starts with dx = 4, dy = -2, err = 2 and plots (0, 0), (1, 1), (2, 1),
    // (3, 2), stopping before (4, 2). Equal end points plot nothing.
    void Segment(QPoint a, QPoint b) {
        const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy;
        int x = a.x(), y = a.y();
        while (x != b.x() || y != b.y()) {
            Plot(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

private:
    void Plot(int x, int y) {
        bool dash = true;
        // The dash position advances before the bounds test below, so pixels outside the mask
        // still use up the pattern and clipping a line does not shift its dashes.
        if (!pattern_.empty()) {
            dash = (phase_ % 2) == 0;
            if (++count_ >= pattern_[std::size_t(phase_)]) {
                count_ = 0;
                phase_ = (phase_ + 1) % int(pattern_.size());
            }
        }
        const int mx = x - left_, my = y - top_;
        if (mx < 0 || my < 0 || mx >= on_.width() || my >= on_.height())
            return;
        if (dash)
            on_.scanLine(my)[mx] = 255;
        else if (gaps_)
            gaps_->scanLine(my)[mx] = 255;
    }

    QImage& on_;
    QImage* gaps_;
    int left_, top_;
    std::vector<int> pattern_;
    // phase_ is the current entry of pattern_, even for a dash and odd for a gap; count_ is the
    // number of pixels already spent in it. Neither is reset between segments.
    int phase_ = 0, count_ = 0;
};

// The fill is needed because a new QImage holds uninitialized bytes, and any byte other than 0
// would count as covered.
QImage BlankMask(int width, int height) {
    QImage m(width, height, QImage::Format_Grayscale8);
    m.fill(0);
    return m;
}

}  // namespace

QFont TzmFont::ToQFont(bool antialias) const {
    QFont f(Name);
    // Weight 0 stands for "not set" and becomes 400, the normal weight; other values are held
    // between 100 and 900.
    f.setWeight(QFont::Weight(std::clamp(Weight == 0 ? 400 : Weight, 100, 900)));
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    f.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    // A negative Height is the character height and goes to Qt as the pixel size directly.
    if (Height < 0) {
        f.setPixelSize(-Height);
    } else if (Height > 0) {
        // A cell height: scale a probe so that ascent plus descent comes out at Height.
        f.setPixelSize(100);
        // Font height grows about in proportion to pixel size, so one measurement at 100 is
        // enough. If the probe measures 125, a Height of 20 gives 20 * 100 / 125 = 16 pixels. The
        // inner max avoids a division by zero, the outer one a pixel size of 0, which Qt rejects.
        const int probe = QFontMetrics(f).height();
        f.setPixelSize(std::max(1, int(std::lround(Height * 100.0 / std::max(1, probe)))));
    } else {
        f.setPixelSize(13);
    }
    return f;
}

TColor TzmCanvas::Pixel(int x, int y) const {
    // Points outside the image give a value with its top byte set, so it differs from white,
    // 0xFFFFFF.
    if (x < 0 || y < 0 || x >= image_.Width() || y >= image_.Height())
        return TColor(0xFFFFFFFF);
    return image_.PixelColor(x, y);
}

void TzmCanvas::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= image_.Width() || y >= image_.Height())
        return;
    PixelWriter writer(image_);
    if (writer.Handles())
        writer.Apply(x, y, writer.ValueOf(color), pmCopy);
}

void TzmCanvas::ApplyPen(const Mask& mask) {
    PixelWriter writer(image_);
    if (mask.Empty() || !writer.Handles())
        return;
    const auto value = writer.ValueOf(Pen.Color);
    for (int y = 0; y < mask.bits.height(); ++y)
        for (int x = 0; x < mask.bits.width(); ++x)
            if (mask.At(x, y))
                writer.Apply(mask.left + x, mask.top + y, value, Pen.Mode);
}

void TzmCanvas::ApplyPenGaps(const Mask& mask) {
    // The gaps of a styled pen take the background colour, which is the brush colour while
    // the brush is solid (otherwise the background mode is transparent).
    if (Brush.Style != bsSolid)
        return;
    PixelWriter writer(image_);
    if (mask.Empty() || !writer.Handles())
        return;
    const auto value = writer.ValueOf(Brush.Color);
    for (int y = 0; y < mask.bits.height(); ++y)
        for (int x = 0; x < mask.bits.width(); ++x)
            if (mask.At(x, y))
                writer.Apply(mask.left + x, mask.top + y, value, Pen.Mode);
}

// Pen.Mode governs the brush as well as the pen, so under pmXor the inside of a figure is combined
// too.
void TzmCanvas::ApplyBrush(const Mask& mask) {
    PixelWriter writer(image_);
    if (mask.Empty() || !writer.Handles() || !BrushVisible())
        return;
    const auto value = writer.ValueOf(Brush.Color);
    for (int y = 0; y < mask.bits.height(); ++y)
        for (int x = 0; x < mask.bits.width(); ++x) {
            // The hatch is looked up in image coordinates rather than mask coordinates, so the
            // pattern joins up between neighbouring figures and does not move when a figure is
            // clipped.
            const int ix = mask.left + x, iy = mask.top + y;
            if (mask.At(x, y) && HatchCovers(Brush.Style, ix, iy))
                writer.Apply(ix, iy, value, Pen.Mode);
        }
}

void TzmCanvas::DrawPath(const QPainterPath& path, bool closed, bool filled) {
    // Widths of 0 and below count as 1. Only such thin pens go through LineWalker and can show a
    // dash pattern.
    const int w = std::max(1, Pen.Width);
    const bool thin = w <= 1;
    const int margin = w + 2;
    // The rectangle of the control points encloses the whole curve, though it may be larger than
    // the curve. The margin covers the half width of the stroke and rounding: a width of 5 adds 7
    // pixels on each side.
    const QRect box =
        path.controlPointRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    const QRect clip = box.intersected(QRect(0, 0, image_.Width(), image_.Height()));
    if (clip.isEmpty())
        return;

    // All masks of one call share the same origin and size, so the loop further down can compare
    // them byte by byte.
    Mask outline{clip.left(), clip.top(), {}}, gaps{clip.left(), clip.top(), {}};
    if (PenVisible()) {
        outline.bits = BlankMask(clip.width(), clip.height());
        if (thin) {
            // Pixel-exact outline: every edge of the flattened figure without its last point.
            const std::vector<int> pattern = DashPattern(Pen.Style);
            if (!pattern.empty())
                gaps.bits = BlankMask(clip.width(), clip.height());
            LineWalker walker(outline.bits, gaps.bits.isNull() ? nullptr : &gaps.bits, clip.left(),
                              clip.top(), pattern);
            for (const QPolygonF& poly : path.toSubpathPolygons()) {
                // Each segment plots its start and omits its end, so a joint is plotted by the
                // segment that leaves it and does not use up two steps of the dash pattern. In an
                // open figure the very last point stays unset.
                for (qsizetype i = 0; i + 1 < poly.size(); ++i)
                    walker.Segment(poly[i].toPoint(), poly[i + 1].toPoint());
                // Only adds the closing edge when the flattened figure does not already end where
                // it began.
                if (closed && poly.size() > 1 && poly.first() != poly.last())
                    walker.Segment(poly.last().toPoint(), poly.first().toPoint());
            }
        } else {
            // Wide pens are solid, with round ends and joins, centred on the figure.
            QPainter p(&outline.bits);
            p.setRenderHint(QPainter::Antialiasing, false);
            // Integer coordinates name pixels here, while QPainter puts them on pixel corners; the
            // half pixel centres the stroke on the pixel. The fill below is not shifted, so an
            // edge at x = 5 covers pixels up to 4.
            p.translate(-clip.left() + 0.5, -clip.top() + 0.5);
            p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath stroke = path;
            if (closed)
                stroke.closeSubpath();
            p.drawPath(stroke);
        }
    }
    Mask inside{clip.left(), clip.top(), {}};
    if (filled && BrushVisible()) {
        inside.bits = BlankMask(clip.width(), clip.height());
        QPainter p(&inside.bits);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-clip.left(), -clip.top());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath fill = path;
        // With the odd-even rule, areas that a self-crossing figure encloses twice stay unfilled,
        // like the middle of a five-pointed star drawn in one stroke.
        fill.setFillRule(Qt::OddEvenFill);
        p.drawPath(fill);
        // The painter has to finish before the loop below writes into the same image.
        p.end();
        // Takes the outline and its gaps out of the inside, so that the brush does not touch them
        // first. Otherwise a mode such as pmXor would combine the brush and then the pen on the
        // same pixel, and equal colours would cancel out.
        if (!outline.Empty())
            for (int y = 0; y < clip.height(); ++y) {
                std::uint8_t* in = inside.bits.scanLine(y);
                const std::uint8_t* on = outline.bits.constScanLine(y);
                const std::uint8_t* gap = gaps.Empty() ? nullptr : gaps.bits.constScanLine(y);
                for (int x = 0; x < clip.width(); ++x)
                    if (on[x] || (gap && gap[x]))
                        in[x] = 0;
            }
    }
    // The inside first, then the outline, as the device draws them.
    ApplyBrush(inside);
    // Gaps go before dashes: where a styled line crosses itself a pixel can be in both masks, and
    // under pmCopy the pen colour then stays on top.
    if (!gaps.Empty())
        ApplyPenGaps(gaps);
    ApplyPen(outline);
}

void TzmCanvas::LineTo(int x, int y) {
    // A 1-pixel line leaves out its last point, as the device does.
    QPainterPath path;
    path.moveTo(penPos_);
    path.lineTo(x, y);
    DrawPath(path, false, false);
    penPos_ = {x, y};
}

void TzmCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    // The figure runs through the pixels x1 .. x2 - 1 and y1 .. y2 - 1; filled without a pen it
    // covers x1 .. x2 - 2, one pixel less each way.
    QPainterPath path;
    path.addPolygon(QPolygonF(QPolygon({QPoint(x1, y1), QPoint(x2 - 1, y1), QPoint(x2 - 1, y2 - 1),
                                        QPoint(x1, y2 - 1), QPoint(x1, y1)})));
    DrawPath(path, true, true);
}

void TzmCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    QPainterPath path;
    // The box is one less each way for the same reason as in Rectangle: the outline runs through
    // pixels x1 to x2 - 1.
    path.addEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    DrawPath(path, true, true);
}

void TzmCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    QPainterPath path;
    // The corner sizes are full widths and heights of the corner ellipse, while Qt takes radii, so
    // a corner width of 10 becomes a radius of 5. The sign of a size does not matter.
    path.addRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), std::abs(cornerWidth) / 2.0,
                        std::abs(cornerHeight) / 2.0);
    DrawPath(path, true, true);
}

namespace {

enum class ArcKind { Arc, Chord, Pie };

// The elliptic arc of the box from the ray through (x3, y3) counter-clockwise to the ray
// through (x4, y4); rays that coincide give the whole ellipse.
QPainterPath ArcPath(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, ArcKind kind) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const QRectF box(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    const QPointF c = box.center();
    // Angles on the ellipse (y up), so that the ray through a point meets the ellipse there.
    auto angle = [&](int x, int y) {
        // Dividing by the radii turns the ray into the ellipse's own angle. For a box with rx = 10
        // and ry = 5, a point 10 right of and 5 above the centre gives 45 degrees, not the 26.6
        // seen on screen. The lower bound prevents a division by zero for boxes one pixel wide or
        // high.
        const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
        return std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx) * 180.0 / std::numbers::pi;
    };
    const double start = angle(x3, y3);
    double sweep = angle(x4, y4) - start;
    // Brings the sweep above 0 and up to 360, which keeps the direction counter-clockwise. From
    // the top (90) to the right (0) the difference is -90 and becomes 270; a difference of 0
    // becomes 360, the whole ellipse.
    while (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo add the first radius by itself; closing the subpath
        // adds the second one.
        path.moveTo(c);
        path.arcTo(box, start, sweep);
        path.closeSubpath();
    } else {
        // Moves to the start of the arc first, since arcTo would otherwise draw a line to it from
        // the path's origin.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

}  // namespace

void TzmCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawPath(ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Arc), false, false);
}

void TzmCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawPath(ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Chord), true, true);
}

void TzmCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawPath(ArcPath(x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Pie), true, true);
}

void TzmCanvas::Polygon(const std::vector<QPoint>& points) {
    if (points.empty())
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(points.begin(), points.end()))));
    DrawPath(path, true, true);
}

void TzmCanvas::Polyline(const std::vector<QPoint>& points) {
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(points.begin(), points.end()))));
    DrawPath(path, false, false);
}

void TzmCanvas::PolyBezier(const std::vector<QPoint>& points) {
    // Needs one start point plus three points per curve, so 4, 7, 10 and so on; any other count
    // draws nothing. Each curve starts at the end point of the one before.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    DrawPath(path, false, false);
}

// Needs no pen and draws no outline. The right and bottom edges are exclusive: FillRect(2, 0, 5,
// 1) paints pixels 2, 3 and 4 of row 0. Parts outside the image are cut off.
void TzmCanvas::FillRect(int x1, int y1, int x2, int y2) {
    PixelWriter writer(image_);
    if (!writer.Handles() || !BrushVisible())
        return;
    const auto value = writer.ValueOf(Brush.Color);
    x1 = std::max(std::min(x1, x2), 0);
    y1 = std::max(std::min(y1, y2), 0);
    x2 = std::min(std::max(x1, x2), image_.Width());
    y2 = std::min(std::max(y1, y2), image_.Height());
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (HatchCovers(Brush.Style, x, y))
                writer.Apply(x, y, value, pmCopy);
}

void TzmCanvas::FloodFill(int x, int y, TColor color, int style) {
    const int w = image_.Width(), h = image_.Height();
    PixelWriter writer(image_);
    if (x < 0 || y < 0 || x >= w || y >= h || !writer.Handles() || !BrushVisible())
        return;
    const TColor target = color & 0xFFFFFFu;
    // With fsBorder the area is everything up to pixels of the given colour; with other styles it
    // is the connected pixels of that colour. Only the low 24 bits are compared. The image is not
    // painted until the search is over, so this test sees the old colours throughout.
    auto inArea = [&](int px, int py) {
        const bool same = (image_.PixelColor(px, py) & 0xFFFFFFu) == target;
        return style == fsBorder ? !same : same;
    };
    if (!inArea(x, y))
        return;
    // Scan-line fill over a visited map, so a brush of the area's own colour still ends.
    std::vector<std::uint8_t> visited(std::size_t(w) * std::size_t(h), 0);
    std::vector<QPoint> stack{{x, y}};
    while (!stack.empty()) {
        const QPoint seed = stack.back();
        stack.pop_back();
        const int sy = seed.y();
        std::uint8_t* row = visited.data() + std::size_t(sy) * std::size_t(w);
        // A pixel can be pushed more than once, from the rows above and below it, so a seed that
        // an earlier run already took is dropped here.
        if (row[seed.x()] || !inArea(seed.x(), sy))
            continue;
        int l = seed.x(), r = seed.x();
        while (l > 0 && !row[l - 1] && inArea(l - 1, sy))
            --l;
        while (r + 1 < w && !row[r + 1] && inArea(r + 1, sy))
            ++r;
        for (int i = l; i <= r; ++i)
            row[i] = 1;
        // Looks only straight above and below the run, not at its diagonal neighbours, so the fill
        // does not slip through a diagonal one-pixel line.
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const std::uint8_t* next = visited.data() + std::size_t(ny) * std::size_t(w);
            bool open = false;
            for (int i = l; i <= r; ++i) {
                // Pushes one seed per open stretch rather than one per pixel. For a run from 2 to
                // 9 whose neighbour row is open at 2 to 4 and 7 to 9, the seeds are 2 and 7.
                const bool candidate = !next[i] && inArea(i, ny);
                if (candidate && !open)
                    stack.push_back({i, ny});
                open = candidate;
            }
        }
    }
    // Visited pixels that the hatch leaves out keep their colour; the search went through them all
    // the same.
    const auto value = writer.ValueOf(Brush.Color);
    for (int py = 0; py < h; ++py) {
        const std::uint8_t* row = visited.data() + std::size_t(py) * std::size_t(w);
        for (int px = 0; px < w; ++px)
            if (row[px] && HatchCovers(Brush.Style, px, py))
                writer.Apply(px, py, value, pmCopy);
    }
}

// Measures the text along its own baseline; Font.Escapement plays no part, so for turned text this
// is not the width on screen.
int TzmCanvas::TextExtent(const QString& text) const {
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(text);
}

int TzmCanvas::TextHeight() const {
    return QFontMetrics(Font.ToQFont()).height();
}

void TzmCanvas::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty())
        return;
    const QFont font = Font.ToQFont();
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(text), height = fm.height();
    // The cell turns about its top-left corner by the escapement, counter-clockwise on screen.
    QTransform turn;
    // Qt applies the later call to the points first: the cell turns about (0, 0) and then moves to
    // (x, y). Escapement is in tenths of a degree, so 900 becomes a rotation of -90 and the text
    // runs upwards from (x, y).
    turn.translate(x, y);
    turn.rotate(-Font.Escapement / 10.0);
    const QRectF cell(0, 0, std::max(width, 1), height);
    const QRect box = turn.mapRect(cell).toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRect clip = box.intersected(QRect(0, 0, image_.Width(), image_.Height()));
    if (clip.isEmpty())
        return;

    Mask background{clip.left(), clip.top(), {}},
        glyphs{clip.left(), clip.top(), BlankMask(clip.width(), clip.height())};
    // With any other brush style the background mask stays null and only the glyphs are written,
    // so the image shows through between them.
    if (Brush.Style == bsSolid) {
        background.bits = BlankMask(clip.width(), clip.height());
        QPainter p(&background.bits);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-clip.left(), -clip.top());
        // The second argument combines the turn with the clip offset already set; without it the
        // offset would be lost and the text would land outside the mask.
        p.setTransform(turn, true);
        p.fillRect(cell, Qt::white);
    }
    {
        QPainter p(&glyphs.bits);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.translate(-clip.left(), -clip.top());
        p.setTransform(turn, true);
        p.setFont(font);
        p.setPen(Qt::white);
        // drawText takes the baseline, so the ascent is added to bring the top of the cell to the
        // given position.
        p.drawText(QPointF(0, fm.ascent()), text);
    }
    PixelWriter writer(image_);
    if (!writer.Handles())
        return;
    const auto ink = writer.ValueOf(Pen.Color);
    const auto paper = writer.ValueOf(Brush.Color);
    for (int yy = 0; yy < clip.height(); ++yy)
        for (int xx = 0; xx < clip.width(); ++xx) {
            // The threshold makes each pixel either ink or not, so no blended edge colours arise.
            // Testing the glyph first means a pixel is written once, as ink or as background.
            const bool g = glyphs.bits.constScanLine(yy)[xx] >= 128;
            if (g)
                writer.Apply(clip.left() + xx, clip.top() + yy, ink, pmCopy);
            else if (!background.Empty() && background.At(xx, yy))
                writer.Apply(clip.left() + xx, clip.top() + yy, paper, pmCopy);
        }
}

}  // namespace pixmoor::imagebox
