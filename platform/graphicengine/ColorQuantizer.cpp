/*
 * Turns a picture into an 8-bit indexed one with a bounded palette. It first collects the distinct
 * opaque colours, and if they fit, every pixel is looked up in that exact palette. Otherwise the
 * opaque pixels are counted in a histogram with 5 bits per channel, the occupied bins are split
 * into boxes, each box gives one palette colour, and the picture is dithered onto the result. An
 * empty exact palette is the signal for the second route, so the steps depend on it never meaning
 * "no colours".
 */
#include "platform/graphicengine/ColorQuantizer.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace pixmoor::graphicengine::ColorQuantizer {

namespace {

constexpr int kBins = 32 * 32 * 32;

// Packs the top five bits of each channel as red, green, blue. For example (255, 128, 8) gives 31,
// 16 and 1, so bin 31 * 1024 + 16 * 32 + 1 = 32257.
inline int binOf(QRgb c) {
    return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
}

// The exact palette when the picture has at most `maxColors` colours; empty otherwise.
inline bool opaque(QRgb c) {
    return qAlpha(c) >= 128;
}

QList<QRgb> exactPalette(const QImage& argb, int maxColors) {
    QHash<QRgb, int> seen;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (!opaque(row[x]))
                continue;
            // Alpha is forced to full so that shades differing only in opacity count as one
            // colour; `mapExact` builds its keys the same way.
            const QRgb c = row[x] | 0xFF000000u;
            if (!seen.contains(c)) {
                // One colour too many ends the scan at once; the empty list sends `quantize` to
                // the histogram.
                if (seen.size() == maxColors)
                    return {};
                seen.insert(c, int(seen.size()));
            }
        }
    }
    // A picture without opaque pixels gets a single black entry, because an empty list would be
    // taken for too many colours.
    if (seen.isEmpty())
        seen.insert(qRgb(0, 0, 0), 0);
    // The stored values are 0, 1, 2... in order of first appearance, so they fill the list without
    // gaps.
    QList<QRgb> palette(seen.size());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        palette[it.value()] = it.key();
    return palette;
}

struct Box {
    std::vector<int> bins;  // non-empty histogram bins inside the box
    quint64 count = 0;
    int longestAxis = 0, span = 0;
};

// Recomputes the pixel count and the widest channel from the bins, so it must run again on both
// halves after a split.
void measure(Box& box, const std::vector<quint32>& histogram) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.count = 0;
    for (int b : box.bins) {
        const int v[3] = {b >> 10, (b >> 5) & 31, b & 31};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
        }
        box.count += histogram[size_t(b)];
    }
    box.longestAxis = 0;
    // Starting below zero lets a box with one bin get span 0. On a tie the earlier channel wins,
    // red before green before blue.
    box.span = -1;
    for (int a = 0; a < 3; ++a)
        if (hi[a] - lo[a] > box.span) {
            box.span = hi[a] - lo[a];
            box.longestAxis = a;
        }
}

QList<QRgb> medianCut(const std::vector<quint32>& histogram, int maxColors) {
    std::vector<Box> boxes(1);
    for (int b = 0; b < kBins; ++b)
        if (histogram[size_t(b)])
            boxes[0].bins.push_back(b);
    measure(boxes[0], histogram);
    while (int(boxes.size()) < maxColors) {
        // Split the most populous box that still has more than one bin.
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            // The weight is pixels times span plus one, so a wide box can beat a fuller narrow
            // one: 100 pixels with span 9 weigh 1000, 300 pixels with span 1 weigh 600. Boxes with
            // one bin weigh 0, so if the winner has one bin, nothing is left to split.
            const quint64 wa = a.bins.size() > 1 ? a.count * quint64(a.span + 1) : 0;
            const quint64 wb = b.bins.size() > 1 ? b.count * quint64(b.span + 1) : 0;
            return wa < wb;
        });
        if (it->bins.size() < 2)
            break;
        const int shift = it->longestAxis == 0 ? 10 : it->longestAxis == 1 ? 5 : 0;
        std::sort(it->bins.begin(), it->bins.end(),
                  [shift](int a, int b) { return ((a >> shift) & 31) < ((b >> shift) & 31); });
        quint64 half = it->count / 2, acc = 0;
        size_t cut = 0;
        // The lower part takes bins while it holds at most half the pixels. Counts 5, 3, 2 have
        // half 5, so the cut falls after the first bin. The loop bound leaves the upper part a
        // bin, and the minimum of 1 below does so for the lower part when its first bin alone
        // exceeds half.
        while (cut < it->bins.size() - 1 && acc + histogram[size_t(it->bins[cut])] <= half)
            acc += histogram[size_t(it->bins[cut++])];
        cut = std::max<size_t>(cut, 1);
        Box upper;
        upper.bins.assign(it->bins.begin() + qsizetype(cut), it->bins.end());
        it->bins.resize(cut);
        // Both halves are measured before `push_back`, which may move the boxes and invalidate
        // `it`.
        measure(*it, histogram);
        measure(upper, histogram);
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> palette;
    for (const Box& box : boxes) {
        quint64 r = 0, g = 0, b = 0, n = 0;
        for (int bin : box.bins) {
            const quint64 w = histogram[size_t(bin)];
            // Each bin stands for its middle value, weighted by its pixels: level 31 counts as 252
            // and level 0 as 4.
            r += w * quint64(((bin >> 10) << 3) | 4);
            g += w * quint64((((bin >> 5) & 31) << 3) | 4);
            b += w * quint64(((bin & 31) << 3) | 4);
            n += w;
        }
        if (n)
            palette.append(qRgb(int(r / n), int(g / n), int(b / n)));
    }
    return palette;
}

int nearest(const QList<QRgb>& palette, int r, int g, int b) {
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g,
                  db = qBlue(palette[i]) - b;
        // Squared differences are weighted 3, 4 and 2 for red, green and blue. The largest sum, 9
        // * 255 * 255, fits an int.
        const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

QImage diffuse(const QImage& rgb, const QList<QRgb>& palette) {
    // Caches the palette index for each bin, -1 meaning not searched yet, so `nearest` runs at
    // most once per bin.
    std::vector<qint16> lookup(kBins, -1);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    const int w = rgb.width();
    // Errors of the current and the next row, three channels, with one guard pixel each side.
    std::vector<int> current(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        // After the swap this buffer still holds the errors of the row already used, so it is
        // cleared before it collects new ones.
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            // Errors are kept in sixteenths, the shares 7, 3, 5 and 1 below adding up to 16, and
            // are divided only when applied. Column x sits at slot x + 1 because of the guard
            // pixel.
            int* e = &current[size_t(x + 1) * 3];
            const int r = std::clamp(qRed(in[x]) + e[0] / 16, 0, 255);
            const int g = std::clamp(qGreen(in[x]) + e[1] / 16, 0, 255);
            const int b = std::clamp(qBlue(in[x]) + e[2] / 16, 0, 255);
            const int bin = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            if (lookup[size_t(bin)] < 0)
                lookup[size_t(bin)] =
                    qint16(nearest(palette, (r & ~7) | 4, (g & ~7) | 4, (b & ~7) | 4));
            const int index = lookup[size_t(bin)];
            dst[x] = uchar(index);
            const int err[3] = {r - qRed(palette[index]), g - qGreen(palette[index]),
                                b - qBlue(palette[index])};
            for (int c = 0; c < 3; ++c) {
                current[size_t(x + 2) * 3 + c] += err[c] * 7;
                next[size_t(x) * 3 + c] += err[c] * 3;
                next[size_t(x + 1) * 3 + c] += err[c] * 5;
                next[size_t(x + 2) * 3 + c] += err[c];
            }
        }
        std::swap(current, next);
    }
    return out;
}

QImage mapExact(const QImage& rgb, const QList<QRgb>& palette) {
    QHash<QRgb, int> index;
    for (int i = 0; i < palette.size(); ++i)
        index.insert(palette[i], i);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        // A transparent pixel whose colour is not in the palette falls back to entry 0.
        for (int x = 0; x < rgb.width(); ++x)
            dst[x] = uchar(index.value(in[x] | 0xFF000000u, 0));
    }
    return out;
}

}  // namespace

QImage quantize(const QImage& image, int maxColors) {
    // The upper limit keeps each index within one byte.
    maxColors = std::clamp(maxColors, 2, 256);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> palette = exactPalette(argb, maxColors);
    if (!palette.isEmpty())
        return mapExact(argb, palette);
    std::vector<quint32> histogram(kBins, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (opaque(row[x]))
                ++histogram[size_t(binOf(row[x]))];
    }
    return diffuse(argb, medianCut(histogram, maxColors));
}

}  // namespace pixmoor::graphicengine::ColorQuantizer
