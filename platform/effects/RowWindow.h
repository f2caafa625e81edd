#pragma once

// A sliding window of rows for neighbourhood effects: rows y - pad .. y + pad, each padded by
// `pad` elements on both sides, with the border rows and columns repeated outside the picture.
// Inner loops then read neighbours without any bounds test.

#include "platform/effects/Pictures.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace pixmoor::effects {

template <class T>
class RowWindow {
public:
    // fill(y, row) writes the `width` elements of source row y (0 <= y < height) into row.
    RowWindow(int width, int height, int pad, std::function<void(int, T*)> fill)
        : width_(width),
          height_(height),
          pad_(pad),
          count_(2 * pad + 1),
          stride_(width + 2 * pad),
          fill_(std::move(fill)),
          data_(size_t(count_) * size_t(stride_)),
          loaded_(size_t(count_), kNone) {}

    // Row y + dy (-pad <= dy <= pad) for the window centred on y; index -pad .. width + pad - 1.
    const T* row(int y, int dy) {
        const int logical = y + dy;
        const int slot = ((logical % count_) + count_) % count_;
        T* base = data_.data() + size_t(slot) * size_t(stride_);
        if (loaded_[size_t(slot)] != logical) {
            load(std::clamp(logical, 0, height_ - 1), base);
            loaded_[size_t(slot)] = logical;
        }
        return base + pad_;
    }

private:
    static constexpr int kNone = -0x40000000;

    void load(int y, T* base) {
        fill_(y, base + pad_);
        std::fill(base, base + pad_, base[pad_]);
        std::fill(base + pad_ + width_, base + stride_, base[pad_ + width_ - 1]);
    }

    int width_;
    int height_;
    int pad_;
    int count_;
    int stride_;
    std::function<void(int, T*)> fill_;
    std::vector<T> data_;
    std::vector<int> loaded_;
};

// A window over the source pixels, and one over their luminance.
inline RowWindow<Pixel> pixelWindow(const Pictures& p, int pad) {
    return RowWindow<Pixel>(p.width(), p.height(), pad, [&p](int y, Pixel* row) {
        std::copy(p.in(y), p.in(y) + p.width(), row);
    });
}
inline RowWindow<std::uint8_t> lumaWindow(const Pictures& p, int pad) {
    const int w = p.width();
    return RowWindow<std::uint8_t>(w, p.height(), pad, [&p, w](int y, std::uint8_t* row) {
        const Pixel* in = p.in(y);
        for (int x = 0; x < w; ++x)
            row[x] = std::uint8_t(lumaOf(in[x]));
    });
}

// Sets every destination pixel to f(x, up, mid, down, source pixel), where up, mid and down
// are the luminance rows above, at and below it (indexable from x - 1 to x + 1).
template <class F>
void mapLumaNeighbourhoods(Pictures& p, F f) {
    auto luma = lumaWindow(p, 1);
    for (int y = 0; y < p.height(); ++y) {
        const std::uint8_t* up = luma.row(y, -1);
        const std::uint8_t* mid = luma.row(y, 0);
        const std::uint8_t* down = luma.row(y, 1);
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < p.width(); ++x)
            out[x] = f(x, up, mid, down, in[x]);
    }
}

}  // namespace pixmoor::effects
