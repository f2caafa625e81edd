// Distortions: every destination pixel is read from a computed source position. Radial ones
// look their displacement up in a table over the distance from the centre.

#include "platform/effects/KovexaLIB.h"
#include "platform/effects/Noise.h"
#include "platform/effects/Pictures.h"
#include "platform/effects/Sampling.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace pixmoor::effects {
namespace {

// Radial scaling: the source of a pixel at distance r from (cx, cy) lies on the same ray at
// r * factor(r). `factorAt` is evaluated once per table bin.
template <class Factor>
void radialScale(Pictures& p, double cx, double cy, Factor factorAt) {
    // The factor goes into a table because callers pass functions built on std::pow, which would
    // be slow per pixel. Pixels whose distances fall into the same bin share one factor.
    const RadialTable bins = RadialTable::forPicture(p.width(), p.height());
    std::vector<float> factor(static_cast<size_t>(bins.size));
    for (int i = 0; i < bins.size; ++i)
        factor[size_t(i)] = float(factorAt(double(bins.radiusOf(i))));
    const float fx = float(cx);
    const float fy = float(cy);
    warp(p, [&](int x, int y, float& sx, float& sy) {
        const float dx = float(x) - fx;
        const float dy = float(y) - fy;
        const float f = factor[size_t(bins.binOf(std::sqrt(dx * dx + dy * dy)))];
        // Scaling the offset keeps its direction, so the source stays on the ray. A factor below 1
        // reads nearer the centre and so enlarges: with f = 0.5, a pixel 10 px right of the centre
        // reads 5 px right of it.
        sx = fx + dx * f;
        sy = fy + dy * f;
    });
}

// Radial rotation: the source of a pixel at distance r is turned by angleAt(r) round the
// centre of the picture.
template <class Angle>
void radialTurn(Pictures& p, Angle angleAt) {
    const RadialTable bins = RadialTable::forPicture(p.width(), p.height());
    std::vector<float> cosines(static_cast<size_t>(bins.size));
    std::vector<float> sines(static_cast<size_t>(bins.size));
    for (int i = 0; i < bins.size; ++i) {
        const double a = angleAt(double(bins.radiusOf(i)));
        cosines[size_t(i)] = float(std::cos(a));
        sines[size_t(i)] = float(std::sin(a));
    }
    // Pixel coordinates name pixel centres, hence the - 1: a width of 5 puts the centre on column
    // 2, a width of 4 halfway between columns 1 and 2.
    const float cx = float((p.width() - 1) / 2.0);
    const float cy = float((p.height() - 1) / 2.0);
    warp(p, [&](int x, int y, float& sx, float& sy) {
        const float dx = float(x) - cx;
        const float dy = float(y) - cy;
        const size_t i = size_t(bins.binOf(std::sqrt(dx * dx + dy * dy)));
        // With y pointing down, a positive angle turns the source position clockwise, so the
        // picture itself appears turned counter-clockwise. At a quarter turn the pixel right of
        // the centre reads from below it.
        sx = cx + dx * cosines[i] - dy * sines[i];
        sy = cy + dx * sines[i] + dy * cosines[i];
    });
}

// Square wave: +1 for the first half of each period, -1 for the second.
int squareWave(int position, int size, int periods) {
    // Works on pixel centres, doubled to stay in integers. For size 8 and 2 periods, positions 0
    // to 3 give phases 2, 6, 10 and 14, hence +1, +1, -1, -1. The product needs 64 bits because a
    // large position times 4096 periods overflows an int.
    const std::int64_t phase = (2 * std::int64_t(position) + 1) * periods % (2 * std::int64_t(size));
    return phase < size ? 1 : -1;
}

// Random values in [0, 1) along a row, eased between knots `spacing` pixels apart.
std::vector<float> smoothRandomRow(int width, double spacing, Random& random) {
    // The two extra knots give the last pixel a knot on either side: width 100 and spacing 8 make
    // 14 knots, and x = 99 lies between knots 12 and 13.
    const int knots = int(width / spacing) + 2;
    std::vector<double> knot(static_cast<size_t>(knots));
    // The number of draws depends on width and spacing, so it also decides where the next user of
    // the same generator continues.
    for (double& k : knot)
        k = random.unit();
    std::vector<float> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double f = x / spacing;
        const int k = std::min(int(f), knots - 2);
        // Half a cosine takes t from 0 to 1 with no slope at either end, so neighbouring segments
        // join without a kink at the knots.
        const double t = 0.5 - 0.5 * std::cos((f - k) * kPi);
        row[size_t(x)] = float(knot[size_t(k)] + (knot[size_t(k) + 1] - knot[size_t(k)]) * t);
    }
    return row;
}

void drawRipples(Pictures& p, int rings, int amplitude, bool water) {
    const double reach = halfDiagonal(p);
    // One sine period per ring: with a reach of 500 px and 5 rings, a crest follows every 100 px.
    // A negative count flips the sine, which swaps crests and troughs.
    const double k = 2.0 * kPi * rings / reach;
    const RadialTable bins = RadialTable::forPicture(p.width(), p.height());
    std::vector<float> factor(static_cast<size_t>(bins.size));
    std::vector<int> shade(static_cast<size_t>(bins.size));
    for (int i = 0; i < bins.size; ++i) {
        const double r = bins.radiusOf(i);
        // Water ripples fade linearly from the centre to nothing at reach. The lower limit of 0
        // keeps them from returning upside down in bins beyond it.
        const double fade = water ? std::max(0.0, 1.0 - r / reach) : 1.0;
        // Stored as a ratio so that multiplying dx and dy moves the source along its ray: at r =
        // 50 a displacement of 5 gives 1.1, a read at 55 px. The division needs radiusOf to be
        // above zero even for the first bin.
        factor[size_t(i)] = float((r + amplitude * fade * std::sin(k * r)) / r);
        // Slopes facing the centre catch the light, the others lie in shade.
        const double slope = amplitude * fade * k * std::cos(k * r);
        // The slope is the derivative of the sine displacement, leaving out the slow change of the
        // fade. The clamp limits the shade to -64..64 in 256ths, however steep large amplitudes
        // make the ripples.
        shade[size_t(i)] = water ? int(std::lround(std::clamp(slope * 0.3, -0.25, 0.25) * 256)) : 0;
    }
    const float cx = float((p.width() - 1) / 2.0);
    const float cy = float((p.height() - 1) / 2.0);
    for (int y = 0; y < p.height(); ++y) {
        Pixel* out = p.out(y);
        const float dy = float(y) - cy;
        for (int x = 0; x < p.width(); ++x) {
            const float dx = float(x) - cx;
            const size_t i = size_t(bins.binOf(std::sqrt(dx * dx + dy * dy)));
            const Pixel c = sampleClamped(p, cx + dx * factor[i], cy + dy * factor[i]);
            out[x] = water ? shaded(c, shade[i]) : c;
        }
    }
}

}  // namespace

void KovexaLIB_Shift(QImage& dst, const QImage& src, std::int32_t distance, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    // Offsets wrap, so a distance beyond the full width would add no new positions.
    const int reach = bounded(distance, 0, w);
    Random random(seed);
    const int tallest = std::max(1, h / 24);
    for (int y = 0; y < h;) {
        // The outer loop has no step of its own: it ends because every band is at least one row
        // high. Band height is drawn before offset, and changing that order changes the picture a
        // seed gives.
        const int bandEnd = std::min(h, y + random.between(1, tallest));
        // The remainder keeps its sign, so a negative offset is raised by w: at width 100, 30 px
        // to the left becomes 70 px to the right. The offset ends in 0..w - 1, which both copy
        // lengths below depend on.
        int offset = random.between(-reach, reach) % w;
        if (offset < 0)
            offset += w;
        for (; y < bandEnd; ++y) {
            // Row moved right by `offset`, wrapping round.
            std::memcpy(p.out(y) + offset, p.in(y), size_t(w - offset) * sizeof(Pixel));
            // Fills the gap at the left with the pixels pushed off the right: for w = 10 and
            // offset 3, the first copy fills columns 3 to 9 and this one puts source columns 7 to
            // 9 into 0 to 2.
            std::memcpy(p.out(y), p.in(y) + (w - offset), size_t(offset) * sizeof(Pixel));
        }
    }
}


void KovexaLIB_Waves(QImage& dst, const QImage& src, std::int32_t amplitudeX,
                     std::int32_t amplitudeY, std::uint8_t waves, std::int32_t wrap) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const double ax = bounded(amplitudeX, -4096, 4096);
    const double ay = bounded(amplitudeY, -4096, 4096);
    std::vector<float> rowShift(static_cast<size_t>(h));
    std::vector<float> columnShift(static_cast<size_t>(w));
    // Dividing by h rather than h - 1 makes the row after the last match row 0, so the wave
    // continues evenly across the wrapped edge. With zero waves each shift is 0.
    for (int y = 0; y < h; ++y)
        rowShift[size_t(y)] = float(ax * std::sin(2.0 * kPi * waves * y / h));
    for (int x = 0; x < w; ++x)
        columnShift[size_t(x)] = float(ay * std::sin(2.0 * kPi * waves * x / w));
    for (int y = 0; y < h; ++y) {
        Pixel* out = p.out(y);
        const float sx0 = rowShift[size_t(y)];
        for (int x = 0; x < w; ++x) {
            const float sx = float(x) + sx0;
            const float sy = float(y) + columnShift[size_t(x)];
            out[x] = wrap != 0 ? sampleWrapped(p, sx, sy) : sampleClamped(p, sx, sy);
        }
    }
}

void KovexaLIB_BlockWaves(QImage& dst, const QImage& src, std::int16_t amplitude,
                          std::int16_t waves, std::int32_t direction) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const int a = bounded<int>(amplitude, -4096, 4096);
    const int n = bounded<int>(waves, 0, 4096);
    const bool rowsMove = direction != 2;
    const bool columnsMove = direction != 0;
    std::vector<int> rowShift(size_t(h), 0);
    std::vector<int> columnShift(size_t(w), 0);
    // Without this test zero waves would still move the picture, since squareWave returns +1
    // everywhere for 0 periods.
    if (n > 0) {
        for (int y = 0; rowsMove && y < h; ++y)
            rowShift[size_t(y)] = a * squareWave(y, h, n);
        for (int x = 0; columnsMove && x < w; ++x)
            columnShift[size_t(x)] = a * squareWave(x, w, n);
    }
    for (int y = 0; y < h; ++y) {
        Pixel* out = p.out(y);
        // Shifts are whole pixels, so nothing is blended and the block edges stay hard.
        // Coordinates may lie up to 4096 px outside the picture and are left to at() to resolve.
        for (int x = 0; x < w; ++x)
            out[x] = p.at(x + rowShift[size_t(y)], y + columnShift[size_t(x)]);
    }
}

void KovexaLIB_CircularWaves(QImage& dst, const QImage& src, std::int16_t ripples,
                             std::int16_t amplitude) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    drawRipples(p, bounded<int>(ripples, -4096, 4096), bounded<int>(amplitude, -4096, 4096),
                     false);
}

void KovexaLIB_CircularWavesEx(QImage& dst, const QImage& src, std::int16_t ripples,
                               std::int16_t amplitude) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    drawRipples(p, bounded<int>(ripples, -4096, 4096), bounded<int>(amplitude, -4096, 4096),
                     true);
}

void KovexaLIB_FishEyeEx(QImage& dst, const QImage& src, double strength) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Source radius = R * (r / R)^e: e > 1 draws the centre out, e < 1 pulls the edges in.
    const double e = std::exp(boundedReal(strength, -1020.0, 1020.0, 0.0) / 255.0);
    const double reach = halfDiagonal(p);
    // The factor is source radius over r, hence the exponent e - 1. Strength 255 gives e = 2.72,
    // so a pixel at half the reach gets 0.5^1.72 = 0.30 and reads at 0.15 of the reach. Strength 0
    // gives 1 everywhere, and at r = reach the factor is 1 for any strength.
    radialScale(p, (p.width() - 1) / 2.0, (p.height() - 1) / 2.0,
                [e, reach](double r) { return std::pow(r / reach, e - 1.0); });
}

void KovexaLIB_Twirl(QImage& dst, const QImage& src, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const double turn = bounded(amount, -1000, 1000) * kPi / 50.0;
    const double reach = std::min(p.width(), p.height()) / 2.0;
    // Squaring makes the angle level off at the rim, so the circle shows no seam: halfway out a
    // quarter of the turn is left. Outside, rest is negative and its square would grow again,
    // hence the test.
    radialTurn(p, [turn, reach](double r) {
        const double rest = 1.0 - r / reach;
        return rest > 0.0 ? turn * rest * rest : 0.0;
    });
}

void KovexaLIB_Swirl(QImage& dst, const QImage& src, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const double turn = bounded(amount, -2550, 2550) * 2.0 * kPi / 255.0;
    const double reach = halfDiagonal(p);
    // The bell curve never reaches zero: at amount 255 the centre turns 360 degrees, a point at
    // half the reach about 132, and the corners still about 7.
    radialTurn(p, [turn, reach](double r) {
        const double q = r / reach;
        return turn * std::exp(-4.0 * q * q);
    });
}

void KovexaLIB_Caricature(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // A lens over the upper middle that enlarges its centre and leaves its rim in place.
    const double reach = 0.45 * std::min(p.width(), p.height());
    // The power reaches 1 exactly at the rim, so the lens joins the untouched surroundings. At
    // half the lens radius the factor is 0.66, which reads from a third of the radius.
    radialScale(p, (p.width() - 1) / 2.0, 0.4 * (p.height() - 1),
                [reach](double r) { return r < reach ? std::pow(r / reach, 0.6) : 1.0; });
}

void KovexaLIB_PolarCoordinates(QImage& dst, const QImage& src, std::int32_t mode) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const float w = float(p.width());
    const float h = float(p.height());
    const float cx = (w - 1.f) / 2.f;
    const float cy = (h - 1.f) / 2.f;
    const float rx = std::max(w / 2.f, 0.5f);
    const float ry = std::max(h / 2.f, 0.5f);
    constexpr float twoPi = 6.28318530718f;
    if (mode == 0) {
        // Rows become rings: the top row at the centre, the bottom row on the inscribed ellipse,
        // the columns run clockwise from the bottom.
        for (int y = 0; y < p.height(); ++y) {
            Pixel* out = p.out(y);
            const float dy = (float(y) - cy) / ry;
            for (int x = 0; x < p.width(); ++x) {
                const float dx = (float(x) - cx) / rx;
                const float rho = std::sqrt(dx * dx + dy * dy);
                // Straight up is angle 0 and gives the middle column, right gives three quarters
                // of the width, and straight down is the seam where the last column meets the
                // first. Wrapped sampling blends across that seam; the final 0.5 converts to
                // pixel-centre coordinates.
                const float sx = (fastAtan2(dx, -dy) / twoPi + 0.5f) * w - 0.5f;
                // Outside the ellipse rho exceeds 1; the cap repeats the bottom row there instead
                // of wrapping back to the top.
                out[x] = sampleWrapped(p, sx, std::min(rho * (h - 1.f), h - 1.f));
            }
        }
    } else {
        for (int y = 0; y < p.height(); ++y) {
            Pixel* out = p.out(y);
            // A single-row picture has no row span to divide by, so it reads only the centre.
            const float rho = h > 1.f ? float(y) / (h - 1.f) : 0.f;
            for (int x = 0; x < p.width(); ++x) {
                // Inverts the column formula of mode 0: the middle of the width looks straight up,
                // and both ends meet straight down.
                const float theta = ((float(x) + 0.5f) / w - 0.5f) * twoPi;
                out[x] = sampleClamped(p, cx + rho * std::sin(theta) * rx,
                                       cy - rho * std::cos(theta) * ry);
            }
        }
    }
}

void KovexaLIB_Cilindrical(QImage& dst, const QImage& src, double strength) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const double s = boundedReal(strength, -30.0, 30.0, 0.0) / 30.0;
    const double cx = (w - 1) / 2.0;
    // Per column: where to read, and how much the curve turns away from the light.
    std::vector<float> sourceX(static_cast<size_t>(w));
    std::vector<int> shade(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double u = cx > 0.0 ? (x - cx) / cx : 0.0;
        // Both curves keep the middle and the sides in place. For u = 0.5 the arcsine gives 0.33,
        // which enlarges the middle, and the sine gives 0.71, which shrinks it.
        const double bent = s >= 0.0 ? std::asin(std::clamp(u, -1.0, 1.0)) * 2.0 / kPi
                                     : std::sin(u * kPi / 2.0);
        sourceX[size_t(x)] = float(cx + (u + std::abs(s) * (bent - u)) * cx);
        // A convex surface darkens towards its sides, a concave one towards its middle, by at most
        // 90 of 256 at full strength.
        const double dark = s >= 0.0 ? u * u : 1.0 - u * u;
        shade[size_t(x)] = -int(std::lround(0.35 * std::abs(s) * dark * 256));
    }
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            // Keeps rounding in the table from giving an index outside the row. The bend is purely
            // horizontal, so two neighbours in one row are enough.
            const float sx = std::clamp(sourceX[size_t(x)], 0.f, float(w - 1));
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, w - 1);
            const Pixel c = mixPixels(in[x0], in[x1], std::uint32_t((sx - float(x0)) * 256.f));
            out[x] = shaded(c, shade[size_t(x)]);
        }
    }
}

void KovexaLIB_Melt(QImage& dst, const QImage& src, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    // How far each column has run at the bottom: broad drips with a finer ragged edge.
    Random random(seed);
    // Both rows draw from the same generator, so swapping these two calls would change the picture
    // for a given seed.
    const std::vector<float> broad = smoothRandomRow(w, std::max(2.0, w / 12.0), random);
    const std::vector<float> ragged = smoothRandomRow(w, 8.0, random);
    std::vector<float> run(static_cast<size_t>(w));
    const float deepest = float(h) / 5.f;
    for (int x = 0; x < w; ++x) {
        // The weights add up to 1, keeping drip below 1. Squaring it below leaves most columns
        // short and lets a few run far: 0.5 gives only a quarter of the deepest run.
        const float drip = 0.85f * broad[size_t(x)] + 0.15f * ragged[size_t(x)];
        run[size_t(x)] = deepest * drip * drip;
    }
    // Row y reads row y * (h - 1 - run) / (h - 1): the top stays, the rest slides down.
    const float last = float(std::max(1, h - 1));
    for (int y = 0; y < h; ++y) {
        Pixel* out = p.out(y);
        const float fy = float(y) / last;
        for (int x = 0; x < w; ++x) {
            // For h = 101 and a run of 20, the bottom row reads row 80. The result stays within
            // 0..h - 1, and y1 is capped because an unmoved column reads the last row itself.
            const float sy = fy * (last - run[size_t(x)]);
            const int y0 = int(sy);
            const int y1 = std::min(y0 + 1, h - 1);
            out[x] = mixPixels(p.in(y0)[x], p.in(y1)[x], std::uint32_t((sy - float(y0)) * 256.f));
        }
    }
}

}  // namespace pixmoor::effects
