#pragma once

// Chance for the effects that use it, always derived from a seed so that a seed gives the same
// picture in every run.

#include "platform/effects/KovexaLIB.h"

#include <cstdint>
#include <vector>

namespace pixmoor::effects {

// Scrambles 32 bits (a bijection with good avalanche).
constexpr std::uint32_t mixBits(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The random bits of position (x, y) under `seed`.
constexpr std::uint32_t hashAt(int x, int y, Seed seed) {
    return mixBits(std::uint32_t(x) * 0x9e3779b1u + mixBits(std::uint32_t(y) ^ (seed * 0x85ebca6bu)));
}

// A uniform integer in [0, n) from 16 random bits, for 1 <= n <= 65536.
constexpr int scaledBelow(std::uint32_t bits16, int n) {
    return int(((bits16 & 0xffffu) * std::uint32_t(n)) >> 16);
}

// A sequence of random numbers (SplitMix64).
class Random {
public:
    explicit Random(Seed seed) : state_(0x9e3779b97f4a7c15ull ^ (std::uint64_t(seed) << 17)) {}
    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return std::uint32_t((z ^ (z >> 31)) >> 32);
    }
    // Uniform in [0, n) for n >= 1.
    int below(int n) { return int((std::uint64_t(next()) * std::uint64_t(n)) >> 32); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Uniform in [0, 1).
    double unit() { return double(next()) / 4294967296.0; }

private:
    std::uint64_t state_;
};

// Smooth fractal value noise in [0, 1], made row by row: the coarsest cells are `cellSize`
// pixels wide, each further octave halves them (down to 2 px) at half the weight.
class FractalNoise {
public:
    FractalNoise(int width, double cellSize, int octaves, Seed seed);
    void row(int y, float* out);

private:
    struct Octave {
        double cell;
        float weight;
        Seed seed;
        std::vector<int> cellOf;     // grid cell of each column
        std::vector<float> blendOf;  // smoothed position of each column inside its cell
        std::vector<float> line;     // grid values of the current row, between two grid rows
    };
    int width_;
    float totalWeight_ = 0.f;
    std::vector<Octave> octaves_;
};

}  // namespace pixmoor::effects
