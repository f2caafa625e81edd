#pragma once

// The drawing surface of an engine image, with the raster rules of the Windows graphics device
// interface that the image box's drawing members rely on:
// - a pen (colour, width, style, raster mode) for outlines and lines, a brush (colour, style)
//   for the inside of closed shapes, a font (signed height, angle, weight ...) for text;
// - the right and bottom edges of a bounding box (X2, Y2) are excluded, and a line does not
//   draw its last point; with no pen a rectangle or an ellipse fills one pixel less each way;
// - the pen's raster mode (TxPenMode, the 16 binary raster operations) combines the pen with
//   every pixel it covers exactly once per call, so drawing a figure twice in pmNotXor or pmXor
//   restores the picture; palette images combine palette indices, 24-bit images the bytes;
// - styled pens (1 pixel wide) draw dashes of 18/6, dots of 3/3 ... pixels, their gaps in the
//   brush colour when the brush is solid; hatch brushes repeat 8 x 8 patterns from (0, 0);
// - text uses the text colour (the pen colour) and paints its cell background with the brush
//   colour unless the brush is clear.
// Figures are first rasterized into masks of their clipped bounding box, then combined with the
// pixels; coordinates far outside the image cost nothing.

#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "imagebox/icBitmap/TicBitmap.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <vector>

class QImage;
class QPainterPath;

namespace pixmoor::imagebox {

struct TzmPen {
    TColor Color = 0;
    int Width = 1;
    int Style = psSolid;
    int Mode = pmCopy;
};

struct TzmBrush {
    TColor Color = 0xFFFFFF;
    int Style = bsSolid;
};

// A font as the graphics device interface takes it: Height < 0 is the character height and
// Height > 0 the cell height, in pixels; Escapement in tenths of a degree counter-clockwise.
struct TzmFont {
    QString Name = QStringLiteral("DejaVu Sans");
    int Height = -13;
    int Escapement = 0;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // The Qt font of this description (no antialiasing unless asked for).
    QFont ToQFont(bool antialias = false) const;
};

class TzmCanvas {
public:
    explicit TzmCanvas(TicBitmap& image) : image_(image) {}

    TzmPen Pen;
    TzmBrush Brush;
    TzmFont Font;

    TicBitmap& Image() { return image_; }

    // Colour of a pixel, or -1 (all bits set) outside the image.
    TColor Pixel(int x, int y) const;
    // Sets one pixel (nearest palette entry for palette images); outside: nothing.
    void SetPixel(int x, int y, TColor color);

    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // A line from the pen position to (x, y) without its last point; the pen position moves.
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    // Elliptic arc in the box (x1, y1)-(x2, y2) counter-clockwise from the ray to (x3, y3) to
    // the ray to (x4, y4); Chord closes it with a line, Pie with two lines to the centre.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Closed, filled (alternate rule) polygon and open polyline.
    void Polygon(const std::vector<QPoint>& points);
    void Polyline(const std::vector<QPoint>& points);
    // Cubic Bezier chain: the first point, then three per segment; other counts draw nothing.
    void PolyBezier(const std::vector<QPoint>& points);
    // Fills the 4-connected area at (x, y): fsSurface the area of `color`, fsBorder the area
    // bounded by `color`; with the brush.
    void FloodFill(int x, int y, TColor color, int style);
    // Fills a rectangle (right and bottom excluded) with the brush, no pen.
    void FillRect(int x1, int y1, int x2, int y2);

    // One line of text with its cell's top-left corner at (x, y), turned by the font's
    // escapement about that corner.
    void TextOut(int x, int y, const QString& text);
    // Width of a line of text and the font's cell height.
    int TextExtent(const QString& text) const;
    int TextHeight() const;

private:
    struct Mask;
    void DrawPath(const QPainterPath& path, bool closed, bool filled);
    void ApplyPen(const Mask& mask);
    void ApplyPenGaps(const Mask& mask);
    void ApplyBrush(const Mask& mask);
    bool PenVisible() const { return Pen.Style != psClear; }
    bool BrushVisible() const { return Brush.Style != bsClear; }

    TicBitmap& image_;
    QPoint penPos_;
};

}  // namespace pixmoor::imagebox
