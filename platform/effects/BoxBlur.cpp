#include "platform/effects/BoxBlur.h"

#include "platform/effects/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixmoor::effects {
namespace {

// Source index of padded position i (i - r is the picture position).
int edgeIndex(int i, int size, Edge edge) {
    if (edge == Edge::Clamp)
        return std::clamp(i, 0, size - 1);
    const int m = i % size;
    return m < 0 ? m + size : m;
}

// The largest box radius: windows stay below 65536 pixels, so sums fit 32 bits and the
// rounded division below never exceeds 255.
constexpr int kLargestRadius = 32767;

// Divides channel sums of a window of n pixels by multiplication, rounded.
struct Divider {
    explicit Divider(int n) : mul(((std::uint64_t(1) << 25) / std::uint64_t(n) + 1) / 2) {}
    std::uint32_t operator()(std::uint32_t sum) const {
        return std::uint32_t((std::uint64_t(sum) * mul + (1u << 23)) >> 24);
    }
    std::uint64_t mul;
};

void copyRows(const QImage& in, QImage& out) {
    for (int y = 0; y < in.height(); ++y)
        std::memcpy(out.scanLine(y), in.constScanLine(y), size_t(in.width()) * sizeof(Pixel));
}

// Radii of three box blurs whose variances (r (r + 1) / 3 each) add up closest to sigma
// squared, near the radius of three equal boxes.
std::array<int, 3> boxRadiiFor(double sigma) {
    const double variance = sigma * sigma;
    const int middle = int(std::sqrt(variance + 0.25) - 0.5);  // r (r + 1) = variance
    std::array<int, 3> best{};
    double bestError = 1e300;
    for (int a = std::max(0, middle - 2); a <= middle + 2; ++a)
        for (int b = a; b <= middle + 2; ++b)
            for (int c = b; c <= middle + 2; ++c) {
                const double error = std::abs((a * (a + 1.0) + b * (b + 1.0) + c * (c + 1.0)) / 3.0 -
                                              variance);
                if (error < bestError) {
                    bestError = error;
                    best = {a, b, c};
                }
            }
    return best;
}

// A true Gaussian kernel in 1/65536 steps, from -radius to radius, adding up to 65536.
std::vector<std::int32_t> gaussianKernel(double sigma, int radius) {
    std::vector<double> weights(static_cast<size_t>(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += weights[size_t(i + radius)] = std::exp(-i * i / (2.0 * sigma * sigma));
    std::vector<std::int32_t> kernel(weights.size());
    std::int32_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += kernel[i] = std::int32_t(std::lround(weights[i] / total * 65536.0));
    kernel[size_t(radius)] += 65536 - sum;
    return kernel;
}

int fromWeighted(std::int32_t v) { return std::clamp((v + 32768) >> 16, 0, 255); }

// Small Gaussians, where boxes cannot match the variance closely: the kernel itself, across
// the rows into a scratch picture, then down the columns.
void kernelBlur(const QImage& in, QImage& out, double sigma, Edge edge) {
    const int w = in.width();
    const int h = in.height();
    const int radius = std::max(1, int(std::ceil(3.0 * sigma)));
    const std::vector<std::int32_t> kernel = gaussianKernel(sigma, radius);
    QImage across(w, h, QImage::Format_RGB32);
    if (across.isNull()) {
        copyRows(in, out);
        return;
    }
    std::vector<Pixel> padded(size_t(w) + 2 * size_t(radius));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(in.constScanLine(y));
        for (int i = 0; i < w + 2 * radius; ++i)
            padded[size_t(i)] = row[edgeIndex(i - radius, w, edge)];
        auto* target = reinterpret_cast<Pixel*>(across.scanLine(y));
        for (int x = 0; x < w; ++x) {
            std::int32_t r = 0, g = 0, b = 0;
            for (int k = 0; k <= 2 * radius; ++k) {
                const Pixel c = padded[size_t(x + k)];
                r += kernel[size_t(k)] * redOf(c);
                g += kernel[size_t(k)] * greenOf(c);
                b += kernel[size_t(k)] * blueOf(c);
            }
            target[x] = rgbPixel(fromWeighted(r), fromWeighted(g), fromWeighted(b));
        }
    }
    std::vector<std::int32_t> sums(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k <= 2 * radius; ++k) {
            const auto* row = reinterpret_cast<const Pixel*>(
                across.constScanLine(edgeIndex(y + k - radius, h, edge)));
            const std::int32_t weight = kernel[size_t(k)];
            for (int x = 0; x < w; ++x) {
                sums[size_t(x) * 3] += weight * redOf(row[x]);
                sums[size_t(x) * 3 + 1] += weight * greenOf(row[x]);
                sums[size_t(x) * 3 + 2] += weight * blueOf(row[x]);
            }
        }
        auto* target = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            target[x] = rgbPixel(fromWeighted(sums[size_t(x) * 3]), fromWeighted(sums[size_t(x) * 3 + 1]),
                                 fromWeighted(sums[size_t(x) * 3 + 2]));
    }
}

// Horizontal box blur of radius r (window 2r + 1) of every row of `in` into `out`, which may
// be the same image.
void boxBlurRows(const QImage& in, QImage& out, int r, Edge edge) {
    const int w = in.width();
    if (w <= 0)
        return;
    r = std::clamp(r, 0, kLargestRadius);
    const Divider divide(2 * r + 1);
    std::vector<Pixel> padded(size_t(w) + 2 * size_t(r));
    for (int y = 0; y < in.height(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(in.constScanLine(y));
        for (int i = 0; i < w + 2 * r; ++i)
            padded[size_t(i)] = row[edgeIndex(i - r, w, edge)];
        std::uint32_t sr = 0;
        std::uint32_t sg = 0;
        std::uint32_t sb = 0;
        for (int i = 0; i <= 2 * r; ++i) {
            const Pixel c = padded[size_t(i)];
            sr += std::uint32_t(redOf(c));
            sg += std::uint32_t(greenOf(c));
            sb += std::uint32_t(blueOf(c));
        }
        auto* target = reinterpret_cast<Pixel*>(out.scanLine(y));
        const Pixel* incoming = padded.data() + 2 * r + 1;
        const Pixel* outgoing = padded.data();
        for (int x = 0; x < w; ++x) {
            target[x] = 0xff000000u | (divide(sr) << 16) | (divide(sg) << 8) | divide(sb);
            if (x + 1 < w) {  // sums never go below zero: what leaves came in before
                sr += std::uint32_t(redOf(incoming[x])) - std::uint32_t(redOf(outgoing[x]));
                sg += std::uint32_t(greenOf(incoming[x])) - std::uint32_t(greenOf(outgoing[x]));
                sb += std::uint32_t(blueOf(incoming[x])) - std::uint32_t(blueOf(outgoing[x]));
            }
        }
    }
}

// Vertical box blur of radius r from `in` into `out` (two different images of one size).
void boxBlurColumns(const QImage& in, QImage& out, int r, Edge edge) {
    const int w = in.width();
    const int h = in.height();
    if (w <= 0 || h <= 0)
        return;
    if (r <= 0) {
        copyRows(in, out);
        return;
    }
    r = std::min(r, kLargestRadius);
    const Divider divide(2 * r + 1);
    auto rowAt = [&](int i) {
        return reinterpret_cast<const Pixel*>(in.constScanLine(edgeIndex(i, h, edge)));
    };
    // One sum per column and channel, in separate arrays so that the loops vectorize.
    std::vector<std::uint32_t> red(size_t(w), 0);
    std::vector<std::uint32_t> green(size_t(w), 0);
    std::vector<std::uint32_t> blue(size_t(w), 0);
    std::uint32_t* sr = red.data();
    std::uint32_t* sg = green.data();
    std::uint32_t* sb = blue.data();
    for (int i = -r; i <= r; ++i) {
        const Pixel* row = rowAt(i);
        for (int x = 0; x < w; ++x) {
            sr[x] += (row[x] >> 16) & 0xffu;
            sg[x] += (row[x] >> 8) & 0xffu;
            sb[x] += row[x] & 0xffu;
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* target = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            target[x] = 0xff000000u | (divide(sr[x]) << 16) | (divide(sg[x]) << 8) | divide(sb[x]);
        if (y + 1 < h) {
            const Pixel* incoming = rowAt(y + r + 1);
            const Pixel* outgoing = rowAt(y - r);
            for (int x = 0; x < w; ++x) {
                sr[x] += ((incoming[x] >> 16) & 0xffu) - ((outgoing[x] >> 16) & 0xffu);
                sg[x] += ((incoming[x] >> 8) & 0xffu) - ((outgoing[x] >> 8) & 0xffu);
                sb[x] += (incoming[x] & 0xffu) - (outgoing[x] & 0xffu);
            }
        }
    }
}

}  // namespace

void gaussianBlur(const QImage& in, QImage& out, double sigma, Edge edge) {
    const int w = in.width();
    const int h = in.height();
    if (w <= 0 || h <= 0)
        return;
    if (!(sigma > 0.0)) {
        copyRows(in, out);
        return;
    }
    if (sigma < 2.0) {
        kernelBlur(in, out, sigma, edge);
        return;
    }
    const auto radii = boxRadiiFor(std::min(sigma, double(kLargestRadius)));
    QImage scratch(w, h, QImage::Format_RGB32);
    if (scratch.isNull()) {
        copyRows(in, out);  // out of memory: leave the picture unblurred rather than undefined
        return;
    }
    boxBlurRows(in, scratch, radii[0], edge);
    boxBlurRows(scratch, scratch, radii[1], edge);
    boxBlurRows(scratch, scratch, radii[2], edge);
    boxBlurColumns(scratch, out, radii[0], edge);
    boxBlurColumns(out, scratch, radii[1], edge);
    boxBlurColumns(scratch, out, radii[2], edge);
}

}  // namespace pixmoor::effects
