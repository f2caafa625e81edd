/*
 * Builds fractal value noise by adding several grids of hashed values, each finer than the last.
 * The constructor stores every column's cell and blend factor per octave, so row() only hashes
 * grid points and mixes them. Rows depend on y alone and can be made in any order, but each call
 * overwrites the octaves' scratch lines.
 */
#include "platform/effects/Noise.h"

#include <algorithm>
#include <cmath>

namespace pixmoor::effects {
namespace {

float smooth(float t) { return t * t * (3.f - 2.f * t); }

float gridValue(int gx, int gy, Seed seed) {
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(hashAt(gx, gy, seed) >> 8) * (1.f / 16777216.f);
}

}  // namespace

FractalNoise::FractalNoise(int width, double cellSize, int octaves, Seed seed) : width_(width) {
    double cell = std::max(cellSize, 2.0);
    float weight = 1.f;
    // A cell size of 10 gives cells of 10, 5 and 2.5, even for six octaves.
    for (int o = 0; o < octaves && cell >= 2.0; ++o, cell /= 2.0, weight *= 0.5f) {
        Octave oct{cell, weight, mixBits(seed + Seed(o) * 0x632be5abu), {}, {}, {}};
        oct.cellOf.resize(size_t(width));
        oct.blendOf.resize(size_t(width));
        for (int x = 0; x < width; ++x) {
            const double f = (x + 0.5) / cell;
            const double g = std::floor(f);
            oct.cellOf[size_t(x)] = int(g);
            oct.blendOf[size_t(x)] = smooth(float(f - g));
        }
        // The last column's cell is at most int(width / cell), and row() also reads the entry
        // after it.
        oct.line.resize(size_t(width / cell) + 3);
        totalWeight_ += weight;
        octaves_.push_back(std::move(oct));
    }
}

void FractalNoise::row(int y, float* out) {
    std::fill(out, out + width_, 0.f);
    if (octaves_.empty())
        return;
    for (Octave& o : octaves_) {
        const double f = (y + 0.5) / o.cell;
        const int gy = int(std::floor(f));
        const float ty = smooth(float(f - gy));
        for (size_t gx = 0; gx < o.line.size(); ++gx) {
            const float a = gridValue(int(gx), gy, o.seed);
            const float b = gridValue(int(gx), gy + 1, o.seed);
            o.line[gx] = a + (b - a) * ty;
        }
        const float* line = o.line.data();
        const float weight = o.weight / totalWeight_;
        for (int x = 0; x < width_; ++x) {
            const int c = o.cellOf[size_t(x)];
            const float a = line[c];
            out[x] += weight * (a + (line[c + 1] - a) * o.blendOf[size_t(x)]);
        }
    }
}

}  // namespace pixmoor::effects
