/*
 * Finds where a selection frame's handles lie, what is under the pointer and how a drag changes
 * the corners. The array from fncHandles goes into fncHitTest, whose result number then drives
 * fncPointer and subResize. That array is a snapshot, so it must be built again after subResize or
 * subMove changes a corner. Corners are not sorted along the way, so frames dragged left or up
 * keep their handle numbers.
 */
#include "core/helpers/SelectionFrame.h"

#include <cstdlib>

namespace pixmoor {

std::array<tSelectionHandle, 8> SelectionFrame::fncHandles() const {
    const bool wide = std::abs(X2 - X1) >= 16;
    const bool tall = std::abs(Y2 - Y1) >= 16;
    // Integer division truncating towards zero, as the middles are defined.
    const std::int32_t midX = (X1 + X2) / 2;
    const std::int32_t midY = (Y1 + Y2) / 2;
    return {{{X1, Y1, true},
             {X2, Y1, true},
             {X1, Y2, true},
             {X2, Y2, true},
             {midX, Y1, wide},
             {midX, Y2, wide},
             {X1, midY, tall},
             {X2, midY, tall}}};
}

std::int16_t SelectionFrame::fncHitTest(const std::array<tSelectionHandle, 8>& handles,
                                        std::int32_t x, std::int32_t y) const {
    std::int16_t hit = 0;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const tSelectionHandle& h = handles[i];
        if (h.blnVisible && std::abs(h.intY - y) < 3 && std::abs(h.intX - x) < 3)
            hit = std::int16_t(i + 1);
    }
    if (hit != 0)
        return hit;
    // The X1 side counts as inside and the X2 side does not, whichever way the frame was dragged:
    // X1 = 10, X2 = 20 takes 10 to 19, while X1 = 20, X2 = 10 takes 11 to 20. With X1 equal to X2
    // nothing is inside.
    const bool insideX = (X1 <= x && x < X2) || (X2 < x && x <= X1);
    const bool insideY = (Y1 <= y && y < Y2) || (Y2 < y && y <= Y1);
    return insideX && insideY ? kInside : 0;
}

Qt::CursorShape SelectionFrame::fncPointer(std::int16_t hit) const {
    const bool ordered = X1 < X2 && Y1 < Y2;
    switch (hit) {
        case 1:
        case 4:
            return ordered ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        case 2:
        case 3:
            return ordered ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
        case 5:
        case 6:
            return Qt::SizeVerCursor;
        case 7:
        case 8:
            return Qt::SizeHorCursor;
        case kInside:
            return Qt::SizeAllCursor;
        default:
            return Qt::ArrowCursor;
    }
}

void SelectionFrame::subResize(std::int16_t hit, std::int32_t x, std::int32_t y) {
    // Which corner coordinates each handle carries: X1, Y1, X2, Y2.
    static constexpr bool kMoves[9][4] = {
        {false, false, false, false}, {true, true, false, false},  {false, true, true, false},
        {true, false, false, true},   {false, false, true, true},  {false, true, false, false},
        {false, false, false, true},  {true, false, false, false}, {false, false, true, false}};
    // This also turns away kInside (9), which would index past the nine rows of the table.
    if (hit < 0 || hit > 8)
        return;
    const bool* moves = kMoves[hit];
    if (moves[0])
        X1 = x;
    if (moves[1])
        Y1 = y;
    if (moves[2])
        X2 = x;
    if (moves[3])
        Y2 = y;
}

void SelectionFrame::subMove(std::int32_t x, std::int32_t y, std::int32_t offsetX,
                             std::int32_t offsetY) {
    const std::int32_t newX1 = x - offsetX;
    const std::int32_t newY1 = y - offsetY;
    // X2 and Y2 go first because the shift needs the old X1 and Y1: with X1 = 10 and X2 = 30, a
    // new X1 of 20 adds 10 and gives X2 = 40.
    X2 += newX1 - X1;
    Y2 += newY1 - Y1;
    X1 = newX1;
    Y1 = newY1;
}

}  // namespace pixmoor
