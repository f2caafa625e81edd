// Sharpen and blur of the engine image: one 3 x 3 integer convolution whose divisor is the
// weight total of the neighbours that exist, so flat areas stay flat up to the edges.

#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icRowKernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox {

namespace {

using Kernel = TicBitmap::TKernel3;

// sum div total, truncated toward zero, then limited to 0..255 (0 when total is 0).
inline std::uint8_t Divide(std::int32_t sum, std::int32_t total) {
    if (total == 0)
        return 0;
    const std::int32_t v = sum / total;
    return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Filters row y into `out` (width x 3 bytes), reading only the unchanged image.
void ConvolveRow(const TicBitmap& image, int y, const Kernel& k, std::uint8_t* out) {
    const int w = image.Width();
    const int h = image.Height();
    // A missing row above or below takes part with weight 0: it adds nothing to sums or totals.
    const std::uint8_t* rows[3];
    int weights[3][3];
    for (int dy = 0; dy < 3; ++dy) {
        const int yy = y + dy - 1;
        const bool present = yy >= 0 && yy < h;
        rows[dy] = image.ScanLine(present ? yy : y);
        for (int dx = 0; dx < 3; ++dx)
            weights[dy][dx] = present ? k[dy][dx] : 0;
    }
    auto columnTotal = [&](int dx) { return weights[0][dx] + weights[1][dx] + weights[2][dx]; };
    const std::int32_t left = columnTotal(0), centre = columnTotal(1), right = columnTotal(2);

    // Edge pixels: columns 0 and w - 1, where the left or right neighbours are missing.
    auto edgePixel = [&](int x) {
        const bool hasLeft = x > 0, hasRight = x < w - 1;
        const std::int32_t total = centre + (hasLeft ? left : 0) + (hasRight ? right : 0);
        for (int c = 0; c < 3; ++c) {
            std::int32_t sum = 0;
            for (int dy = 0; dy < 3; ++dy) {
                const std::uint8_t* r = rows[dy] + std::ptrdiff_t(x) * 3 + c;
                sum += weights[dy][1] * r[0];
                if (hasLeft)
                    sum += weights[dy][0] * r[-3];
                if (hasRight)
                    sum += weights[dy][2] * r[3];
            }
            out[x * 3 + c] = Divide(sum, total);
        }
    };
    edgePixel(0);
    if (w > 1)
        edgePixel(w - 1);
    if (w < 3)
        return;

    // Inner pixels share one total; the division becomes an exact multiply by its reciprocal
    // when sums stay below 2^20 and the total below 2^12.
    const std::int32_t total = left + centre + right;
    const std::uint8_t* r0 = rows[0];
    const std::uint8_t* r1 = rows[1];
    const std::uint8_t* r2 = rows[2];
    const std::size_t end = std::size_t(w - 1) * 3;
    std::int32_t positive = 0;
    for (const auto& row : weights)
        for (int v : row)
            positive += v > 0 ? v : 0;
    if (total > 0 && total < (1 << 12) && 255 * positive < (1 << 20)) {
        const int flat[9] = {weights[0][0], weights[0][1], weights[0][2],
                             weights[1][0], weights[1][1], weights[1][2],
                             weights[2][0], weights[2][1], weights[2][2]};
        const std::uint64_t reciprocal = (std::uint64_t(1) << 32) / std::uint64_t(total) + 1;
        icRowKernels::Convolve3x3Row(r0, r1, r2, flat, reciprocal, 3, end, out);
        return;
    }
    for (std::size_t i = 3; i < end; ++i) {
        std::int32_t sum = 0;
        for (int dy = 0; dy < 3; ++dy)
            sum += weights[dy][0] * rows[dy][i - 3] + weights[dy][1] * rows[dy][i] +
                   weights[dy][2] * rows[dy][i + 3];
        out[i] = Divide(sum, total);
    }
}

}  // namespace

int TicBitmap::Convolve(const TKernel3& kernel) {
    if (BitsPerPixel() != 24)
        return 1;
    const int w = Width();
    const int h = Height();
    if (w == 0 || h == 0)
        return 0;
    const std::size_t rowBytes = std::size_t(w) * 3;
    const bool masked = UseSelection() && !SelMask().empty();
    // Row y is written back only after row y + 1 has been computed from it: two row buffers
    // keep every sum on the unchanged image.
    std::vector<std::uint8_t> buffers(rowBytes * 2);
    auto writeBack = [&](int y) {
        const std::uint8_t* src = buffers.data() + rowBytes * std::size_t(y & 1);
        std::uint8_t* dst = ScanLine(y);
        if (!masked) {
            std::memcpy(dst, src, rowBytes);
            return;
        }
        const std::uint8_t* sel = SelMask().data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            if (sel[x] == 1)
                std::memcpy(dst + x * 3, src + x * 3, 3);
    };
    for (int y = 0; y < h; ++y) {
        ConvolveRow(*this, y, kernel, buffers.data() + rowBytes * std::size_t(y & 1));
        if (y > 0)
            writeBack(y - 1);
    }
    writeBack(h - 1);
    return 0;
}

int TicBitmap::SharpenBy(int v) {
    if (BitsPerPixel() != 24)
        return 1;
    if (v < 1 || v > 10)
        return 2;
    const TKernel3 kernel = {{0, -1, 0}, {-1, 15 - v, -1}, {0, -1, 0}};
    return Convolve(kernel);
}

int TicBitmap::BlurBy(int v) {
    if (BitsPerPixel() != 24)
        return 1;
    if (v < 1 || v > 10)
        return 2;
    const int w = v / 8 + 1;
    const TKernel3 kernel = {{w, w, w}, {w, 21 - 2 * v, w}, {w, w, w}};
    return Convolve(kernel);
}

}  // namespace pixmoor::imagebox
