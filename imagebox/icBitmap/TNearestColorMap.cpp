/*
 * Answers colour queries in three stages: a table of recent results, then the cell the colour
 * falls in, then a linear search over the entries that can win in that cell. Nearest fills both
 * the table and the cell lists as it goes, so it changes the object and simultaneous calls on one
 * map need a lock. The entries are copied at construction and stay fixed, so nothing stored ever
 * has to be invalidated. Indexes are kept in 8 bits, which limits the palette to 256 entries.
 */
#include "imagebox/icBitmap/TNearestColorMap.h"

#include <algorithm>
#include <limits>

namespace pixmoor::imagebox {

namespace {

constexpr int kCellBits = 4;  // 16 cells per component, each 16 values wide
constexpr int kCellsPerAxis = 1 << kCellBits;
constexpr int kCellWidth = 256 / kCellsPerAxis;
// White at index 255 packs to this same value, so that one result is searched again on each query,
// with the same answer.
constexpr std::uint32_t kEmpty = ~std::uint32_t(0);

int Square(int v) {
    return v * v;
}

// Squared distance from a value to the interval [low, high].
int DistanceToRange(int v, int low, int high) {
    if (v < low)
        return Square(low - v);
    if (v > high)
        return Square(v - high);
    return 0;
}

// Squared distance from a value to the farther end of [low, high].
int FarthestInRange(int v, int low, int high) {
    // The distance grows away from v in both directions, so one of the two ends is the farthest
    // point even when v lies inside the interval.
    return std::max(Square(v - low), Square(v - high));
}

}  // namespace

TNearestColorMap::TNearestColorMap(const TPalette& palette, int count)
    : cells_(std::size_t(kCellsPerAxis * kCellsPerAxis * kCellsPerAxis)),
      cellReady_(cells_.size(), false),
      cache_(new std::uint32_t[kCacheSize]) {
    // A negative count takes the whole palette, and a larger one is cut to its size.
    const std::size_t n = count < 0 ? palette.size() : std::min(palette.size(), std::size_t(count));
    entries_.assign(palette.begin(), palette.begin() + std::ptrdiff_t(n));
    // A lone black entry keeps the candidate lists from being empty, which Search relies on when
    // it reads the first one.
    if (entries_.empty())
        entries_.push_back({0, 0, 0});
    std::fill(cache_.get(), cache_.get() + kCacheSize, kEmpty);
}

const std::vector<std::uint8_t>& TNearestColorMap::Candidates(int cell) {
    std::vector<std::uint8_t>& list = cells_[std::size_t(cell)];
    if (cellReady_[std::size_t(cell)])
        return list;
    // Undoes the packing done in Nearest: cell 0x123 starts at red 16, green 32, blue 48.
    const int r0 = ((cell >> (2 * kCellBits)) & (kCellsPerAxis - 1)) * kCellWidth;
    const int g0 = ((cell >> kCellBits) & (kCellsPerAxis - 1)) * kCellWidth;
    const int b0 = (cell & (kCellsPerAxis - 1)) * kCellWidth;
    const int r1 = r0 + kCellWidth - 1, g1 = g0 + kCellWidth - 1, b1 = b0 + kCellWidth - 1;
    // An entry can be the nearest for some colour of the cell only when its closest distance
    // to the cell does not exceed the smallest farthest distance of any entry.
    int bound = std::numeric_limits<int>::max();
    // In cell 0, entry (4, 0, 0) is at most 121 + 225 + 225 = 571 away from any colour. Entry (40,
    // 0, 0) is at least 25 * 25 = 625 away, so it is left out.
    for (const TPaletteEntry& e : entries_)
        bound = std::min(bound, FarthestInRange(e.Red, r0, r1) + FarthestInRange(e.Green, g0, g1) +
                                    FarthestInRange(e.Blue, b0, b1));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TPaletteEntry& e = entries_[i];
        const int d = DistanceToRange(e.Red, r0, r1) + DistanceToRange(e.Green, g0, g1) +
                      DistanceToRange(e.Blue, b0, b1);
        // Equality must pass: it keeps the entry that set the bound and those that may tie with
        // it.
        if (d <= bound)
            list.push_back(std::uint8_t(i));
    }
    cellReady_[std::size_t(cell)] = true;
    return list;
}

int TNearestColorMap::Search(const std::vector<std::uint8_t>& candidates, int r, int g,
                             int b) const {
    int best = candidates.front();
    int bestDistance = std::numeric_limits<int>::max();
    for (std::uint8_t i : candidates) {
        const TPaletteEntry& e = entries_[i];
        const int d = Square(e.Red - r) + Square(e.Green - g) + Square(e.Blue - b);
        if (d < bestDistance) {  // candidates ascend, so the lowest index wins ties
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int TNearestColorMap::Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t colour = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    // A multiplicative hash whose top 14 bits select the slot. The 14 has to match kCacheSize, or
    // the index leaves the table or misses part of it.
    const std::uint32_t slot = (colour * 2654435761u) >> (32 - 14);
    const std::uint32_t cached = cache_[slot];
    // Different colours can share a slot, so the full 24-bit colour is compared. The later one
    // overwrites the earlier.
    if (cached != kEmpty && (cached >> 8) == colour)
        return int(cached & 0xFF);
    const int cell = ((r >> (8 - kCellBits)) << (2 * kCellBits)) |
                     ((g >> (8 - kCellBits)) << kCellBits) | (b >> (8 - kCellBits));
    const int index = Search(Candidates(cell), r, g, b);
    cache_[slot] = (colour << 8) | std::uint32_t(index);
    return index;
}

}  // namespace pixmoor::imagebox
