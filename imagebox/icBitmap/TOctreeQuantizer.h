#pragma once

#include "imagebox/icBitmap/TBitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pixmoor::imagebox {

// An octree colour quantizer over full 8-bit components: colours are sorted into a tree of
// eight levels, one bit of each component per level; whenever more than `maxColors` leaves
// exist, the least used node of the deepest level is merged into one leaf. The palette is the
// mean colour of each leaf, so an image of at most `maxColors` colours keeps them exactly.
class TOctreeQuantizer {
public:
    explicit TOctreeQuantizer(int maxColors);
    void AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void AddBitmap(const TBitmap& bitmap);
    // At most maxColors entries, one per leaf.
    TPalette Palette() const;
    int LeafCount() const { return leafCount_; }

private:
    struct Node {
        std::array<std::int32_t, 8> Child;
        std::uint64_t PixelCount = 0;
        std::uint64_t Red = 0, Green = 0, Blue = 0;
        bool Leaf = false;
    };
    std::int32_t NewNode(int level);
    bool Reduce();

    int maxColors_;
    int leafCount_ = 0;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> freeNodes_;
    std::vector<std::vector<std::int32_t>> reducible_;  // inner nodes by level
};

}  // namespace pixmoor::imagebox
