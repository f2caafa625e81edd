// The editing members of the image control: tone, filters, geometry, pixels, fill, shapes,
// text and merging, each handing the control's settings to the engine or the canvas.

#include "imagebox/icBitmap/icFitSize.h"
#include "imagebox/icBitmap/icSelection.h"
#include "imagebox/zmImage/TzmImage.h"
#include "imagebox/zmImageProcs/zmImageProcs.h"

#include <cmath>
#include <optional>
#include <utility>

namespace pixmoor::imagebox {

using namespace zmImageProcs;

// Changes the current image in place through its engine or a temporary canvas, and leaves the
// picture alone when FImage is null. Edits that keep the size finish with Invalidate, while those
// that can alter size or format finish with RecalcLayout. Scaling and fitting converge on
// ResizeImage, which uses up the FReducedDecode record of an image decoded below its full size.
// Shapes pass through DrawShape, which loads the control's pen and brush before running the
// caller's drawing code, and merges pass through MergeWith, which decides which picture is the
// base.
void TzmImage::Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    if (!FImage)
        return;
    FImage->AdjustTone(value, doRed, doGreen, doBlue, TicBitmap::kToneBrightness);
    Invalidate();
}

void TzmImage::Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue) {
    if (!FImage)
        return;
    FImage->AdjustTone(value, doRed, doGreen, doBlue, TicBitmap::kToneContrast);
    Invalidate();
}

void TzmImage::SharpenBy(std::int32_t value) {
    if (!FImage)
        return;
    FImage->SharpenBy(value);
    Invalidate();
}

void TzmImage::BlurBy(std::int32_t value) {
    if (!FImage)
        return;
    FImage->BlurBy(value);
    Invalidate();
}

void TzmImage::Invert() {
    if (!FImage)
        return;
    FImage->Invert();
    Invalidate();
}

void TzmImage::ReduceRedEye() {
    if (!FImage)
        return;
    FImage->ReduceRedEye();
    Invalidate();
}

// Modes 0 and 1 also inform the Exif data that the picture has been turned. A higher mode still
// reaches the engine but leaves the Exif data untouched.
void TzmImage::Flip(std::uint8_t mode) {
    if (!FImage)
        return;
    FImage->Flip(mode);
    // The mirrored picture stands as it is to be shown.
    if (mode <= 1)
        FImage->Exif().PictureTurned();
    Invalidate();
}

void TzmImage::Rotate(float angle) {
    if (!FImage)
        return;
    FImage->Rotate(FResample, FImage->BGColor(), angle);
    // A turned picture can have other dimensions, so the layout is worked out again instead of
    // only repainting.
    RecalcLayout();
}

// The record counts only while its width and height still equal the image's. If 500 by 400 was
// recorded and the image has since been cropped to 300 by 400, the record is stale and the result
// is empty.
std::optional<TzmImage::ReducedDecode> TzmImage::ReducedDecodeOfImage() const {
    if (FReducedDecode && FImage && FReducedDecode->width == FImage->Width() &&
        FReducedDecode->height == FImage->Height())
        return FReducedDecode;
    return std::nullopt;
}

void TzmImage::ResizeImage(std::int32_t width, std::int32_t height) {
    if (!FImage)
        return;
    // An image decoded reduced for this resize takes the road the full image would have: the
    // forced filter of a small result, or the stretch.
    const std::optional<ReducedDecode> reduced = ReducedDecodeOfImage();
    // The record is copied above before being dropped here. It serves one resize only: afterwards
    // the image is an ordinary one, and a second call must not judge it by the old full size.
    FReducedDecode.reset();
    // A zero or negative side, such as the height of 0 that ScaleImage passes, goes to the engine
    // with the plain FResample setting even when a reduced record matched.
    if (!reduced || width <= 0 || height <= 0)
        FImage->ResizeImage(width, height, FResample, FFilterType);
    else if (FResample || ForcesFilter(reduced->fullWidth, reduced->fullHeight, height))
        FImage->ResizeImage(width, height, true, FFilterType);
    else
        FImage->StretchImage(width, height);
    RecalcLayout();
}

void TzmImage::Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!FImage)
        return;
    FImage->Crop(x1, y1, x2, y2);
    RecalcLayout();
}

void TzmImage::SetColorFormat(std::uint8_t format) {
    // cfNone and values beyond the enumeration name no format an image can take.
    if (!FImage || format > cfMonoBW)
        return;
    FImage->SetColorFormat(TxColorFormat(format));
    RecalcLayout();
}

void TzmImage::ScaleImage(float percent) {
    // Written as a negated comparison so that a NaN percentage is turned away along with zero and
    // negative ones.
    if (!FImage || !(percent > 0))
        return;
    // Adding 0.5 before truncating rounds to the nearest pixel: 50 percent of 333 is 166.5, which
    // becomes 167. Only the width is computed here; the height goes on as 0.
    const double width = std::trunc(double(percent) * FImage->Width() / 100.0 + 0.5);
    ResizeImage(std::int32_t(width), 0);
}

// Only ever shrinks. False means that there is no image or that it already fits the client area,
// and true means that a scaling was requested.
bool TzmImage::AutoScale() {
    if (!FImage)
        return false;
    const int width = FImage->Width();
    const int height = FImage->Height();
    if (FClientWidth >= width && FClientHeight >= height)
        return false;
    double percent = FClientWidth * 100.0 / width;
    // The smaller ratio wins so that both sides fit. For a client area of 400 by 300 and an image
    // of 1000 by 600 the ratios are 40 and 50 percent, so 40 is used and the width becomes 400.
    percent = std::min(percent, FClientHeight * 100.0 / height);
    ScaleImage(float(percent));
    return true;
}

bool TzmImage::ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight) {
    if (!FImage)
        return false;
    // An image decoded reduced for this fit lands on the size of the full image's fit.
    const std::optional<ReducedDecode> reduced = ReducedDecodeOfImage();
    // The fit is computed from the full size when a reduced record matches. The record is only
    // read here, because ResizeImage looks it up again and then clears it.
    const std::int32_t width = reduced ? reduced->fullWidth : FImage->Width();
    const std::int32_t height = reduced ? reduced->fullHeight : FImage->Height();
    const auto size = FitSize(width, height, maxWidth, maxHeight);
    if (!size)
        return false;
    ResizeImage(size->first, size->second);
    return true;
}

// Without an image the answer is -1. The coordinates go to the canvas unchecked.
TColor TzmImage::PixelColor(std::int32_t x, std::int32_t y) const {
    if (!FImage)
        return TColor(-1);
    return TzmCanvas(*FImage).Pixel(x, y);
}

void TzmImage::SetPixelColor(std::int32_t x, std::int32_t y, TColor color) {
    if (!FImage)
        return;
    TzmCanvas(*FImage).SetPixel(x, y, color);
    Invalidate();
}

void TzmImage::FloodFill(std::int32_t x, std::int32_t y) {
    if (!FImage)
        return;
    TzmCanvas canvas(*FImage);
    // The paint comes from the control's brush, while FFloodFillColor and FFloodFillStyle are
    // separate settings handed to the fill itself.
    canvas.Brush.Color = FBrushColor;
    canvas.Brush.Style = FBrushStyle;
    canvas.FloodFill(x, y, FFloodFillColor, FFloodFillStyle);
    Invalidate();
}

// Runs `draw` on the image's canvas with the control's pen (and brush for filled shapes).
template <typename Draw>
void TzmImage::DrawShape(bool filled, Draw&& draw) {
    if (!FImage)
        return;
    TzmCanvas canvas(*FImage);
    canvas.Pen = TzmPen{FPenColor, FPenWidth, FPenStyle, FPenMode};
    // Open shapes such as lines and arcs pass false, and the new canvas then keeps the brush it
    // was created with.
    if (filled) {
        canvas.Brush.Color = FBrushColor;
        canvas.Brush.Style = FBrushStyle;
    }
    // The drawing code runs before this method returns, which is why callers can capture their
    // arguments by reference. The canvas ends with this call, so no reference to it may be kept.
    draw(canvas);
    Invalidate();
}

void TzmImage::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    DrawShape(true, [&](TzmCanvas& c) {
        FAntialias ? AntialiasRectangle(x1, y1, x2, y2, c, FFilterType)
                   : c.Rectangle(x1, y1, x2, y2);
    });
}

void TzmImage::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    DrawShape(true, [&](TzmCanvas& c) {
        FAntialias ? AntialiasEllipse(x1, y1, x2, y2, c, FFilterType) : c.Ellipse(x1, y1, x2, y2);
    });
}

void TzmImage::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t x3, std::int32_t y3) {
    DrawShape(true, [&](TzmCanvas& c) {
        FAntialias ? AntialiasRoundRect(x1, y1, x2, y2, x3, y3, c, FFilterType)
                   : c.RoundRect(x1, y1, x2, y2, x3, y3);
    });
}

void TzmImage::Chord(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    DrawShape(true, [&](TzmCanvas& c) {
        FAntialias ? AntialiasChord(x1, y1, x2, y2, x3, y3, x4, y4, c, FFilterType)
                   : c.Chord(x1, y1, x2, y2, x3, y3, x4, y4);
    });
}

void TzmImage::Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    DrawShape(true, [&](TzmCanvas& c) {
        FAntialias ? AntialiasPie(x1, y1, x2, y2, x3, y3, x4, y4, c, FFilterType)
                   : c.Pie(x1, y1, x2, y2, x3, y3, x4, y4);
    });
}

// The first four numbers are the bounding box and the last four the start and end points, in the
// order in which Arc3XY hands over its result.
void TzmImage::Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    DrawShape(false, [&](TzmCanvas& c) {
        FAntialias ? AntialiasArc(x1, y1, x2, y2, x3, y3, x4, y4, c, FFilterType)
                   : c.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    });
}

void TzmImage::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    DrawShape(false, [&](TzmCanvas& c) {
        if (FAntialias) {
            AntialiasLine(x1, y1, x2, y2, c, FFilterType);
        } else {
            // LineTo draws from the current position, so MoveTo has to come first.
            c.MoveTo(x1, y1);
            c.LineTo(x2, y2);
        }
    });
}

// When no arc can be found for the three points, two lines are drawn from the first point to each
// of the others. The image check is left to DrawShape, which both branches reach.
void TzmImage::Arc3XY(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      std::int32_t x3, std::int32_t y3) {
    const TArc3 arc = ArcFrom3Points(x1, y1, x2, y2, x3, y3);
    if (arc.ok) {
        Arc(arc.left, arc.top, arc.right, arc.bottom, arc.startX, arc.startY, arc.endX, arc.endY);
    } else {
        DrawLine(x1, y1, x2, y2);
        DrawLine(x1, y1, x3, y3);
    }
}

void TzmImage::CircleCR(std::int32_t x, std::int32_t y, std::int32_t r) {
    // The extra 1 allows for right and bottom edges that lie outside the shape. With x = 10 and r
    // = 3 the box runs from 7 to 14, covering columns 7 to 13 with 10 in the middle.
    Ellipse(x - r, y - r, x + r + 1, y + r + 1);
}

void TzmImage::Circle3XY(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t x3, std::int32_t y3) {
    if (!FImage)
        return;
    const TCircle3 circle = CircleFrom3Points(x1, y1, x2, y2, x3, y3);
    // Points that give no circle draw nothing, unlike Arc3XY, which falls back to lines.
    if (circle.ok)
        CircleCR(circle.cx, circle.cy, circle.r);
}

void TzmImage::Polygon() {
    DrawShape(true, [&](TzmCanvas& c) {
        if (FPolygonPoints.empty())
            return;
        // The antialiased routine is given the size less one, 3 for four points, so an empty list
        // has to be turned away first or it would receive -1.
        if (FAntialias)
            AntialiasPolygon(FPolygonPoints, int(FPolygonPoints.size()) - 1, c, FFilterType);
        else
            c.Polygon(FPolygonPoints);
        // The points are used up by drawing, so a second call without new points draws nothing.
        // With no image this code is not reached and the points are kept.
        FPolygonPoints.clear();
    });
}

void TzmImage::PolyBezier() {
    DrawShape(false, [&](TzmCanvas& c) {
        if (FBezierPoints.empty())
            return;
        if (FAntialias)
            AntialiasPolyBezier(FBezierPoints, int(FBezierPoints.size()) - 1, c, FFilterType);
        else
            c.PolyBezier(FBezierPoints);
        // As with Polygon, the list is emptied once drawn, and the next curve starts from fresh
        // points.
        FBezierPoints.clear();
    });
}

// The text font with the text angle in tenths of a degree, and the pen colour for the text.
void TzmImage::PrepareTextFont(TzmCanvas& canvas) const {
    canvas.Font = FTextFont;
    // An angle of 45.5 degrees becomes 455.
    canvas.Font.Escapement = int(std::lround(double(FTextAngle) * 10.0));
    canvas.Pen.Color = FPenColor;
}

void TzmImage::MeasureText(const QString& text, int& width, int& height) {
    // Both results are zeroed before the image check, so TextWidth and TextHeight give 0 when
    // there is no image.
    width = 0;
    height = 0;
    if (!FImage)
        return;
    TzmCanvas canvas(*FImage);
    PrepareTextFont(canvas);
    MeasureTextLines(canvas, text, width, height);
}

std::int32_t TzmImage::TextWidth(const QString& text) {
    int width = 0, height = 0;
    MeasureText(text, width, height);
    return width;
}

std::int32_t TzmImage::TextHeight(const QString& text) {
    int width = 0, height = 0;
    MeasureText(text, width, height);
    return height;
}

void TzmImage::DrawText(std::int32_t x, std::int32_t y, const QString& text) {
    if (!FImage)
        return;
    int justification = FTextJustify;
    if (FTextJustify == tjCenter) {
        // Centring moves the start left by half the width, rounded down: at x = 200 a text 81 wide
        // starts at 160. The justification itself is still passed on for the lines of the text.
        x -= TextWidth(text) / 2;
    } else if (FTextJustify == tjRight) {
        x -= TextWidth(text);
    } else if (FTextJustify != tjLeft) {
        // A value outside the three known justifications draws from column 0 as left-aligned text,
        // ignoring the x passed in.
        x = 0;
        justification = tjLeft;
    }
    TzmCanvas canvas(*FImage);
    // Transparent text overrides the control's brush style with bsClear.
    canvas.Brush.Style = FTextTransparent ? int(bsClear) : int(FBrushStyle);
    canvas.Brush.Color = FBrushColor;
    PrepareTextFont(canvas);
    if (FAntialias)
        DrawTextAntialiased(canvas, x, y, justification, FFilterType, text);
    else
        TextOutLines(canvas, text, x, justification, y);
    Invalidate();
}

// Merging: the other image is loaded by `load` into a control; with MergeReverse the loaded
// image becomes the base and the former image (its selected region while UseSelection is
// True) lies on top.
template <typename Load>
void TzmImage::MergeWith(Load&& load) {
    // FImage is looked up when the merge runs, not when the lambda is made, so in the reversed
    // order the base is the newly loaded picture.
    const auto merge = [this](const TicBitmap& overlay) {
        FImage->Merge(overlay, FMergeTransparent, FMergeTransparentColor, FMergeTransparency,
                      FMergeStyle, FMergeLeft, FMergeTop);
        Invalidate();
    };
    if (!FMergeReverse) {
        TzmImage other;
        // The temporary control may be given a bitmap handle by MergeHandle, so it has to follow
        // the same release setting as this control.
        other.SetReleaseBMPHandle(FReleaseBMPHandle);
        load(other);
        if (FImage && other.FImage)
            merge(*other.FImage);
        return;
    }
    if (!FImage)
        return;
    // The copy must be taken before the load below, which puts another picture in this control.
    const QByteArray former = WriteBinary(gfBMP);
    load(*this);
    TzmImage top;
    top.ReadBinary(gfBMP, former);
    // If either picture is missing, nothing is merged, and this control stays as the load left it.
    if (FImage && top.FImage)
        merge(*top.FImage);
}

void TzmImage::MergeFile(const QString& fileName) {
    MergeWith([&](TzmImage& target) { target.LoadFromFile(fileName); });
}

void TzmImage::MergeBinary(TxGraphicsFormat format, const QByteArray& data) {
    MergeWith([&](TzmImage& target) { target.ReadBinary(format, data); });
}

void TzmImage::MergeHandle(gdi::Handle handle) {
    MergeWith([&](TzmImage& target) { target.SetBMPHandle(handle); });
}

}  // namespace pixmoor::imagebox
