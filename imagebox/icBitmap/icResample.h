#pragma once

// The separable filter resampler of the image box: seven filters selected by `FilterType`, weight
// tables computed once per axis, and two passes over contiguous rows of 24-bit pixels (blue,
// green, red). Both passes run as the same vertical kernel (the horizontal one on a transposed
// copy), so every inner loop is a plain, vectorizable sweep along a row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmoor::imagebox::icResample {

// One row of the filter table: name, filter function and support radius in source pixels.
struct TResampleFilter {
    const char* name;
    double (*fn)(double);
    double support;
};

// Indexed by `FilterType`: 0 Box, 1 Triangle, 2 Hermite, 3 Bell, 4 B-Spline, 5 Lanczos3, 6
// Mitchell.
extern const std::array<TResampleFilter, 7> ResampleFilters;

constexpr int kFilterBox = 0;
constexpr int kFilterTriangle = 1;

// The filter a direct (one-step) resampling uses for `filterType`: Box (0) and any value outside
// the table select Triangle.
const TResampleFilter& DirectFilter(int filterType);

// Fixed-point weights of one axis: output i reads `count[i]` source samples from `first[i]`, with
// weights `weights[offset[i] ...]` in 1/16384 units that add up to exactly 16384. Samples beyond
// the source edges are folded onto the edge sample, so `first` and `first + count` stay inside.
struct WeightTable {
    static constexpr int kShift = 14;
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<int32_t> offset;
    std::vector<int16_t> weights;

    // True when every output takes exactly one source sample i with full weight.
    bool isIdentity() const;
};

WeightTable BuildWeights(int srcSize, int dstSize, const TResampleFilter& filter);

// A rectangle of 24-bit pixels in memory: `height` rows of `width` pixels, `stride` bytes apart.
struct Pixels24 {
    uint8_t* data;
    std::ptrdiff_t stride;
    int width;
    int height;
    uint8_t* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
};

// Resamples `src` into `dst` (both 24-bit, sizes as given by the views) with `filter`. Throws
// std::invalid_argument("Source bitmap too small") when the source is narrower or lower than 1
// pixel; a destination without pixels is left alone.
void Resample24(const Pixels24& src, const Pixels24& dst, const TResampleFilter& filter);

// Resamples the way the engine's filtered resize does. When the new size keeps the source's
// whole-number aspect (width div height equal), is narrower and `filterType` is not Box, the
// reduction goes in steps: each multiplies the current size by 0.6 (rounded half to even) and
// resamples the previous result, until a step's width reaches dst.width, which then goes to
// exactly the destination size. Otherwise one step with DirectFilter(filterType).
// With `preShrink`, a strong reduction (at least twice kPreShrinkLimit on both axes) first
// averages whole blocks of k x k pixels (BoxShrinkFactor), going down no further than
// kPreShrinkLimit times the destination size, so the filter still does the last reduction; the
// few source pixels beyond the last whole block are left out.
void ResampleReducing(const Pixels24& src, const Pixels24& dst, int filterType, bool preShrink);

constexpr double kPreShrinkLimit = 4.0;
// The block size k of the pre-shrink from src to dst: the largest that leaves at least
// kPreShrinkLimit times the destination on both axes (1: none).
int BoxShrinkFactor(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
// Averages k x k blocks of `src` into `dst`, which is at most src / k on each axis.
void BoxShrink24(const Pixels24& src, const Pixels24& dst, int factor);

}  // namespace pixmoor::imagebox::icResample
