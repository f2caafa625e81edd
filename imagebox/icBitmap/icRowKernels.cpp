#include "imagebox/icBitmap/icRowKernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

namespace {

void CopyPixel(const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// The 3 bytes at p through one 4-byte load (the byte after them must be readable).
uint32_t LoadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Columns x0 .. x1 - 1 of four source rows into 12 contiguous bytes of each destination row:
// four loads and two stores per column instead of twelve single bytes each way.
void TransposeFourRows(const uint8_t* const* s, int x0, int x1, int width, uint8_t* d,
                       std::ptrdiff_t dstStride) {
    // The last pixel of a row has no readable byte after it.
    const int wide = std::min(x1, width - 1);
    int x = x0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x < wide; ++x, d += dstStride) {
            const std::ptrdiff_t o = std::ptrdiff_t(x) * 3;
            const uint64_t p0 = LoadPixel(s[0] + o) & 0xFFFFFFu;
            const uint64_t p1 = LoadPixel(s[1] + o) & 0xFFFFFFu;
            const uint64_t p2 = LoadPixel(s[2] + o) & 0xFFFFFFu;
            const uint32_t p3 = LoadPixel(s[3] + o) & 0xFFFFFFu;
            const uint64_t low = p0 | (p1 << 24) | (p2 << 48);
            const uint32_t high = uint32_t(p2 >> 16) | (p3 << 8);
            std::memcpy(d, &low, 8);
            std::memcpy(d + 8, &high, 4);
        }
    }
    for (; x < x1; ++x, d += dstStride)
        for (int r = 0; r < 4; ++r)
            CopyPixel(s[r] + std::ptrdiff_t(x) * 3, d + 3 * r);
}

}  // namespace

void Transpose24(const uint8_t* src, std::ptrdiff_t srcStride, int width, int height, uint8_t* dst,
                 std::ptrdiff_t dstStride) {
    // Columns per block: the destination rows a block writes stay in the first-level cache.
    constexpr int kColumns = 128;
    for (int x0 = 0; x0 < width; x0 += kColumns) {
        const int x1 = std::min(width, x0 + kColumns);
        uint8_t* column = dst + std::ptrdiff_t(x0) * dstStride;
        int y = 0;
        for (; y + 4 <= height; y += 4) {
            const uint8_t* rows[4];
            for (int r = 0; r < 4; ++r)
                rows[r] = src + std::ptrdiff_t(y + r) * srcStride;
            TransposeFourRows(rows, x0, x1, width, column + std::ptrdiff_t(y) * 3, dstStride);
        }
        for (; y < height; ++y) {
            const uint8_t* s = src + std::ptrdiff_t(y) * srcStride + std::ptrdiff_t(x0) * 3;
            uint8_t* d = column + std::ptrdiff_t(y) * 3;
            for (int x = x0; x < x1; ++x, s += 3, d += dstStride)
                CopyPixel(s, d);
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
