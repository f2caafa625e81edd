#pragma once

#include <QImage>

#include <cstdint>

namespace pixmoor::saver::ripple {

// A picture buffer of the ripple effect: one 32-bit bitmap and the members of its bitmap
// record. A buffer that takes a new bitmap releases the one it held.
class clsPIcture {
public:
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::int32_t bmWidthBytes = 0;
    std::int16_t bmPlanes = 0;
    std::int16_t bmBitsPixel = 0;

    // Takes `bitmap` (as 32-bit pixels) and fills the record from it.
    void GetImageDC(const QImage& bitmap);
    // Releases the bitmap; the record is cleared.
    void ClearMemory();

    // The bitmap, to copy blocks from and to.
    QImage& bits() { return bitmap_; }
    const QImage& bits() const { return bitmap_; }

private:
    QImage bitmap_;
};

}  // namespace pixmoor::saver::ripple
