#pragma once

// Inner loops of the pixel operations: plain sweeps along contiguous rows, built for the
// baseline CPU and, on x86-64, also for AVX2 (the faster copy is picked when the library loads).

#include <cstddef>
#include <cstdint>

namespace pixmoor::imagebox::icRowKernels {

// Bytes of a row handled per block of WeightedRowSum (its accumulator holds this many values).
constexpr std::size_t kChunk = 4096;

// out[x] = clamp((sum over k of w[k] * rows[k][x] + 8192) >> 14, 0, 255) for x < len;
// `acc` holds at least min(len, kChunk) values.
void WeightedRowSum(const uint8_t* const* rows, const int16_t* w, int n, std::size_t len,
                    int32_t* acc, uint8_t* out);

// dst row x, pixel y = src row y, pixel x, for 3-byte pixels.
void Transpose24(const uint8_t* src, std::ptrdiff_t srcStride, int width, int height, uint8_t* dst,
                 std::ptrdiff_t dstStride);

// One row of a 3 x 3 convolution of 3-byte pixels, for byte offsets begin .. end - 1 of rows
// r0 (above), r1, r2 (below): out[i] = min(255, sum * reciprocal >> 32) for a positive sum of
// the nine weights k (row-major), 0 otherwise. `reciprocal` is 2^32 div total + 1.
void Convolve3x3Row(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const int* k,
                    uint64_t reciprocal, std::size_t begin, std::size_t end, uint8_t* out);

// row[x] = table[row[x]] for x < len.
void MapBytes(uint8_t* row, std::size_t len, const uint8_t* table);

}  // namespace pixmoor::imagebox::icRowKernels
