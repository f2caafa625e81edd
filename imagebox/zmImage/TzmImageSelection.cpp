// The selection members of the image control: selections by coordinates and with the mouse,
// cropping and zooming to them.

#include "imagebox/zmImage/TzmImage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pixmoor::imagebox {

namespace {
// Drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2. Callers that want rounding add
// or subtract 0.5 first.
int Trunc(double value) {
    return int(std::trunc(value));
}
}  // namespace

// The image object holds the selection and gets the coordinates unchanged, in its own pixels and
// not in zoomed or scrolled ones.
void TzmImage::SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!FImage)
        return;
    FImage->SelectRectangle(x1, y1, x2, y2);
    Invalidate();
}

void TzmImage::SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!FImage)
        return;
    FImage->SelectEllipse(x1, y1, x2, y2);
    Invalidate();
}

bool TzmImage::UseSelection() const {
    return FImage && FImage->UseSelection();
}

void TzmImage::SetUseSelection(bool value) {
    if (FImage)
        FImage->SetUseSelection(value);
}

// A kind other than rectangle or ellipse is reported as seNone. The coordinate getters below and
// ZoomToSelection rely on another rule too: a result other than seNone means that FImage is set,
// so they use it without a test of their own.
TxSelectionType TzmImage::SelectionType() const {
    if (!FImage)
        return seNone;
    const std::uint8_t kind = FImage->SelKind();
    return kind == seRectangle || kind == seEllipse ? TxSelectionType(kind) : seNone;
}

// Gives 0 without a selection, which is also a valid first column; callers have to ask
// SelectionType to tell the two apart.
std::int32_t TzmImage::SelectionX1() const {
    return SelectionType() != seNone ? FImage->SelX1() : 0;
}
std::int32_t TzmImage::SelectionY1() const {
    return SelectionType() != seNone ? FImage->SelY1() : 0;
}
std::int32_t TzmImage::SelectionX2() const {
    return SelectionType() != seNone ? FImage->SelX2() : 0;
}
std::int32_t TzmImage::SelectionY2() const {
    return SelectionType() != seNone ? FImage->SelY2() : 0;
}

// Ends a mouse selection: the waiting member returns and the paint box gets the control's
// own handlers back.
void TzmImage::EndMouseSelect() {
    FDragging = false;
    FBandShown = false;
    // The cursor is put back only if a mouse selection was running, so this test has to come
    // before FSelectMode is cleared.
    if (FSite && FSelectMode != 0)
        FSite->ShowSelectCursor(false);
    // The loop in MouseSelect compares FSelectMode with its own mode, so this assignment is what
    // lets it return.
    FSelectMode = 0;
    FPaintBoxHandlers = {};
}

// Drops a finished selection as well as one still being drawn; SelectMouseUp uses it when the
// button comes up outside the paint box.
void TzmImage::CancelSelection() {
    if (!FImage)
        return;
    FImage->ClearSelection();
    EndMouseSelect();
    Invalidate();
}

void TzmImage::CropToSelection() {
    if (!FImage)
        return;
    FImage->CropToSelection();
    RecalcLayout();
}

// Blocks the caller while the user draws, yet events keep running. SelectMouseUp or
// CancelSelection ends the wait through EndMouseSelect. Mode 1 makes a rectangle, another mode an
// ellipse.
void TzmImage::MouseSelect(std::uint8_t mode) {
    if (!FImage)
        return;
    FDragging = false;
    FSelectMode = mode;
    FPaintBoxHandlers.MouseMove = [this](TShiftState s, int x, int y) { SelectMouseMove(s, x, y); };
    FPaintBoxHandlers.MouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        SelectMouseDown(b, s, x, y);
    };
    FPaintBoxHandlers.MouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        SelectMouseUp(b, s, x, y);
    };
    // Wait in the event loop, woken at least every 10 ms, until the selection ends. The
    // control may be destroyed by a handler meanwhile: then return without touching it.
    const std::weak_ptr<bool> alive = FLifeToken;
    QTimer tick;
    tick.start(10);
    // The life token is tested first, so FSelectMode is not read from a control that has been
    // destroyed.
    while (!alive.expired() && FSelectMode == mode)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TzmImage::SelectMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        FDragging = true;
        // The start is kept with the scroll position added, so it stays on the same spot of the
        // picture when the view scrolls during the drag. A press at x = 40 with the bar at 100 is
        // stored as 140.
        FDragStart = FDragPoint = QPoint(x + ScrollBarHorizPos(), y + ScrollBarVertPos());
    }
    if (x >= 0 && x < FClientWidth && y >= 0 && y < FClientHeight)
        DoMouseDown(button, shift, x, y);
}

void TzmImage::SelectMouseMove(TShiftState shift, int x, int y) {
    const bool inside = x >= 0 && y >= 0 && x < FPaintBox.width() && y < FPaintBox.height();
    if (FSite)
        FSite->ShowSelectCursor(inside);
    if (inside && FDragging) {
        // The band moves: the old one goes (the next paint shows the new one only).
        FBandShown = false;
        // Scroll while the pointer is near an edge.
        if (FHorzBar.Enabled && FHorzBar.Width - x < 10)
            SetScrollBarHorizPos(ScrollBarHorizPos() +
                                 (x - FHorzBar.Width + 9) * (x - FHorzBar.Width + 9) + 1);
        // The step grows with the square of the nearness to the edge. On the left it is (10 - x)²
        // - 1: 0 at x = 9, 3 at x = 8 and 99 at x = 0. On the right it runs from 1 at nine pixels
        // before the bar's width to 65 at the last pixel.
        if (FHorzBar.Enabled && x < 10)
            SetScrollBarHorizPos(ScrollBarHorizPos() - (10 - x) * (10 - x) + 1);
        if (FVertBar.Enabled && FVertBar.Height - y < 10)
            SetScrollBarVertPos(ScrollBarVertPos() +
                                (y - FVertBar.Height + 9) * (y - FVertBar.Height + 9) + 1);
        if (FVertBar.Enabled && y < 10)
            SetScrollBarVertPos(ScrollBarVertPos() - (10 - y) * (10 - y) + 1);
        // The band from the start, in control coordinates after any scrolling, to the
        // pointer; an inverting overlay that the view paints over the image at once.
        const QPoint start(FDragStart.x() - ScrollBarHorizPos(),
                           FDragStart.y() - ScrollBarVertPos());
        // Taking the smaller and larger values lets the user drag in either direction. A start
        // stored as 140 with the bar now at 120 lies at 20, so a pointer at 50 gives a band from
        // 20 to 50.
        FBand = QRect(QPoint(std::min(start.x(), x), std::min(start.y(), y)),
                      QPoint(std::max(start.x(), x), std::max(start.y(), y)));
        FBandShown = true;
        FDragPoint = QPoint(x + ScrollBarHorizPos(), y + ScrollBarVertPos());
        Redraw();
    }
    if (x >= 0 && x < FClientWidth && y >= 0 && y < FClientHeight)
        DoMouseMove(shift, x, y);
}

void TzmImage::SelectMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        const bool outside = x < 0 || y < 0 || x >= FPaintBox.width() || y >= FPaintBox.height();
        if (outside) {
            CancelSelection();
        } else {
            const QPoint e(x + ScrollBarHorizPos(), y + ScrollBarVertPos());
            const QPoint s = FDragStart;
            const double z = FZoom;
            // Turns zoomed picture coordinates into image pixels, both ends included. The far end
            // gets + 1 to reach the outer edge of its pixel before scaling. At zoom 200, a drag
            // from 10 to 21 gives Trunc(5.5) = 5 and Trunc(10.5) = 10: twelve screen pixels become
            // six image pixels.
            const int x1 = Trunc(std::min(e.x(), s.x()) * 100.0 / z + 0.5);
            const int y1 = Trunc(std::min(e.y(), s.y()) * 100.0 / z + 0.5);
            const int x2 = Trunc((std::max(e.x(), s.x()) + 1) * 100.0 / z - 0.5);
            const int y2 = Trunc((std::max(e.y(), s.y()) + 1) * 100.0 / z - 0.5);
            // Read before EndMouseSelect, which sets FSelectMode to 0.
            const std::uint8_t mode = FSelectMode;
            EndMouseSelect();
            if (mode == 1)
                SelectRectangle(x1, y1, x2, y2);
            else
                SelectEllipse(x1, y1, x2, y2);
            Invalidate();
        }
    }
    // Raised last, so the control's own handler already finds the new selection in the image, or
    // none after a cancel.
    if (x >= 0 && x < FClientWidth && y >= 0 && y < FClientHeight)
        DoMouseUp(button, shift, x, y);
}

void TzmImage::ZoomToSelection() {
    if (SelectionType() == seNone)
        return;
    const int x1 = FImage->SelX1(), y1 = FImage->SelY1();
    // Both ends belong to the selection, hence the + 1: columns 50 to 149 are 100 wide.
    const double w = FImage->SelX2() - x1 + 1;
    const double h = FImage->SelY2() - y1 + 1;
    // a and b are the zoom percentages at which the selection fills the client width and height. A
    // 100 by 100 selection in a 400 by 300 client gives 400 and 300, and the smaller one is used
    // so that both sides fit.
    double a = FClientWidth * 100.0 / w;
    double b = FClientHeight * 100.0 / h;
    const bool wholeControl = x1 == 0 && y1 == 0 && FImage->SelX2() == FClientWidth - 1 &&
                              FImage->SelY2() == FClientHeight - 1;
    if (FShowScrollBars && !wholeControl) {
        const double roomA = (FClientWidth - 1 - kScrollBarSize) * 100.0 / w;
        const double roomB = (FClientHeight - 1 - kScrollBarSize) * 100.0 / h;
        if (a >= b) {
            // Here the height limits the zoom. If the whole image at zoom b still fits the client
            // width, only the width gives up room, for a vertical bar; otherwise both sides do.
            // The other branch is the same with the sides exchanged.
            if (FClientWidth >= FImage->Width() * b / 100.0) {
                a = roomA;
            } else {
                a = roomA;
                b = roomB;
            }
        } else {
            if (FClientHeight >= FImage->Height() * a / 100.0) {
                b = roomB;
            } else {
                a = roomA;
                b = roomB;
            }
        }
    }
    FZoom = std::min(a, b);
    FAutoZoom = false;
    // The layout is worked out for the new zoom first, because the scroll positions below use the
    // paint box size.
    RecalcLayout();
    // Centres the selection: its zoomed start less half the free space. With x1 = 50, w = 100,
    // zoom 300 and a box 400 wide, that is 150 - 50 = 100, which leaves 50 pixels on each side.
    SetScrollBarHorizPos(Trunc(x1 * FZoom / 100.0 + 0.5) -
                         Trunc((FPaintBox.width() - w * FZoom / 100.0) / 2));
    SetScrollBarVertPos(Trunc(y1 * FZoom / 100.0 + 0.5) -
                        Trunc((FPaintBox.height() - h * FZoom / 100.0) / 2));
    Invalidate();
}

}  // namespace pixmoor::imagebox
