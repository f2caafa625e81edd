#pragma once

#include <Qt>

#include <array>
#include <cstdint>

namespace pixmoor {

// One drag handle of the selection frame.
struct tSelectionHandle {
    std::int32_t intX = 0;
    std::int32_t intY = 0;
    bool blnVisible = false;
};

// The geometry of a selection frame on a picture (the preview's crop frame, the capture
// editor's rectangle): corners (X1, Y1) where the drag began and (X2, Y2), kept as dragged
// (X2 may be less than X1), and eight handles: 1 (X1, Y1), 2 (X2, Y1), 3 (X1, Y2), 4 (X2, Y2),
// then the middles of the Y1, Y2, X1 and X2 edges. Entry i - 1 of a handle array is handle i.
struct SelectionFrame {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    // What a hover test finds: 0 nothing, 1..8 a handle, kInside the inside of the frame.
    static constexpr std::int16_t kInside = 9;

    // Corners always; the middles of the Y edges only when the frame is at least 16 pixels
    // wide, those of the X edges only when it is at least 16 pixels high.
    std::array<tSelectionHandle, 8> fncHandles() const;
    // The handle within 2 pixels of (x, y) on both axes, the highest index winning (a middle
    // handle over a corner); else kInside inside the frame; else 0.
    std::int16_t fncHitTest(const std::array<tSelectionHandle, 8>& handles, std::int32_t x,
                            std::int32_t y) const;
    // The pointer over what a hover test found: arrows along the corner's diagonal (which
    // depends on how the frame was dragged), along the edge, four-headed inside.
    Qt::CursorShape fncPointer(std::int16_t hit) const;
    // Moves the corners or edges that a handle holds to the pointer (0: nothing).
    void subResize(std::int16_t hit, std::int32_t x, std::int32_t y);
    // Moves the frame so that (X1, Y1) lies at the pointer minus the offset, keeping its size.
    void subMove(std::int32_t x, std::int32_t y, std::int32_t offsetX, std::int32_t offsetY);
};

}  // namespace pixmoor
