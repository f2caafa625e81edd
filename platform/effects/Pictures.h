#pragma once

// The source and destination pictures of one effect call, and the pixel arithmetic the effects
// share. Pixels are Format_RGB32 words, 0xffRRGGBB.

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace pixmoor::effects {

using Pixel = std::uint32_t;

inline constexpr double kPi = 3.14159265358979323846;

constexpr int redOf(Pixel p) { return int((p >> 16) & 0xffu); }
constexpr int greenOf(Pixel p) { return int((p >> 8) & 0xffu); }
constexpr int blueOf(Pixel p) { return int(p & 0xffu); }
constexpr Pixel rgbPixel(int r, int g, int b) {
    return 0xff000000u | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
constexpr Pixel clampedPixel(int r, int g, int b) {
    return rgbPixel(clampByte(r), clampByte(g), clampByte(b));
}
// Luminance with the ITU-R BT.601 weights, in 0..255 (white stays 255).
constexpr int lumaOf(Pixel p) {
    return (77 * redOf(p) + 150 * greenOf(p) + 29 * blueOf(p) + 128) >> 8;
}
constexpr Pixel greyPixel(int v) { return rgbPixel(v, v, v); }

// Mixes two pixels: t = 0 gives a, t = 256 gives b. Two channels per multiplication.
constexpr Pixel mixPixels(Pixel a, Pixel b, std::uint32_t t) {
    const std::uint32_t s = 256 - t;
    const std::uint32_t rb = (((a & 0xff00ffu) * s + (b & 0xff00ffu) * t) >> 8) & 0xff00ffu;
    const std::uint32_t g = (((a & 0x00ff00u) * s + (b & 0x00ff00u) * t) >> 8) & 0x00ff00u;
    return 0xff000000u | rb | g;
}

// Channel sums of up to 257 pixels, two channels per word (red and blue in rb, green in g).
struct LaneSum {
    std::uint32_t rb = 0;
    std::uint32_t g = 0;

    void add(Pixel c) {
        rb += c & 0xff00ffu;
        g += c & 0x00ff00u;
    }
    void add(Pixel c, std::uint32_t weight) {
        rb += (c & 0xff00ffu) * weight;
        g += (c & 0x00ff00u) * weight;
    }
    // The sum divided by 2^shift, rounded (for weights adding up to 2^shift).
    Pixel shifted(int shift) const {
        const std::uint32_t half = (1u << shift) >> 1;
        return 0xff000000u | (((rb + half * 0x10001u) >> shift) & 0xff00ffu) |
               (((g + (half << 8)) >> shift) & 0x00ff00u);
    }
    // The sum divided by n, given reciprocal = 65536 / n rounded.
    Pixel divided(std::uint32_t reciprocal) const {
        auto scale = [reciprocal](std::uint32_t v) {
            return std::min<std::uint32_t>(255u, (v * reciprocal + 32768u) >> 16);
        };
        return rgbPixel(int(scale(rb >> 16)), int(scale((g >> 8) & 0xffffu)),
                        int(scale(rb & 0xffffu)));
    }
};
constexpr std::uint32_t reciprocalOf(int n) { return (65536u + std::uint32_t(n) / 2) / std::uint32_t(n); }

// The mean of two pixels; rounding up or down as asked, so that repeated halvings can
// alternate and keep no bias.
constexpr Pixel halfway(Pixel a, Pixel b, bool roundUp) {
    const Pixel carry = (roundUp ? (a | b) : (a & b)) & 0x00010101u;
    return 0xff000000u | (((a & 0x00fefefeu) >> 1) + ((b & 0x00fefefeu) >> 1) + carry);
}

// Lightens (shade > 0) or darkens (shade < 0) a pixel by |shade| / 256.
constexpr Pixel shaded(Pixel c, int shade) {
    return shade >= 0 ? mixPixels(c, 0xffffffffu, std::uint32_t(std::min(shade, 256)))
                      : mixPixels(c, 0xff000000u, std::uint32_t(std::min(-shade, 256)));
}

// Clamps any argument into [lo, hi]; a NaN floating value becomes `nanValue`.
template <class T>
constexpr T bounded(T v, T lo, T hi) {
    return std::clamp(v, lo, hi);
}
inline double boundedReal(double v, double lo, double hi, double nanValue) {
    if (v != v)
        return nanValue;
    return std::clamp(v, lo, hi);
}

// Pairs the source and the destination of one call: reads the source as Format_RGB32
// (converting a copy when needed), and gives the destination the source's size and format,
// reusing its memory when it has them and detaching it from any image it shares data with.
// A null or empty source makes the destination null and the pair empty.
class Pictures {
public:
    Pictures(QImage& destination, const QImage& source);

    bool isEmpty() const { return width_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    const QImage& source() const { return source_; }
    QImage& destination() { return destination_; }

    const Pixel* in(int y) const {
        return reinterpret_cast<const Pixel*>(srcBits_ + qsizetype(y) * srcStride_);
    }
    Pixel* out(int y) { return reinterpret_cast<Pixel*>(dstBits_ + qsizetype(y) * dstStride_); }
    // Distance between source rows, in pixels.
    qsizetype inStride() const { return srcStride_ / qsizetype(sizeof(Pixel)); }
    // The source pixel nearest to (x, y) inside the picture.
    Pixel at(int x, int y) const {
        return in(std::clamp(y, 0, height_ - 1))[std::clamp(x, 0, width_ - 1)];
    }
    // Copies the source into the destination unchanged.
    void copy();

private:
    QImage source_;
    QImage& destination_;
    int width_ = 0;
    int height_ = 0;
    const uchar* srcBits_ = nullptr;
    qsizetype srcStride_ = 0;
    uchar* dstBits_ = nullptr;
    qsizetype dstStride_ = 0;
};

// A per-channel lookup table applied to every pixel.
struct ChannelTables {
    std::uint8_t red[256];
    std::uint8_t green[256];
    std::uint8_t blue[256];

    template <class F>
    void fillAll(F f) {
        for (int i = 0; i < 256; ++i)
            red[i] = green[i] = blue[i] = std::uint8_t(clampByte(f(i)));
    }
};
void applyTables(Pictures& p, const ChannelTables& t);

// Runs f(sourcePixel) -> destinationPixel over every pixel.
template <class F>
void mapPixels(Pictures& p, F f) {
    const int w = p.width();
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x)
            out[x] = f(in[x]);
    }
}

}  // namespace pixmoor::effects
