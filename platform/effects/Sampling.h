#pragma once

// Reading the source between pixel centres, and the inverse-mapping loop of the distortions.

#include "platform/effects/Pictures.h"

#include <cmath>

namespace pixmoor::effects {

// Bilinear sample at (x, y) in source pixel units (pixel centres on integers); outside the
// picture the border pixels are extended. NaN and infinite coordinates land on a border.
inline Pixel sampleClamped(const Pictures& p, float x, float y) {
    const float maxX = float(p.width() - 1);
    const float maxY = float(p.height() - 1);
    x = x >= 0.f ? (x <= maxX ? x : maxX) : 0.f;  // false for NaN: lands on 0
    y = y >= 0.f ? (y <= maxY ? y : maxY) : 0.f;
    const int x0 = int(x);
    const int y0 = int(y);
    const std::uint32_t tx = std::uint32_t((x - float(x0)) * 256.f);
    const std::uint32_t ty = std::uint32_t((y - float(y0)) * 256.f);
    const int x1 = x0 + (x0 < p.width() - 1 ? 1 : 0);
    const Pixel* r0 = p.in(y0);
    const Pixel* r1 = p.in(y0 + (y0 < p.height() - 1 ? 1 : 0));
    return mixPixels(mixPixels(r0[x0], r0[x1], tx), mixPixels(r1[x0], r1[x1], tx), ty);
}

// Distance from the centre of the picture to its corners.
inline double halfDiagonal(const Pictures& p) { return std::hypot(p.width() / 2.0, p.height() / 2.0); }

// Wraps a coordinate into [0, size).
inline float wrapCoordinate(float v, int size) {
    if (!(v == v) || std::isinf(v))
        return 0.f;
    float r = std::fmod(v, float(size));
    if (r < 0.f)
        r += float(size);
    return r < float(size) ? r : 0.f;
}

// Bilinear sample with the picture repeated in both directions.
inline Pixel sampleWrapped(const Pictures& p, float x, float y) {
    x = wrapCoordinate(x, p.width());
    y = wrapCoordinate(y, p.height());
    const int x0 = int(x);
    const int y0 = int(y);
    const std::uint32_t tx = std::uint32_t((x - float(x0)) * 256.f);
    const std::uint32_t ty = std::uint32_t((y - float(y0)) * 256.f);
    const int x1 = x0 + 1 < p.width() ? x0 + 1 : 0;
    const Pixel* r0 = p.in(y0);
    const Pixel* r1 = p.in(y0 + 1 < p.height() ? y0 + 1 : 0);
    return mixPixels(mixPixels(r0[x0], r0[x1], tx), mixPixels(r1[x0], r1[x1], tx), ty);
}

// Fills the destination by inverse mapping: map(x, y, sx, sy) gives the source position of
// destination pixel (x, y). `map` is a lambda, inlined into the loop.
template <class Map>
void warp(Pictures& p, Map map) {
    const int w = p.width();
    for (int y = 0; y < p.height(); ++y) {
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            float sx;
            float sy;
            map(x, y, sx, sy);
            out[x] = sampleClamped(p, sx, sy);
        }
    }
}

// atan2 to within about 0.0002 radians, without the library call's cost.
inline float fastAtan2(float y, float x) {
    constexpr float pi = 3.14159265358979f;
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float mx = ax > ay ? ax : ay;
    if (mx == 0.f)
        return 0.f;
    const float a = (ax < ay ? ax : ay) / mx;
    const float s = a * a;
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    if (ay > ax)
        r = pi / 2 - r;
    if (x < 0.f)
        r = pi - r;
    return y < 0.f ? -r : r;
}

// Distance of every pixel from a centre, in the bins of a radial table: tables over the
// radius are indexed by int(r * binsPerPixel).
struct RadialTable {
    float binsPerPixel = 2.f;
    int size = 0;

    static RadialTable forPicture(int w, int h) {
        RadialTable t;
        t.size = int(std::sqrt(double(w) * w + double(h) * h) * t.binsPerPixel) + 2;
        return t;
    }
    // Radius at the middle of bin i (never 0, so that factors divided by r stay finite).
    float radiusOf(int i) const { return (float(i) + 0.5f) / binsPerPixel; }
    int binOf(float r) const {
        const int i = int(r * binsPerPixel);
        return i < size ? i : size - 1;
    }
};

}  // namespace pixmoor::effects
