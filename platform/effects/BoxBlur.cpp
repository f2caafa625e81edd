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

// Divides channel sums of a window of n pixels by multiplication.
struct Divider {
    explicit Divider(int n) : mul(((std::uint64_t(1) << 25) / std::uint64_t(n) + 1) / 2) {}
    int operator()(std::int64_t sum) const {
        return std::min(255, int((std::uint64_t(sum) * mul + (1u << 23)) >> 24));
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

}  // namespace

void boxBlurRows(QImage& image, int r, Edge edge) {
    const int w = image.width();
    if (r <= 0 || w <= 0)
        return;
    r = std::min(r, 2 * std::max(w, image.height()));
    const Divider divide(2 * r + 1);
    std::vector<Pixel> padded(size_t(w) + 2 * size_t(r));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<Pixel*>(image.scanLine(y));
        for (int i = 0; i < w + 2 * r; ++i)
            padded[size_t(i)] = row[edgeIndex(i - r, w, edge)];
        std::int64_t sr = 0;
        std::int64_t sg = 0;
        std::int64_t sb = 0;
        for (int i = 0; i <= 2 * r; ++i) {
            const Pixel c = padded[size_t(i)];
            sr += redOf(c);
            sg += greenOf(c);
            sb += blueOf(c);
        }
        for (int x = 0; x < w; ++x) {
            row[x] = rgbPixel(divide(sr), divide(sg), divide(sb));
            if (x + 1 < w) {
                const Pixel in = padded[size_t(x) + 2 * size_t(r) + 1];
                const Pixel outgoing = padded[size_t(x)];
                sr += redOf(in) - redOf(outgoing);
                sg += greenOf(in) - greenOf(outgoing);
                sb += blueOf(in) - blueOf(outgoing);
            }
        }
    }
}

void boxBlurColumns(const QImage& in, QImage& out, int r, Edge edge) {
    const int w = in.width();
    const int h = in.height();
    if (w <= 0 || h <= 0)
        return;
    if (r <= 0) {
        copyRows(in, out);
        return;
    }
    r = std::min(r, 2 * std::max(w, h));
    const Divider divide(2 * r + 1);
    auto rowAt = [&](int i) {
        return reinterpret_cast<const Pixel*>(in.constScanLine(edgeIndex(i, h, edge)));
    };
    std::vector<std::int32_t> sums(size_t(w) * 3, 0);
    for (int i = -r; i <= r; ++i) {
        const Pixel* row = rowAt(i);
        for (int x = 0; x < w; ++x) {
            sums[size_t(x) * 3] += redOf(row[x]);
            sums[size_t(x) * 3 + 1] += greenOf(row[x]);
            sums[size_t(x) * 3 + 2] += blueOf(row[x]);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* target = reinterpret_cast<Pixel*>(out.scanLine(y));
        std::int32_t* s = sums.data();
        for (int x = 0; x < w; ++x)
            target[x] = rgbPixel(divide(s[3 * x]), divide(s[3 * x + 1]), divide(s[3 * x + 2]));
        if (y + 1 < h) {
            const Pixel* incoming = rowAt(y + r + 1);
            const Pixel* outgoing = rowAt(y - r);
            for (int x = 0; x < w; ++x) {
                s[3 * x] += redOf(incoming[x]) - redOf(outgoing[x]);
                s[3 * x + 1] += greenOf(incoming[x]) - greenOf(outgoing[x]);
                s[3 * x + 2] += blueOf(incoming[x]) - blueOf(outgoing[x]);
            }
        }
    }
}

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
    const auto radii = boxRadiiFor(std::min(sigma, double(std::max(w, h))));
    QImage scratch = in.copy();
    if (scratch.isNull()) {
        copyRows(in, out);  // out of memory: leave the picture unblurred rather than undefined
        return;
    }
    for (int r : radii)
        boxBlurRows(scratch, r, edge);
    boxBlurColumns(scratch, out, radii[0], edge);
    boxBlurColumns(out, scratch, radii[1], edge);
    boxBlurColumns(scratch, out, radii[2], edge);
}

}  // namespace pixmoor::effects
