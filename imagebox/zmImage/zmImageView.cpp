// The image control's view state: the layout of the paint box and the scroll bars, zoom,
// scroll positions, what the paint box shows, and the routing of mouse events.
#include "imagebox/zmImage/TzmImage.h"

#include "imagebox/zmImage/TzmCursors.h"
#include "imagebox/zmImage/zmImageZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pixmoor::imagebox {

namespace {

// trunc(value), kept within 32 bits.
int TruncInt(double value) {
    if (!(value == value))
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// A read-only QImage over a part of an 8-, 16-, 24- or 32-bit bitmap, without a copy.
QImage WrapBits(const TBitmap& bitmap, int x, int y, int width, int height) {
    const int depth = bitmap.BitsPerPixel();
    QImage::Format format = QImage::Format_Invalid;
    switch (depth) {
        case 8:
            format = QImage::Format_Indexed8;
            break;
        case 16:
            format = QImage::Format_RGB555;
            break;
        case 24:
            format = QImage::Format_BGR888;
            break;
        case 32:
            format = QImage::Format_RGB32;
            break;
        default:
            return {};
    }
    const std::uint8_t* start = bitmap.ScanLine(y) + std::size_t(x) * std::size_t(depth / 8);
    QImage image(start, width, height, qsizetype(bitmap.BytesPerLine()), format);
    if (depth == 8) {
        QList<QRgb> colours;
        colours.reserve(qsizetype(bitmap.Palette().size()));
        for (const TPaletteEntry& e : bitmap.Palette())
            colours.append(qRgb(e.Red, e.Green, e.Blue));
        image.setColorTable(colours);
    }
    return image;
}

}  // namespace

void TzmImage::SetClientSize(int width, int height) {
    FClientWidth = width;
    FClientHeight = height;
    RecalcLayout();
}

void TzmImage::RecalcLayout() {
    FClientWidth = std::max(FClientWidth, 1);
    FClientHeight = std::max(FClientHeight, 1);
    FLayoutBusy = true;
    const int cw = FClientWidth, ch = FClientHeight;
    if (!FImage) {
        FPaintBox = QRect();
        LayoutHorzBar(false, false);
        LayoutVertBar(false, false);
    } else {
        const int iw = FImage->Width(), ih = FImage->Height();
        if (FAutoZoom) {
            if (cw < iw || ch < ih) {
                FZoom = double(cw) * 100.0 / double(iw);
                const double byHeight = double(ch) * 100.0 / double(ih);
                if (byHeight < FZoom)
                    FZoom = byHeight;
            } else {
                FZoom = 100;
            }
        }
        FZoomedWidth = TruncInt(double(iw) * FZoom / 100.0 + 0.5);
        FZoomedHeight = TruncInt(double(ih) * FZoom / 100.0 + 0.5);
        FPaintBox = QRect(0, 0, std::min(FZoomedWidth, cw), std::min(FZoomedHeight, ch));
        // Hidden bars take no room: with ShowScrollBars False a bar is needed only when the
        // image is larger than the whole control.
        bool needH = cw < FZoomedWidth;
        bool needV = ch < FZoomedHeight;
        if (cw - kScrollBarSize < FZoomedWidth && needV)
            needH = FShowScrollBars || needH;
        if (ch - kScrollBarSize < FZoomedHeight && needH)
            needV = FShowScrollBars || needV;
        LayoutHorzBar(needH, needV && FShowScrollBars);
        LayoutVertBar(needV, needH && FShowScrollBars);
    }
    RestoreViewPos();
    FLayoutBusy = false;
    if (FSite)
        FSite->LayoutChanged();
    Invalidate();
}

void TzmImage::LayoutHorzBar(bool needed, bool verticalShown) {
    TzmScrollBar& bar = FHorzBar;
    if (!needed) {
        SetBarPosition(bar, 0);
        bar.Visible = false;
        bar.Enabled = false;
        return;
    }
    bar.Top =
        FZoomedHeight + bar.Height > FClientHeight ? FClientHeight - bar.Height : FZoomedHeight;
    bar.Width = verticalShown ? FClientWidth - FVertBar.Width : FClientWidth;
    FPaintBox.setWidth(bar.Width);
    bar.PageSize = bar.LargeChange = bar.Width;
    bar.Min = 0;
    bar.Max = FZoomedWidth;
    SetBarPosition(bar, 0);
    bar.Enabled = true;
    bar.Visible = FShowScrollBars;
}

void TzmImage::LayoutVertBar(bool needed, bool horizontalShown) {
    TzmScrollBar& bar = FVertBar;
    if (!needed) {
        SetBarPosition(bar, 0);
        bar.Visible = false;
        bar.Enabled = false;
        return;
    }
    bar.Left = FZoomedWidth + bar.Width > FClientWidth ? FClientWidth - bar.Width : FZoomedWidth;
    bar.Height = horizontalShown ? FClientHeight - FHorzBar.Height : FClientHeight;
    FPaintBox.setHeight(bar.Height);
    bar.PageSize = bar.LargeChange = bar.Height;
    bar.Min = 0;
    bar.Max = FZoomedHeight;
    SetBarPosition(bar, 0);
    bar.Enabled = true;
    bar.Visible = FShowScrollBars;
}

void TzmImage::RestoreViewPos() {
    if (FKeepScrollPos) {
        if (FHorzBar.Enabled)
            SetBarPosition(FHorzBar, FSavedHorzPos);
        if (FVertBar.Enabled)
            SetBarPosition(FVertBar, FSavedVertPos);
        FSavedHorzPos = FSavedVertPos = 0;
    }
    if (FCentrePending) {
        if (FHorzBar.Enabled && FZoomCentre.x() != 0)
            SetBarPosition(FHorzBar,
                           TruncInt(FZoomCentre.x() * FZoom / 100.0) - FPaintBox.width() / 2);
        if (FVertBar.Enabled && FZoomCentre.y() != 0)
            SetBarPosition(FVertBar,
                           TruncInt(FZoomCentre.y() * FZoom / 100.0) - FPaintBox.height() / 2);
    }
    FCentrePending = false;
}

void TzmImage::SaveScrollPos() {
    if (!FKeepScrollPos)
        return;
    FSavedHorzPos = ScrollBarHorizPos();
    FSavedVertPos = ScrollBarVertPos();
}

void TzmImage::SetBarPosition(TzmScrollBar& bar, int position) {
    position = std::clamp(position, bar.Min, std::max(bar.Min, bar.Max));
    if (position == bar.Position)
        return;
    bar.Position = position;
    ScrollChanged();
}

void TzmImage::ScrollChanged() {
    for (TzmScrollBar* bar : {&FHorzBar, &FVertBar})
        if (bar->Position > bar->Max - bar->PageSize)
            bar->Position = std::max(bar->Min, bar->Max - bar->PageSize);
    Invalidate();
    if (FSite) {
        FSite->LayoutChanged();
        FSite->TakeFocus();
    }
    if (OnScroll)
        OnScroll();
}

void TzmImage::UserScrolled(bool horizontal, int position) {
    TzmScrollBar& bar = horizontal ? FHorzBar : FVertBar;
    if (bar.Enabled)
        SetBarPosition(bar, position);
}

void TzmImage::SetZoom(double value) {
    if (FAutoZoom || !(value > 0) || !std::isfinite(value))
        return;
    const auto centre = [this](const TzmScrollBar& bar, int extent) {
        return bar.Enabled && FImage ? TruncInt((double(bar.Position) * 2 + extent) * 50.0 / FZoom)
                                     : 0;
    };
    FZoomCentre = QPoint(centre(FHorzBar, FPaintBox.width()), centre(FVertBar, FPaintBox.height()));
    if (value != FZoom) {
        FZoom = value;
        FCentrePending = true;
        RecalcLayout();
        Invalidate();
    }
}

void TzmImage::SetAutoZoom(bool value) {
    if (value == FAutoZoom)
        return;
    FAutoZoom = value;
    if (FImage)
        RecalcLayout();
}

void TzmImage::SetShowScrollBars(bool value) {
    if (value == FShowScrollBars)
        return;
    FShowScrollBars = value;
    RecalcLayout();
}

void TzmImage::SetScaleToGray(bool value) {
    FScaleToGray = value;
    RecalcLayout();
    Invalidate();
}

void TzmImage::SetScrollSpeed(std::int32_t value) {
    if (value < 1 || value > 32767)
        return;
    FScrollSpeed = value;
    FHorzBar.SmallChange = FVertBar.SmallChange = value;
    if (FSite)
        FSite->LayoutChanged();
}

void TzmImage::SetScrollBarHorizPos(std::int32_t value) {
    if (!FHorzBar.Enabled)
        return;
    SetBarPosition(FHorzBar, value);
    Invalidate();
}

void TzmImage::SetScrollBarVertPos(std::int32_t value) {
    if (!FVertBar.Enabled)
        return;
    SetBarPosition(FVertBar, value);
    Invalidate();
}

void TzmImage::Redraw() {
    if (FSite)
        FSite->PaintNow();
}

void TzmImage::AddCursor(std::int16_t index, const QString& fileName) {
    TzmCursors::Load(index, fileName);
}

QImage TzmImage::VisibleImage() {
    if (!FImage || FPaintBox.isEmpty() || FImage->Empty())
        return {};
    const TicBitmap& source = *FImage;
    const int hpos = ScrollBarHorizPos(), vpos = ScrollBarVertPos();
    const int w = FPaintBox.width(), h = FPaintBox.height();
    const int depth = source.BitsPerPixel();
    if (FZoom == 100 && depth >= 8 && hpos + w <= source.Width() && vpos + h <= source.Height())
        return WrapBits(source, hpos, vpos, w, h);
    const bool grey = FScaleToGray && FZoom < 100 && source.ColorFormat() == cfMonoBW;
    const int bufferDepth = grey ? 8 : depth;
    if (FZoomBuffer.Width() != w || FZoomBuffer.Height() != h ||
        FZoomBuffer.BitsPerPixel() != bufferDepth)
        FZoomBuffer.SetSize(w, h, bufferDepth);
    if (grey) {
        const double f = FZoom / 100.0;
        const QRect area(TruncInt(hpos / f), TruncInt(vpos / f), TruncInt(w * 100.0 / FZoom),
                         TruncInt(h * 100.0 / FZoom));
        zmImageZoom::ZoomHalftone(source, area, FZoomBuffer);
    } else {
        zmImageZoom::ZoomNearest(source, hpos, vpos, FZoom, FZoomBuffer);
    }
    FZoomBuffer.DetectColorFormat();
    if (bufferDepth >= 8)
        return WrapBits(FZoomBuffer, 0, 0, w, h);
    // One- and four-bit buffers have no QImage format to share: a copy of the paint box's size.
    return FZoomBuffer.ToQImage();
}

bool TzmImage::SelectionOutline(QRect& rect, bool& ellipse) const {
    if (!FSelectionVisible || !FImage || (FImage->SelKind() != 1 && FImage->SelKind() != 2))
        return false;
    const auto s = [this](int c) { return TruncInt(c * FZoom / 100.0 + 0.5); };
    const int h = ScrollBarHorizPos(), v = ScrollBarVertPos();
    rect = QRect(QPoint(s(FImage->SelX1()) - h, s(FImage->SelY1()) - v),
                 QPoint(s(FImage->SelX2() + 1) - h - 1, s(FImage->SelY2() + 1) - v - 1));
    ellipse = FImage->SelKind() == 2;
    return true;
}

void TzmImage::OverlayRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
    const auto same = [&](const TzmOverlayFigure& f) {
        return f.X1 == x1 && f.Y1 == y1 && f.X2 == x2 && f.Y2 == y2 && f.PenStyle == FPenStyle;
    };
    const auto found = std::find_if(FOverlay.begin(), FOverlay.end(), same);
    if (found != FOverlay.end())
        FOverlay.erase(found);
    else
        FOverlay.push_back({x1, y1, x2, y2, FPenStyle, FPenColor, FBrushColor, FBrushStyle});
    Invalidate();
}

void TzmImage::ClearOverlay() {
    if (FOverlay.empty())
        return;
    FOverlay.clear();
    Invalidate();
}

QRect TzmImage::OverlayOutline(const TzmOverlayFigure& figure) const {
    // The drawing members' rule: corners in any order, the right and bottom edge excluded.
    const int left = std::min(figure.X1, figure.X2), right = std::max(figure.X1, figure.X2);
    const int top = std::min(figure.Y1, figure.Y2), bottom = std::max(figure.Y1, figure.Y2);
    if (right - left < 1 || bottom - top < 1)
        return {};
    const auto s = [this](int c) { return TruncInt(c * FZoom / 100.0 + 0.5); };
    const int h = ScrollBarHorizPos(), v = ScrollBarVertPos();
    return QRect(QPoint(s(left) - h, s(top) - v),
                 QPoint(std::max(s(left), s(right) - 1) - h, std::max(s(top), s(bottom) - 1) - v));
}

bool TzmImage::RubberBand(QRect& rect, bool& ellipse) const {
    if (!FBandShown)
        return false;
    rect = FBand;
    ellipse = FSelectMode != 1;
    return true;
}

// Mouse routing ------------------------------------------------------------------------------

void TzmImage::MouseMove(TzmMouseTarget target, TShiftState shift, int x, int y) {
    if (target == TzmMouseTarget::PaintBox && FPaintBoxHandlers.MouseMove)
        FPaintBoxHandlers.MouseMove(shift, x, y);
    else
        DoMouseMove(shift, x, y);
}

void TzmImage::MouseDown(TzmMouseTarget target, TMouseButton button, TShiftState shift, int x,
                         int y) {
    if (target == TzmMouseTarget::PaintBox && FPaintBoxHandlers.MouseDown)
        FPaintBoxHandlers.MouseDown(button, shift, x, y);
    else
        DoMouseDown(button, shift, x, y);
}

void TzmImage::MouseUp(TzmMouseTarget target, TMouseButton button, TShiftState shift, int x,
                       int y) {
    if (target == TzmMouseTarget::PaintBox && FPaintBoxHandlers.MouseUp)
        FPaintBoxHandlers.MouseUp(button, shift, x, y);
    else
        DoMouseUp(button, shift, x, y);
}

void TzmImage::Click(TzmMouseTarget target) {
    if (target == TzmMouseTarget::PaintBox && FPaintBoxHandlers.Click)
        FPaintBoxHandlers.Click();
    else if (OnClick)
        OnClick();
}

void TzmImage::DblClick(TzmMouseTarget target) {
    if (target == TzmMouseTarget::PaintBox && FPaintBoxHandlers.DblClick)
        FPaintBoxHandlers.DblClick();
    else if (OnDblClick)
        OnDblClick();
}

void TzmImage::DoMouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(shift, x, y);
}

void TzmImage::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(button, shift, x, y);
}

void TzmImage::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(button, shift, x, y);
}

}  // namespace pixmoor::imagebox
