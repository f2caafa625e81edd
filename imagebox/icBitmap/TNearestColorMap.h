#pragma once

#include "imagebox/icBitmap/TBitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pixmoor::imagebox {

// The nearest palette entry of a colour in red-green-blue space (squared distance), the lowest
// index winning ties, so a colour that is in the palette always maps to its first entry.
// Candidate entries are precomputed per 16 x 16 x 16 colour cell on first use and the last
// results are cached, which keeps photographs fast with an exact answer.
class TNearestColorMap {
public:
    explicit TNearestColorMap(const TPalette& palette, int count = -1);
    int Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    const std::vector<std::uint8_t>& Candidates(int cell);
    int Search(const std::vector<std::uint8_t>& candidates, int r, int g, int b) const;

    std::vector<TPaletteEntry> entries_;
    std::vector<std::vector<std::uint8_t>> cells_;
    std::vector<bool> cellReady_;
    static constexpr int kCacheSize = 1 << 14;
    std::unique_ptr<std::uint32_t[]> cache_;  // colour << 8 | index, or ~0 when empty
};

}  // namespace pixmoor::imagebox
