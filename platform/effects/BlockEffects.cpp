// Effects built of blocks and brush windows: oil paint, mosaic, tiles and fragments.

#include "platform/effects/KovexaLIB.h"
#include "platform/effects/Noise.h"
#include "platform/effects/Pictures.h"
#include "platform/effects/RowWindow.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace pixmoor::effects {
namespace {

// A histogram of luminance levels over a sliding window, with each level's colour sums. It
// keeps the highest count exactly (through how many levels have each count) and the level
// that has it, searching the levels present only when that level lost its place.
class LevelHistogram {
public:
    // Entry c holds how many levels have exactly c pixels. Counts run up to the window area, so
    // the vector must reach at least that index. Entry 0 is not kept up to date: absent levels are
    // known by their cleared bit in present_.
    explicit LevelHistogram(int windowArea) : withCount_(size_t(windowArea) + 2, 0) {}

    void clear() {
        levels_.fill({});
        present_.fill(0);
        std::fill(withCount_.begin(), withCount_.end(), 0);
        highest_ = 0;
        best_ = 0;
    }
    void add(int level, Pixel c) {
        Level& l = levels_[size_t(level)];
        if (l.count == 0)
            present_[size_t(level) >> 6] |= std::uint64_t(1) << (level & 63);
        else
            --withCount_[size_t(l.count)];
        ++withCount_[size_t(++l.count)];
        l.red += redOf(c);
        l.green += greenOf(c);
        l.blue += blueOf(c);
        // One added pixel raises the highest count by at most one. A level that merely ties does
        // not displace the current best.
        if (l.count > highest_) {
            highest_ = l.count;
            best_ = level;
        }
    }
    void remove(int level, Pixel c) {
        Level& l = levels_[size_t(level)];
        // When the last level at the highest count loses a pixel, that level itself now has one
        // less, so the new highest is exactly one lower and needs no search. best_ may be out of
        // date afterwards; meanOfBest checks it.
        if (--withCount_[size_t(l.count)] == 0 && l.count == highest_)
            --highest_;
        if (--l.count == 0)
            present_[size_t(level) >> 6] &= ~(std::uint64_t(1) << (level & 63));
        else
            ++withCount_[size_t(l.count)];
        l.red -= redOf(c);
        l.green -= greenOf(c);
        l.blue -= blueOf(c);
    }
    // A pixel that leaves and one that enters at the same level only change the sums.
    void replace(int level, Pixel leaving, Pixel entering) {
        // The count stays the same, so the highest count and the best level cannot change.
        Level& l = levels_[size_t(level)];
        l.red += redOf(entering) - redOf(leaving);
        l.green += greenOf(entering) - greenOf(leaving);
        l.blue += blueOf(entering) - blueOf(leaving);
    }
    // The mean colour of a most frequent level.
    Pixel meanOfBest(const std::vector<std::uint32_t>& reciprocal) {
        // The search waits until a result is wanted, so several removals and additions cost at
        // most one search.
        if (levels_[size_t(best_)].count != highest_)
            findBest();
        const Level& l = levels_[size_t(best_)];
        // Multiplies by a 24-bit fixed-point reciprocal instead of dividing. For three pixels with
        // sum 300 the reciprocal is 5592405; the product plus one half, shifted down by 24, gives
        // 100.
        const std::uint64_t r = reciprocal[size_t(l.count)];
        auto mean = [r](std::int32_t sum) {
            return int((std::uint64_t(sum) * r + (1u << 23)) >> 24);
        };
        return clampedPixel(mean(l.red), mean(l.green), mean(l.blue));
    }

private:
    struct Level {
        std::int32_t count = 0;
        std::int32_t red = 0;
        std::int32_t green = 0;
        std::int32_t blue = 0;
    };

    void findBest() {
        for (size_t word = 0; word < present_.size(); ++word) {
            // Each round clears the lowest set bit, so levels are tried in rising order and the
            // lowest one wins a tie. Level 70, for example, is bit 6 of word 1.
            for (std::uint64_t bits = present_[word]; bits != 0; bits &= bits - 1) {
                const int level = int(word * 64) + std::countr_zero(bits);
                if (levels_[size_t(level)].count == highest_) {
                    best_ = level;
                    return;
                }
            }
        }
    }

    std::array<Level, 256> levels_{};
    std::array<std::uint64_t, 4> present_{};
    std::vector<std::int32_t> withCount_;
    std::int32_t highest_ = 0;
    int best_ = 0;
};

}  // namespace

void KovexaLIB_OilPaint(QImage& dst, const QImage& src, std::int32_t brush, std::int32_t levels) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    // The brush value becomes a radius of 1 to 11, so the window is 3 to 23 pixels wide.
    const int r = bounded(brush, 0, 10) + 1;
    const int n = bounded(levels, 2, 256);
    const int side = 2 * r + 1;
    RowWindow<Pixel> pixels(w, p.height(), r, [&p](int y, Pixel* row) {
        std::copy(p.in(y), p.in(y) + p.width(), row);
    });
    // Levels are worked out once per pixel, as each is looked up many times while the window
    // slides. With 16 levels a luminance of 200 gives 200 * 16 / 256, cut down to 12. At most 256
    // levels keeps the result within a byte and within the histogram's array.
    RowWindow<std::uint8_t> level(w, p.height(), r, [&p, w, n](int y, std::uint8_t* row) {
        const Pixel* in = p.in(y);
        for (int x = 0; x < w; ++x)
            row[x] = std::uint8_t((lumaOf(in[x]) * n) >> 8);
    });
    std::vector<std::uint32_t> reciprocal(size_t(side * side) + 1, 0);
    // Adding k / 2 rounds to the nearest reciprocal. Entry 0 stays 0 and avoids a division by
    // zero.
    for (size_t k = 1; k < reciprocal.size(); ++k)
        reciprocal[k] = std::uint32_t(((std::uint64_t(1) << 24) + k / 2) / k);
    std::vector<const Pixel*> rows(static_cast<size_t>(side));
    std::vector<const std::uint8_t*> levelRows(static_cast<size_t>(side));
    LevelHistogram histogram(side * side);
    for (int y = 0; y < p.height(); ++y) {
        for (int d = -r; d <= r; ++d) {
            rows[size_t(d + r)] = pixels.row(y, d);
            levelRows[size_t(d + r)] = level.row(y, d);
        }
        // The window jumps back to the left edge on each row, so the histogram is filled afresh
        // for x = 0 and then slid.
        histogram.clear();
        for (int k = 0; k < side; ++k)
            for (int dx = -r; dx <= r; ++dx)
                histogram.add(levelRows[size_t(k)][dx], rows[size_t(k)][dx]);
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            if (x > 0) {
                // Moving one step right drops column x - r - 1 and takes in column x + r, which
                // costs two columns instead of the whole window. Columns from -r to w - 1 + r are
                // read, so the row windows must reach r pixels past both edges.
                for (int k = 0; k < side; ++k) {
                    const int leaving = levelRows[size_t(k)][x - r - 1];
                    const int entering = levelRows[size_t(k)][x + r];
                    const Pixel* row = rows[size_t(k)];
                    if (leaving == entering) {
                        histogram.replace(leaving, row[x - r - 1], row[x + r]);
                    } else {
                        // Removing first keeps the pixel total within the window area for which
                        // the histogram was sized.
                        histogram.remove(leaving, row[x - r - 1]);
                        histogram.add(entering, row[x + r]);
                    }
                }
            }
            out[x] = histogram.meanOfBest(reciprocal);
        }
    }
}

void KovexaLIB_Mosaic(QImage& dst, const QImage& src, std::int32_t blockSize) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int b = bounded(blockSize, 0, std::max(w, h));
    if (b < 2) {
        p.copy();
        return;
    }
    // Rounded up so that a partial block at the right edge counts: a width of 10 with blocks of 4
    // gives 3 blocks, the last one 2 wide.
    const int blocks = (w + b - 1) / b;
    std::vector<std::uint64_t> sums(size_t(blocks) * 3);
    for (int top = 0; top < h; top += b) {
        const int bottom = std::min(h, top + b);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const Pixel* in = p.in(y);
            for (int x = 0; x < w; ++x) {
                std::uint64_t* s = &sums[size_t(x / b) * 3];
                s[0] += std::uint64_t(redOf(in[x]));
                s[1] += std::uint64_t(greenOf(in[x]));
                s[2] += std::uint64_t(blueOf(in[x]));
            }
        }
        for (int k = 0; k < blocks; ++k) {
            const int left = k * b;
            const int right = std::min(w, left + b);
            // The area is that of the clipped block, so edge blocks are averaged over their own
            // pixels. Adding half the area rounds to nearest: a sum of 1020 over 8 pixels gives
            // 128.
            const std::uint64_t area = std::uint64_t(right - left) * std::uint64_t(bottom - top);
            const std::uint64_t* s = &sums[size_t(k) * 3];
            const Pixel mean = rgbPixel(int((s[0] + area / 2) / area), int((s[1] + area / 2) / area),
                                        int((s[2] + area / 2) / area));
            for (int y = top; y < bottom; ++y)
                std::fill(p.out(y) + left, p.out(y) + right, mean);
        }
    }
}

void KovexaLIB_Tile(QImage& dst, const QImage& src, std::int32_t across, std::int32_t down,
                    std::int32_t maxOffset, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int nx = bounded(across, 0, w);
    const int ny = bounded(down, 0, h);
    if (nx == 0 || ny == 0) {
        p.copy();
        return;
    }
    // Opaque black shows wherever the shifted tiles leave a gap.
    for (int y = 0; y < h; ++y)
        std::fill(p.out(y), p.out(y) + w, 0xff000000u);
    const int shortest = std::min((w + nx - 1) / nx, (h + ny - 1) / ny);
    const int percent = bounded(maxOffset, 0, 100);
    // The reach is a share of the shorter tile side: with tiles 13 by 12 and 25 percent it is 3. A
    // percentage above 0 gives at least one pixel, so small tiles still move.
    const int reach = percent > 0 ? std::max(1, percent * shortest / 100) : 0;
    Random random(seed);
    for (int j = 0; j < ny; ++j) {
        // Each edge is computed from the whole height, so tiles meet without gaps and the
        // remainder is spread: 10 rows in 3 tiles split at 0, 3, 6 and 10. The 64-bit product
        // cannot overflow.
        const int top = int(std::int64_t(j) * h / ny);
        const int bottom = int(std::int64_t(j + 1) * h / ny);
        for (int i = 0; i < nx; ++i) {
            const int left = int(std::int64_t(i) * w / nx);
            const int right = int(std::int64_t(i + 1) * w / nx);
            // Both offsets are drawn before any clipping, so the sequence of random numbers does
            // not depend on which tiles stay visible. Changing the order of the draws changes the
            // picture for a given seed.
            const int dx = random.between(-reach, reach);
            const int dy = random.between(-reach, reach);
            // The target is clipped to the image, and taking dx off again keeps the source columns
            // within the tile. Later tiles cover earlier ones where they overlap.
            const int from = std::max(left + dx, 0);
            const int to = std::min(right + dx, w);
            // A tile pushed wholly off the side has no width; a negative one would turn into a
            // huge size in memcpy.
            if (from >= to)
                continue;
            for (int y = std::max(top + dy, 0); y < std::min(bottom + dy, h); ++y)
                std::memcpy(p.out(y) + from, p.in(y - dy) + (from - dx),
                            size_t(to - from) * sizeof(Pixel));
        }
    }
}

void KovexaLIB_Fragment(QImage& dst, const QImage& src, std::int32_t distance) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int d = bounded(distance, 0, std::max(w, h));
    // The side columns are the same for every row, so they are worked out once. They stop at the
    // edges: with a width of 5 and a distance of 2, x = 0 uses columns 0 and 2.
    std::vector<int> left(static_cast<size_t>(w));
    std::vector<int> right(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        left[size_t(x)] = std::max(x - d, 0);
        right[size_t(x)] = std::min(x + d, w - 1);
    }
    for (int y = 0; y < h; ++y) {
        const Pixel* up = p.in(std::max(y - d, 0));
        const Pixel* mid = p.in(y);
        const Pixel* below = p.in(std::min(y + d, h - 1));
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            // Four shifted copies are averaged, from above, below, left and right; the pixel
            // itself takes no part unless the distance is 0 or an edge brings a copy back to it.
            // The shift by 2 divides the sum by four.
            LaneSum s;
            s.add(up[x]);
            s.add(below[x]);
            s.add(mid[left[size_t(x)]]);
            s.add(mid[right[size_t(x)]]);
            out[x] = s.shifted(2);
        }
    }
}

}  // namespace pixmoor::effects
