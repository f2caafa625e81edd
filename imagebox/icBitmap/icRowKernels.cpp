#include "imagebox/icBitmap/icRowKernels.h"

#include <algorithm>

// Two builds of each hot loop on x86-64: the baseline and an AVX2 one, chosen at load time.
// The sanitizer build keeps one plain copy.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#define PIXMOOR_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define PIXMOOR_ROW_KERNEL
#endif

namespace pixmoor::imagebox::icRowKernels {

PIXMOOR_ROW_KERNEL
void WeightedRowSum(const uint8_t* const* rows, const int16_t* w, int n, std::size_t len,
                    int32_t* acc, uint8_t* out) {
    for (std::size_t x0 = 0; x0 < len; x0 += kChunk) {
        const std::size_t m = std::min(kChunk, len - x0);
        int32_t* __restrict a = acc;
        {
            const uint8_t* __restrict r = rows[0] + x0;
            const int32_t w0 = w[0];
            for (std::size_t x = 0; x < m; ++x)
                a[x] = 8192 + w0 * int32_t(r[x]);
        }
        int k = 1;
        for (; k + 1 < n; k += 2) {
            const uint8_t* __restrict r0 = rows[k] + x0;
            const uint8_t* __restrict r1 = rows[k + 1] + x0;
            const int32_t w0 = w[k];
            const int32_t w1 = w[k + 1];
            for (std::size_t x = 0; x < m; ++x)
                a[x] += w0 * int32_t(r0[x]) + w1 * int32_t(r1[x]);
        }
        if (k < n) {
            const uint8_t* __restrict r0 = rows[k] + x0;
            const int32_t w0 = w[k];
            for (std::size_t x = 0; x < m; ++x)
                a[x] += w0 * int32_t(r0[x]);
        }
        uint8_t* __restrict o = out + x0;
        for (std::size_t x = 0; x < m; ++x) {
            const int32_t v = a[x] >> 14;
            o[x] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
}

void Transpose24(const uint8_t* src, std::ptrdiff_t srcStride, int width, int height, uint8_t* dst,
                 std::ptrdiff_t dstStride) {
    constexpr int kBlock = 32;
    for (int y0 = 0; y0 < height; y0 += kBlock) {
        const int y1 = std::min(height, y0 + kBlock);
        for (int x0 = 0; x0 < width; x0 += kBlock) {
            const int x1 = std::min(width, x0 + kBlock);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* s = src + std::ptrdiff_t(y) * srcStride + std::ptrdiff_t(x0) * 3;
                uint8_t* d = dst + std::ptrdiff_t(x0) * dstStride + std::ptrdiff_t(y) * 3;
                for (int x = x0; x < x1; ++x, s += 3, d += dstStride) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
            }
        }
    }
}

PIXMOOR_ROW_KERNEL
void Convolve3x3Row(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const int* k,
                    uint64_t reciprocal, std::size_t begin, std::size_t end, uint8_t* out) {
    const int32_t k00 = k[0], k01 = k[1], k02 = k[2];
    const int32_t k10 = k[3], k11 = k[4], k12 = k[5];
    const int32_t k20 = k[6], k21 = k[7], k22 = k[8];
    for (std::size_t i = begin; i < end; ++i) {
        const int32_t sum = k00 * r0[i - 3] + k01 * r0[i] + k02 * r0[i + 3] + k10 * r1[i - 3] +
                            k11 * r1[i] + k12 * r1[i + 3] + k20 * r2[i - 3] + k21 * r2[i] +
                            k22 * r2[i + 3];
        const uint32_t positive = uint32_t(sum > 0 ? sum : 0);
        const uint64_t q = (uint64_t(positive) * reciprocal) >> 32;
        out[i] = uint8_t(q > 255 ? 255 : q);
    }
}

void MapBytes(uint8_t* row, std::size_t len, const uint8_t* table) {
    for (std::size_t x = 0; x < len; ++x)
        row[x] = table[row[x]];
}

}  // namespace pixmoor::imagebox::icRowKernels
