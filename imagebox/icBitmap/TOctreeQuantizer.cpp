/*
 * Builds a colour tree whose nodes live in one vector and refer to each other by index, with -1
 * for no child. AddColor walks down from the root, creating nodes as needed, then calls Reduce
 * until the leaf count is within the limit. Reduce hands the merged children to a free list from
 * which NewNode takes slots again. Palette only reads the tree, so it can be called between
 * additions.
 */
#include "imagebox/icBitmap/TOctreeQuantizer.h"

#include "imagebox/icBitmap/icColorConvert.h"

#include <algorithm>

namespace pixmoor::imagebox {

namespace {
constexpr int kLevels = 8;
}

TOctreeQuantizer::TOctreeQuantizer(int maxColors)
    : maxColors_(std::max(maxColors, 1)), reducible_(kLevels) {
    // The root gets index 0 and keeps it, since Reduce releases children and never the node it
    // merges.
    NewNode(0);  // the root
}

std::int32_t TOctreeQuantizer::NewNode(int level) {
    std::int32_t index;
    if (!freeNodes_.empty()) {
        index = freeNodes_.back();
        freeNodes_.pop_back();
        // A reused slot still holds the sums of its former node, which would distort the mean
        // colour.
        nodes_[std::size_t(index)] = Node{};
    } else {
        index = std::int32_t(nodes_.size());
        nodes_.push_back(Node{});
    }
    Node& node = nodes_[std::size_t(index)];
    // Zero is the index of the root, so unused links need a value of their own.
    node.Child.fill(-1);
    if (level == kLevels) {
        node.Leaf = true;
        ++leafCount_;
    } else {
        reducible_[std::size_t(level)].push_back(index);
    }
    return index;
}

void TOctreeQuantizer::AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::int32_t index = 0;
    for (int level = 0;; ++level) {
        Node& node = nodes_[std::size_t(index)];
        // Counted on inner nodes as well. Reduce compares these counts, and a merged node already
        // has the total of its children, so only the colour sums need adding there.
        ++node.PixelCount;
        if (node.Leaf) {
            node.Red += r;
            node.Green += g;
            node.Blue += b;
            break;
        }
        const int shift = 7 - level;
        // One bit of each component forms a number from 0 to 7. At level 0, colour (200, 100, 50)
        // has top bits 1, 0, 0 and goes to child 4.
        const int child =
            (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
        std::int32_t next = node.Child[std::size_t(child)];
        if (next < 0) {
            next = NewNode(level + 1);  // may move nodes_: index again below
            nodes_[std::size_t(index)].Child[std::size_t(child)] = next;
        }
        index = next;
    }
    // One merge may not be enough: folding a node with a single child leaves the leaf count as it
    // was.
    while (leafCount_ > maxColors_ && Reduce()) {
    }
}

bool TOctreeQuantizer::Reduce() {
    // At the deepest level that still has inner nodes, all children are leaves, so their sums are
    // complete and no subtree gets lost.
    int level = kLevels - 1;
    while (level > 0 && reducible_[std::size_t(level)].empty())
        --level;
    std::vector<std::int32_t>& list = reducible_[std::size_t(level)];
    if (list.empty())
        return false;
    // The least used node of the deepest level loses the least detail.
    auto pick = std::min_element(list.begin(), list.end(), [this](std::int32_t a, std::int32_t b) {
        return nodes_[std::size_t(a)].PixelCount < nodes_[std::size_t(b)].PixelCount;
    });
    const std::int32_t index = *pick;
    *pick = list.back();
    // The last element has taken the place of the picked one, which avoids shifting the list. Its
    // order carries no meaning.
    list.pop_back();
    Node& node = nodes_[std::size_t(index)];
    int children = 0;
    for (std::int32_t& child : node.Child) {
        if (child < 0)
            continue;
        const Node& c = nodes_[std::size_t(child)];
        node.Red += c.Red;
        node.Green += c.Green;
        node.Blue += c.Blue;
        freeNodes_.push_back(child);
        child = -1;
        ++children;
    }
    node.Leaf = true;
    // The node itself becomes a leaf, so merging three children lowers the count by two.
    leafCount_ -= children - 1;
    return true;
}

void TOctreeQuantizer::AddBitmap(const TBitmap& bitmap) {
    std::vector<std::uint8_t> bgr(std::size_t(bitmap.Width()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
        icColorConvert::RowToBGR(bitmap, y, bgr.data());
        const std::uint8_t* p = bgr.data();
        for (int x = 0; x < bitmap.Width(); ++x, p += 3)
            AddColor(p[2], p[1], p[0]);
    }
}

TPalette TOctreeQuantizer::Palette() const {
    TPalette palette;
    std::vector<std::int32_t> stack{0};
    while (!stack.empty()) {
        const Node& node = nodes_[std::size_t(stack.back())];
        stack.pop_back();
        if (node.Leaf) {
            if (node.PixelCount == 0)
                continue;
            const std::uint64_t n = node.PixelCount;
            // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5
            // + 1) / 2 = 3.
            palette.push_back({std::uint8_t((node.Red + n / 2) / n),
                               std::uint8_t((node.Green + n / 2) / n),
                               std::uint8_t((node.Blue + n / 2) / n)});
            continue;
        }
        // Pushed in reverse so that child 0 is popped first, which fixes the palette order for a
        // given tree.
        for (int i = 7; i >= 0; --i)
            if (node.Child[std::size_t(i)] >= 0)
                stack.push_back(node.Child[std::size_t(i)]);
    }
    return palette;
}

}  // namespace pixmoor::imagebox
