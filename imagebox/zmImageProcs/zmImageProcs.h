#pragma once

// The raster procedures behind the drawing members: multi-line text with an angle and a
// justification, its measurement, and antialiased text and shapes. Antialiasing works on a
// patch of the image around the figure: the figure is drawn on the patch enlarged (two times,
// four times for most text), reduced again with the resampling filter chosen by `FilterType`,
// and a coverage mask drawn the same way decides pixel by pixel whether the image keeps its
// pixel or takes the reduced drawing. Pixels outside the patch are never touched.

#include "imagebox/zmImageProcs/TzmCanvas.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace pixmoor::imagebox::zmImageProcs {

// Justification of the lines of a text against its widest line; other values act as left.
enum TJustify { jLeft = 0, jCentre = 1, jRight = 2 };

// The lines of a text: CR LF and LF CR are one break each, a single CR or LF is one break; a
// single CR or LF as the very last character is ignored, a break pair at the very end leaves
// an empty last line. An empty text has no lines.
QStringList SplitTextLines(const QString& text);

// Draws the lines of `text` with the canvas's font, pen colour and brush, line i at
// (x + round(cos a x o + sin a x i x lh), y + round(cos a x i x lh - sin a x o)) where a is the
// font's angle, lh the line height and o the line's justification offset.
void TextOutLines(TzmCanvas& canvas, const QString& text, int x, int justification, int y);
// Width of the widest line and height of all lines; an empty text leaves both untouched.
void MeasureTextLines(const TzmCanvas& canvas, const QString& text, int& width, int& height);

void DrawTextAntialiased(TzmCanvas& canvas, int x, int y, int justification, int filter,
                         const QString& text);

// Shapes with the canvas's pen and brush; coordinates as TzmCanvas takes them.
void AntialiasArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TzmCanvas& canvas,
                  int filter);
void AntialiasChord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                    TzmCanvas& canvas, int filter);
void AntialiasPie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TzmCanvas& canvas,
                  int filter);
void AntialiasEllipse(int x1, int y1, int x2, int y2, TzmCanvas& canvas, int filter);
void AntialiasRectangle(int x1, int y1, int x2, int y2, TzmCanvas& canvas, int filter);
void AntialiasRoundRect(int x1, int y1, int x2, int y2, int x3, int y3, TzmCanvas& canvas,
                        int filter);
void AntialiasLine(int x1, int y1, int x2, int y2, TzmCanvas& canvas, int filter);
// Points 0 .. lastIndex; a lastIndex of -1 (no points) does nothing.
void AntialiasPolygon(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                      int filter);
void AntialiasPolyline(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                       int filter);
// The cubic Bezier chain of TzmCanvas::PolyBezier, antialiased as a polyline is.
void AntialiasPolyBezier(const std::vector<QPoint>& points, int lastIndex, TzmCanvas& canvas,
                         int filter);

// Replaces `target` by `source` at the new size: filtered with the engine's reduction rule when
// `smooth`, stretched plainly otherwise.
void ResampleBitmap(int width, int height, TicBitmap& target, int filter, bool smooth,
                    const TicBitmap& source);

// For every pixel of `patch` inside the image: the background pixel where the mask is pure
// white (all three bytes 255), the rendered pixel elsewhere. All three are 24-bit bitmaps of the
// patch's size.
void CombineByMask(TicBitmap& image, const TicBitmap& background, const TicBitmap& rendered,
                   const QRect& patch, const TicBitmap& mask);

}  // namespace pixmoor::imagebox::zmImageProcs
