#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

namespace pixmoor::saver::lens {

// The source of one position of the lens square: its column and row inside the square.
struct LensEntry {
    std::int32_t SrcCol = 0;
    std::int32_t SrcRow = 0;
};

// The displacement table of a lens of side L: L x L entries, indexed by square column u and
// square row v (both 0 .. L - 1).
class LensTable {
public:
    std::int32_t size() const { return size_; }
    const LensEntry& at(std::int32_t u, std::int32_t v) const {
        return entries_[std::size_t(v) * std::size_t(size_) + std::size_t(u)];
    }
    LensEntry& at(std::int32_t u, std::int32_t v) {
        return entries_[std::size_t(v) * std::size_t(size_) + std::size_t(u)];
    }
    // Re-dimensions the table to side `size` (at least 0).
    void resize(std::int32_t size);

private:
    std::int32_t size_ = 0;
    std::vector<LensEntry> entries_;
};

// Fills `table` for a lens of side `size` and magnification parameter `magnify`:
// r = nearest(size / 2), s = sqrt(r * r - m * m) (0 when m reaches r: every entry shows
// itself). Inside the circle of radius s the offset (x, y) from the centre reads the source
// at floor(x * m / z + 0.5), floor(y * m / z + 0.5) with z = nearest(sqrt(r * r - x * x -
// y * y)); outside it each entry shows itself. Arithmetic is 32-bit and double precision.
void subBuildLensTable(LensTable& table, std::int32_t size, float magnify);

// The lens of the lens screensaver and greeting, without a window: the picture's pixels
// (SourceBits), the frame being composed (WorkBits), the table, and the auto-move state.
// Pixel rows count from the bottom (row 0 is the picture's bottom line), as the lens
// positions are given.
class LensEngine {
public:
    // Buffers of W x H pixels for a lens of side `lensSize` and parameter `magnify`.
    LensEngine(std::int32_t width, std::int32_t height, std::int32_t lensSize, float magnify);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t LensSize() const { return lensSize_; }
    float Magnify() const { return magnify_; }
    const LensTable& Table() const { return table_; }
    const QImage& SourceBits() const { return sourceBits_; }
    const QImage& WorkBits() const { return workBits_; }
    bool Busy() const { return busy_; }

    // Reads `picture` into SourceBits (a picture of another size is fitted into W x H,
    // keeping its proportions, centred on black), shows it plain in WorkBits and rebuilds
    // the table.
    void subInitializeLens(const QImage& picture);
    // WorkBits := SourceBits.
    void subShowPlainPicture();
    // Composes the frame with the lens centred at `column` and bottom-up `row` into WorkBits.
    // Square column 0, column L - 1 and row 0 are never written; pixels whose source or
    // destination is off the picture are skipped. `Busy` is set meanwhile.
    void subDrawLens(std::int32_t column, std::int32_t row);

    // Auto-move: the centre starts at the middle of the picture, moving right and up.
    std::int32_t LensX = 0;
    std::int32_t LensY = 0;
    std::uint8_t DirX = 1;
    std::uint8_t DirY = 1;
    // One auto-move step (5 pixels on each axis, reversing at half a lens from the edges),
    // then the frame at the new centre. Does nothing while a frame is composed.
    // Returns whether it drew.
    bool subAutoMoveStep();

private:
    // Puts SourceBits back where the last frame drew: WorkBits is then the plain picture.
    void subRestoreDrawnArea();

    std::int32_t width_;
    std::int32_t height_;
    std::int32_t lensSize_;
    float magnify_;
    QImage sourceBits_;
    QImage workBits_;
    LensTable table_;
    QRect drawn_;  // the lines and columns the last frame wrote, top-down
    bool busy_ = false;
};

}  // namespace pixmoor::saver::lens
