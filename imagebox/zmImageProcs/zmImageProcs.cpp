/*
 * Draws text and shapes antialiased by working on a copy of the image around the figure. The image
 * is first made 24-bit; then the patch is copied, enlarged, drawn on through a second TzmCanvas
 * and reduced again. The same figure drawn in black on white and reduced gives a mask, and
 * CombineByMask uses it to write the result back. Until that last step the image's pixels are only
 * read once it has been converted. Shapes and point lists share DrawAntialiased and differ in how
 * they find the patch and map coordinates, while text runs the same steps itself with a rotated
 * box.
 */
#include "imagebox/zmImageProcs/zmImageProcs.h"

#include "imagebox/icBitmap/icResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace pixmoor::imagebox::zmImageProcs {

namespace {

// Rounded to nearest with halves to even.
int RoundEven(double v) {
    // Relies on the floating-point rounding mode being the default one: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(v));
}

// Turns tenths of a degree into degrees, so an Escapement of 450 gives 45.0.
double AngleOf(const TzmFont& font) {
    return font.Escapement / 10.0;
}

// A 24-bit bitmap of the patch's pixels, white where the patch leaves the image.
TicBitmap CopyPatch(const TicBitmap& image, const QRect& patch) {
    // The copy below counts three bytes per pixel, so the image must already be 24-bit; callers
    // run MakeTrueColor first.
    TicBitmap b;
    b.SetSize(patch.width(), patch.height(), 24);
    for (int y = 0; y < patch.height(); ++y) {
        std::uint8_t* row = b.ScanLine(y);
        // White goes in first, because rows and columns outside the image are skipped below and
        // would otherwise stay unset.
        std::memset(row, 255, std::size_t(patch.width()) * 3);
        const int iy = patch.top() + y;
        if (iy < 0 || iy >= image.Height())
            continue;
        // Clips the columns to the image: a patch 10 wide at left -2 on an image 5 wide gives x0 =
        // 2 and x1 = 7, so five pixels are copied from image column 0.
        const int x0 = std::max(0, -patch.left());
        const int x1 = std::min(patch.width(), image.Width() - patch.left());
        // A patch wholly beside the image gives x0 >= x1; without this test the byte count would
        // wrap to a huge unsigned value.
        if (x0 < x1)
            std::memcpy(row + std::size_t(x0) * 3,
                        image.ScanLine(iy) + std::size_t(patch.left() + x0) * 3,
                        std::size_t(x1 - x0) * 3);
    }
    b.DetectColorFormat();
    return b;
}

TicBitmap WhiteBitmap(int width, int height) {
    TicBitmap b;
    b.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        std::memset(b.ScanLine(y), 255, std::size_t(width) * 3);
    b.DetectColorFormat();
    return b;
}

// Converts the canvas's own image in place, so a palette image stays 24-bit after an antialiased
// call. It must run before CopyPatch and CombineByMask, which address pixels as three bytes.
void MakeTrueColor(TicBitmap& image) {
    if (image.BitsPerPixel() != 24)
        image.SetColorFormat(cf24bit);
}

// The drawing of one figure at a scale, given a canvas on the enlarged bitmap.
using Figure = std::function<void(TzmCanvas&)>;

// Draws `figure` antialiased over `patch`: on the enlarged background with the image's pen
// and brush (pen width times `scale`), and in black on white for the mask.
void DrawAntialiased(TzmCanvas& canvas, const QRect& patch, int scale, int filter,
                     const Figure& figure, bool maskPenAsImage) {
    if (patch.width() <= 0 || patch.height() <= 0)
        return;
    TicBitmap& image = canvas.Image();
    // Kept unchanged until the end: it is the source of the enlargement and also supplies the
    // pixels where the mask is white.
    const TicBitmap background = CopyPatch(image, patch);
    const int bw = patch.width() * scale, bh = patch.height() * scale;

    TicBitmap rendered;
    ResampleBitmap(bw, bh, rendered, filter, false, background);
    {
        TzmCanvas big(rendered);
        big.Pen = canvas.Pen;
        // A pen width of 0 counts as 1, so at scale 2 it becomes 2 and returns to about one pixel
        // after the reduction.
        big.Pen.Width = std::max(1, canvas.Pen.Width) * scale;
        big.Brush = canvas.Brush;
        figure(big);
    }
    TicBitmap renderedSmall;
    // The filtered reduction is what softens the edges: drawn pixels are averaged with the
    // enlarged background around them.
    ResampleBitmap(patch.width(), patch.height(), renderedSmall, filter, true, rendered);

    TicBitmap mask = WhiteBitmap(bw, bh);
    {
        TzmCanvas big(mask);
        // Point lists keep the pen's style and raster mode in the mask; shapes use a solid copying
        // pen, or none when the image's pen is clear.
        if (maskPenAsImage) {
            big.Pen = canvas.Pen;
        } else {
            big.Pen.Style = canvas.Pen.Style == psClear ? psClear : psSolid;
            big.Pen.Mode = pmCopy;
        }
        big.Pen.Color = 0;
        big.Pen.Width = std::max(1, canvas.Pen.Width) * scale;
        // The brush turns black but keeps its style, so a clear brush leaves the inside of the
        // mask white and the image shows through there.
        big.Brush = {0, canvas.Brush.Style};
        figure(big);
    }
    TicBitmap maskSmall;
    // Filtering turns the mask's edges grey, and grey counts as covered, so the softened rim of
    // the drawing is taken over too.
    ResampleBitmap(patch.width(), patch.height(), maskSmall, filter, true, mask);
    CombineByMask(image, background, renderedSmall, patch, maskSmall);
}

enum class ShapeKind { Arc, Chord, Ellipse, Pie, Rectangle, RoundRect, Line };

// Builds the patch and a callback that replays the shape at double size, once on the background
// and once on the mask. For RoundRect x3 and y3 are the corner sizes; Ellipse, Rectangle and Line
// ignore the last four numbers.
void DrawShapeAntialiased(ShapeKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                          int y4, TzmCanvas& canvas, int filter) {
    MakeTrueColor(canvas.Image());
    const int p = canvas.Pen.Width;
    // Corners may come in either order. With x1 = 10, x2 = 20 and a pen of 1 the patch runs from 9
    // to 21, and mx(10) is 2 on the enlarged bitmap.
    const int left = std::min(x1, x2) - p, right = std::max(x1, x2) + p;
    const int top = std::min(y1, y2) - p, bottom = std::max(y1, y2) + p;
    const QRect patch(left, top, right - left, bottom - top);
    auto mx = [&](int x) { return (x - left) * 2; };
    auto my = [&](int y) { return (y - top) * 2; };
    const Figure figure = [&](TzmCanvas& c) {
        switch (kind) {
            case ShapeKind::Arc:
                c.Arc(mx(x1), my(y1), mx(x2), my(y2), mx(x3), my(y3), mx(x4), my(y4));
                break;
            case ShapeKind::Chord:
                c.Chord(mx(x1), my(y1), mx(x2), my(y2), mx(x3), my(y3), mx(x4), my(y4));
                break;
            case ShapeKind::Pie:
                c.Pie(mx(x1), my(y1), mx(x2), my(y2), mx(x3), my(y3), mx(x4), my(y4));
                break;
            case ShapeKind::Ellipse:
                c.Ellipse(mx(x1), my(y1), mx(x2), my(y2));
                break;
            case ShapeKind::Rectangle:
                c.Rectangle(mx(x1), my(y1), mx(x2), my(y2));
                break;
            case ShapeKind::RoundRect:
                // Corner sizes are lengths, not positions, so they are doubled without subtracting
                // the patch's origin.
                c.RoundRect(mx(x1), my(y1), mx(x2), my(y2), x3 * 2, y3 * 2);
                break;
            case ShapeKind::Line:
                c.MoveTo(mx(x1), my(y1));
                c.LineTo(mx(x2), my(y2));
                break;
        }
    };
    DrawAntialiased(canvas, patch, 2, filter, figure, false);
}

enum class PolyKind { Polygon, Polyline, Bezier };

// Does for a list of points what DrawShapeAntialiased does for a box; only the points up to and
// including lastIndex take part.
void DrawPolyAntialiased(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                         int filter, PolyKind kind) {
    if (lastIndex < 0 || points.empty())
        return;
    // A lastIndex beyond the list is cut to its size: 4 points with lastIndex 9 give a count of 4.
    const std::size_t count = std::min(points.size(), std::size_t(lastIndex) + 1);
    MakeTrueColor(canvas.Image());
    // The work area is the figure's bounding box widened by the pen and by the reach of the
    // reduction filter, wherever the figure lies.
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (std::size_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    // A pen of 1 and a filter support of 1.5 give a reach of 1 + 2 = 3, so points from x = 10 to
    // 20 need a patch from 7 to 23.
    const int reach = canvas.Pen.Width + int(std::ceil(icResample::DirectFilter(filter).support));
    left -= reach;
    top -= reach;
    right += reach;
    bottom += reach;
    const QRect patch(left, top, right - left, bottom - top);
    std::vector<QPoint> moved(count);
    // Same mapping as for shapes: with left = 7 the point x = 10 moves to 20 - 14 = 6.
    for (std::size_t i = 0; i < count; ++i)
        moved[i] = {2 * points[i].x() - 2 * left, 2 * points[i].y() - 2 * top};
    const Figure figure = [&](TzmCanvas& c) {
        switch (kind) {
            case PolyKind::Polygon:
                c.Polygon(moved);
                break;
            case PolyKind::Polyline:
                c.Polyline(moved);
                break;
            case PolyKind::Bezier:
                c.PolyBezier(moved);
                break;
        }
    };
    DrawAntialiased(canvas, patch, 2, filter, figure, true);
}

// Quadrant of a text angle, as the box and offset rules below take it.
int Quadrant(double theta) {
    // 45 degrees give 0, 135 give 1 and 400 wraps to 40 and gives 0. Exactly 360 gives 4, which
    // the caller's default branch treats as no offset.
    if (theta >= 1) {
        int r = RoundEven(theta);
        if (theta > 360)
            r %= 360;
        return r / 90;
    }
    // Angles below 1, zero included, land here: 0 and -45 give 3, -90 gives 2. For unturned text
    // the offset of quadrant 3 is sin 0 times the height, hence zero.
    if (theta > -360)
        return 3 - RoundEven(-theta) / 90;
    // Full turns are removed first: -450 becomes 90, which gives 3 - 1 = 2.
    return 3 - ((-RoundEven(theta)) % 360) / 90;
}

}  // namespace

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        // Only the opposite character completes a pair, so two equal breaks stay two: "A", LF, LF,
        // "B" gives three lines with an empty one between.
        const QChar pair = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < n && text[i + 1] == pair)
            ++i;  // CR LF or LF CR: one break
        else if (i + 1 == n)
            break;  // a single break as the very last character is ignored
        lines.append(line);
        line.clear();
    }
    lines.append(line);  // after a break pair at the very end: an empty last line
    return lines;
}

void MeasureTextLines(const TzmCanvas& canvas, const QString& text, int& width, int& height) {
    const QStringList lines = SplitTextLines(text);
    // The outputs keep their old values here, so callers set them to 0 beforehand.
    if (lines.isEmpty())
        return;
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, canvas.TextExtent(line));
    width = widest;
    height = int(lines.size()) * canvas.TextHeight();
}

// Measures the whole text first, since a line's offset depends on the widest line, then places the
// lines one by one along the turned axes.
void TextOutLines(TzmCanvas& canvas, const QString& text, int x, int justification, int y) {
    const QStringList lines = SplitTextLines(text);
    if (lines.isEmpty())
        return;
    int width = 0, height = 0;
    MeasureTextLines(canvas, text, width, height);
    const int lineHeight = canvas.TextHeight();
    const double theta = AngleOf(canvas.Font) * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    for (int i = 0; i < int(lines.size()); ++i) {
        const int extent = canvas.TextExtent(lines[i]);
        int o = 0;
        // With a widest line of 100 and a line of 40, centring gives an offset of 30 and right
        // justification 60.
        if (justification == jCentre)
            o = (width - extent) / 2;
        else if (justification == jRight)
            o = width - extent;
        canvas.TextOut(x + RoundEven(c * o + s * i * lineHeight),
                       y + RoundEven(c * i * lineHeight - s * o), lines[i]);
    }
}

void DrawTextAntialiased(TzmCanvas& canvas, int x, int y, int justification, int filter,
                         const QString& text) {
    if (text.isEmpty())
        return;
    TicBitmap& image = canvas.Image();
    MakeTrueColor(image);
    const TzmFont& font = canvas.Font;
    // Heights above 14 are enlarged twice, the rest four times. Negative heights, such as the
    // default -13, therefore take 4 whatever their size.
    const int scale = font.Height > 14 ? 2 : 4;
    const double theta = AngleOf(font);
    const double rad = theta * std::numbers::pi / 180.0;
    const double s = std::sin(rad), c = std::cos(rad);
    int w = 0, h = 0;
    MeasureTextLines(canvas, text, w, h);
    // Widens the box by the extent of the text's last character. Justification is not affected,
    // because TextOutLines measures the lines again.
    w += canvas.TextExtent(text.right(1));
    // Half the font height is kept as a margin on every side of the box; -13 gives 6.
    const int m = std::abs(font.Height) / 2;

    // Size of the box around the turned text: w = 100 and h = 20 at 90 degrees give 20 by 100 plus
    // the margins.
    const int boxW = RoundEven(std::fabs(s * h)) + RoundEven(std::fabs(c * w)) + 2 * m;
    const int boxH = RoundEven(std::fabs(s * w)) + RoundEven(std::fabs(c * h)) + 2 * m;
    int dx = 0, dy = 0;
    // dx and dy lead from the text's origin to the top-left corner of the turned box. At 90
    // degrees with w = 100 the text runs upwards, so dy is -100.
    switch (Quadrant(theta)) {
        case 0:
            dy = -RoundEven(s * w);
            break;
        case 1:
            dx = RoundEven(c * w);
            dy = -RoundEven(std::fabs(s * w) + std::fabs(c * h));
            break;
        case 2:
            dx = -RoundEven(std::fabs(s * h) + std::fabs(c * w));
            dy = RoundEven(c * h);
            break;
        case 3:
            dx = RoundEven(s * h);
            break;
        default:
            break;
    }
    const QRect patch(x + dx - m, y + dy - m, boxW, boxH);
    if (patch.width() <= 0 || patch.height() <= 0)
        return;
    const TicBitmap background = CopyPatch(image, patch);
    const int bigW = RoundEven(boxW * double(scale)), bigH = RoundEven(scale * double(boxH));
    // The text's origin inside the enlarged patch: dy = -100, a margin of 6 and scale 4 put ty at
    // 424.
    const int tx = RoundEven((m - dx) * double(scale)), ty = RoundEven(scale * double(m - dy));
    TzmFont bigFont = font;
    bigFont.Height = RoundEven(font.Height * double(scale));
    bigFont.Escapement = RoundEven(theta * 10);

    TicBitmap rendered;
    ResampleBitmap(bigW, bigH, rendered, filter, false, background);
    {
        TzmCanvas big(rendered);
        big.Font = bigFont;
        big.Brush = canvas.Brush;
        big.Pen.Color = canvas.Pen.Color;
        // An opaque text gets its background box: the patch takes the brush up to pixels that
        // already have its colour.
        big.FloodFill(0, 0, canvas.Brush.Color, fsBorder);
        TextOutLines(big, text, tx, justification, ty);
    }
    TicBitmap renderedSmall;
    ResampleBitmap(boxW, boxH, renderedSmall, filter, true, rendered);

    TicBitmap mask = WhiteBitmap(RoundEven(boxW * double(scale)), RoundEven(boxH * double(scale)));
    {
        TzmCanvas big(mask);
        big.Font = bigFont;
        big.Pen.Color = 0;
        // With an opaque brush the text cells turn black as well, so the background box is carried
        // over; with a clear brush only the glyphs are.
        big.Brush = {0, canvas.Brush.Style};
        TextOutLines(big, text, tx, justification, ty);
    }
    TicBitmap maskSmall;
    // Only text with a clear brush gets a filtered mask with grey glyph edges; otherwise the mask
    // is stretched plainly.
    ResampleBitmap(boxW, boxH, maskSmall, filter, canvas.Brush.Style == bsClear, mask);
    CombineByMask(image, background, renderedSmall, patch, maskSmall);
}

void AntialiasArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TzmCanvas& canvas,
                  int filter) {
    DrawShapeAntialiased(ShapeKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4, canvas, filter);
}

void AntialiasChord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                    TzmCanvas& canvas, int filter) {
    DrawShapeAntialiased(ShapeKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4, canvas, filter);
}

void AntialiasPie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TzmCanvas& canvas,
                  int filter) {
    DrawShapeAntialiased(ShapeKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4, canvas, filter);
}

void AntialiasEllipse(int x1, int y1, int x2, int y2, TzmCanvas& canvas, int filter) {
    DrawShapeAntialiased(ShapeKind::Ellipse, x1, y1, x2, y2, 0, 0, 0, 0, canvas, filter);
}

void AntialiasRectangle(int x1, int y1, int x2, int y2, TzmCanvas& canvas, int filter) {
    DrawShapeAntialiased(ShapeKind::Rectangle, x1, y1, x2, y2, 0, 0, 0, 0, canvas, filter);
}

// x3 and y3 are the corner's width and height, not a point.
void AntialiasRoundRect(int x1, int y1, int x2, int y2, int x3, int y3, TzmCanvas& canvas,
                        int filter) {
    DrawShapeAntialiased(ShapeKind::RoundRect, x1, y1, x2, y2, x3, y3, 0, 0, canvas, filter);
}

void AntialiasLine(int x1, int y1, int x2, int y2, TzmCanvas& canvas, int filter) {
    DrawShapeAntialiased(ShapeKind::Line, x1, y1, x2, y2, 0, 0, 0, 0, canvas, filter);
}

void AntialiasPolygon(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                      int filter) {
    DrawPolyAntialiased(points, lastIndex, canvas, filter, PolyKind::Polygon);
}

void AntialiasPolyline(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                       int filter) {
    DrawPolyAntialiased(points, lastIndex, canvas, filter, PolyKind::Polyline);
}

void AntialiasPolyBezier(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                         int filter) {
    DrawPolyAntialiased(points, lastIndex, canvas, filter, PolyKind::Bezier);
}

void ResampleBitmap(int width, int height, TicBitmap& target, int filter, bool smooth,
                    const TicBitmap& source) {
    // The result is built apart and moved in last, so `target` may be the same bitmap as `source`.
    TicBitmap result;
    TicBitmap::StretchInto(width, height, result, source, smooth, filter);
    target = std::move(result);
}

void CombineByMask(TicBitmap& image, const TicBitmap& background, const TicBitmap& rendered,
                   const QRect& patch, const TicBitmap& mask) {
    // Patch rows and columns outside the image are left out: a patch at top -3, 10 high, starts at
    // its row 3. When nothing overlaps, the loops do not run.
    const int y0 = std::max(0, -patch.top());
    const int y1 = std::min(patch.height(), image.Height() - patch.top());
    const int x0 = std::max(0, -patch.left());
    const int x1 = std::min(patch.width(), image.Width() - patch.left());
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* out = image.ScanLine(patch.top() + y) + std::size_t(patch.left()) * 3;
        const std::uint8_t* b = background.ScanLine(y);
        const std::uint8_t* r = rendered.ScanLine(y);
        const std::uint8_t* u = mask.ScanLine(y);
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = std::size_t(x) * 3;
            // A single byte of 254 already makes the pixel count as covered. The choice is hard,
            // with no blending here, since the rendered pixel is already mixed with the
            // background.
            const bool white = u[i] == 255 && u[i + 1] == 255 && u[i + 2] == 255;
            const std::uint8_t* from = white ? b + i : r + i;
            out[i] = from[0];
            out[i + 1] = from[1];
            out[i + 2] = from[2];
        }
    }
}

}  // namespace pixmoor::imagebox::zmImageProcs
