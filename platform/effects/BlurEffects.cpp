// Blurs: box, smart, Gaussian (heavy and far), soft, motion, spin and zoom.

#include "platform/effects/BoxBlur.h"
#include "platform/effects/KovexaLIB.h"
#include "platform/effects/Pictures.h"
#include "platform/effects/RowWindow.h"
#include "platform/effects/Sampling.h"

#include <cmath>
#include <vector>

namespace pixmoor::effects {
namespace {

// A linear map about the picture's centre: source = centre + m * (destination - centre).
struct CentredMap {
    // The map leads from destination to source, so a factor below 1 reads nearer the centre and
    // enlarges the picture, while one above 1 shrinks it.
    double m00, m01, m10, m11;
};

// One halving pass: every pixel becomes the mean of `from` at the two maps' source positions
// (nearest pixels, borders extended).
void averagePass(const QImage& from, QImage& to, const CentredMap& a, const CentredMap& b,
                 bool roundUp) {
    const int w = from.width();
    const int h = from.height();
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    const auto* base = reinterpret_cast<const Pixel*>(from.constBits());
    const qsizetype stride = from.bytesPerLine() / qsizetype(sizeof(Pixel));
    auto at = [&](double sx, double sy) {
        // The border checks come first, so int() sees only positions inside the picture, where
        // adding 0.5 and truncating rounds to the nearest pixel. With w = 10, 8.6 becomes 9, and
        // everything from 9 upwards stays at 9.
        const int ix = sx <= 0.0 ? 0 : (sx >= w - 1 ? w - 1 : int(sx + 0.5));
        const int iy = sy <= 0.0 ? 0 : (sy >= h - 1 ? h - 1 : int(sy + 0.5));
        return base[qsizetype(iy) * stride + ix];
    };
    for (int y = 0; y < h; ++y) {
        const double dy = y - cy;
        // Source positions for x = 0, which lies -cx from the centre. Each step to the right then
        // only adds the first column of the matrix, so the inner loop needs no multiplication.
        double ax = cx - a.m00 * cx + a.m01 * dy;
        double ay = cy - a.m10 * cx + a.m11 * dy;
        double bx = cx - b.m00 * cx + b.m01 * dy;
        double by = cy - b.m10 * cx + b.m11 * dy;
        auto* out = reinterpret_cast<Pixel*>(to.scanLine(y));
        for (int x = 0; x < w; ++x) {
            out[x] = halfway(at(ax, ay), at(bx, by), roundUp);
            ax += a.m00;
            ay += a.m10;
            bx += b.m00;
            by += b.m10;
        }
    }
}

// Averages 2^passes copies of the picture: pass j pairs copies mapped by pair(j). The passes
// alternate between the destination and a scratch image and end in the destination.
template <class Pair>
void averageOfCopies(Pictures& p, int passes, Pair pair) {
    QImage scratch(p.width(), p.height(), QImage::Format_RGB32);
    if (scratch.isNull()) {
        p.copy();
        return;
    }
    const QImage* from = &p.source();
    for (int j = 0; j < passes; ++j) {
        // Counting back from the last pass makes that one land in the destination: three passes
        // write destination, scratch, destination. After the first, a pass reads what its
        // predecessor wrote, which is the other image and not its own target.
        QImage& to = (passes - 1 - j) % 2 == 0 ? p.destination() : scratch;
        const auto [a, b] = pair(j);
        // Odd passes round halves the other way from even ones, so the rounding errors do not all
        // push the brightness in one direction.
        averagePass(*from, to, a, b, j % 2 == 1);
        from = &to;
    }
}

// Halving passes needed so that neighbouring copies lie at most two pixels apart (the
// nearest-pixel reads of each pass smooth that much) when the farthest copies are `spread`
// pixels apart.
int passesFor(double spread) {
    int n = 1;
    // A spread of 100 gives 6 passes, since 100 / 32 is still above 2 and 100 / 64 is not. The cap
    // of 12 limits the cost; spreads beyond 8192 pixels then leave wider gaps between copies.
    while (n < 12 && spread / double(1 << n) > 2.0)
        ++n;
    return n;
}

}  // namespace

void KovexaLIB_Blur(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    // The margin of 1 matches the reach of the loop below, which reads x - 1 at the left border, x
    // + 1 at the right one, and the rows above and below.
    auto window = pixelWindow(p, 1);
    constexpr std::uint32_t ninth = reciprocalOf(9);
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* rows[3] = {window.row(y, -1), window.row(y, 0), window.row(y, 1)};
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            LaneSum s;
            for (const Pixel* r : rows) {
                s.add(r[x - 1]);
                s.add(r[x]);
                s.add(r[x + 1]);
            }
            out[x] = s.divided(ninth);
        }
    }
}

void KovexaLIB_SmartBlur(QImage& dst, const QImage& src, std::int32_t threshold) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int limit = bounded(threshold, 0, 255);
    // Width of the accepted luminance band, unsigned so that a single comparison can test both of
    // its ends.
    const auto span = std::uint32_t(2 * limit);
    auto pixels = pixelWindow(p, 2);
    auto luma = lumaWindow(p, 2);
    std::uint32_t reciprocal[26];
    // Entry 0 stays unset. It is not read, because the centre pixel is always among those counted.
    for (int n = 1; n <= 25; ++n)
        reciprocal[n] = reciprocalOf(n);
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* rows[5];
        const std::uint8_t* lumaRows[5];
        for (int d = -2; d <= 2; ++d) {
            rows[d + 2] = pixels.row(y, d);
            lumaRows[d + 2] = luma.row(y, d);
        }
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            // A neighbour counts when its luminance lies within centre +/- limit.
            const int low = lumaRows[2][x] - limit;
            LaneSum s;
            std::uint32_t count = 0;
            for (int r = 0; r < 5; ++r) {
                for (int dx = -2; dx <= 2; ++dx) {
                    // A luminance under `low` wraps to a huge unsigned number and fails the same
                    // test as one that is too bright. With centre 100 and limit 20, 75 gives -5
                    // and wraps, 120 gives 40 and passes, and 121 gives 41 and fails.
                    const auto offset = std::uint32_t(lumaRows[r][x + dx] - low);
                    // An all-ones or all-zeros mask: a rejected neighbour is added as zero,
                    // without a branch. Subtracting the all-ones value below wraps round to adding
                    // one.
                    const std::uint32_t take = offset <= span ? 0xffffffffu : 0u;
                    s.add(rows[r][x + dx] & take);
                    count -= take;  // adds one per taken neighbour
                }
            }
            out[x] = s.divided(reciprocal[count]);  // the centre always counts
        }
    }
}

void KovexaLIB_AdvancedBlur(QImage& dst, const QImage& src, std::int16_t radius,
                            std::int32_t passes, std::int32_t clampEdges) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // n box blurs of radius r add up to a variance of n * r * (r + 1) / 3.
    const double r = bounded<int>(radius, 0, 100);
    const double n = bounded(passes, 0, 100);
    // One Gaussian of equal variance stands in for the repeated passes, so the work does not grow
    // with their number. Radius 5 with 3 passes gives sqrt(3 * 30 / 3), about 5.5. If either value
    // is zero, sigma is zero and gaussianBlur copies the picture.
    gaussianBlur(p.source(), p.destination(), std::sqrt(n * r * (r + 1.0) / 3.0),
                 clampEdges != 0 ? Edge::Clamp : Edge::Wrap);
}

void KovexaLIB_SoftnerBlur(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    // Binomial 1 4 6 4 1 across the rows into a scratch picture, then down the columns.
    QImage across(w, p.height(), QImage::Format_RGB32);
    if (across.isNull()) {
        p.copy();
        return;
    }
    // Two extra pixels at each end hold repeats of the border pixel, so the five taps need no
    // bounds checks. Picture column x sits at index x + 2.
    std::vector<Pixel> padded(size_t(w) + 4);
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* in = p.in(y);
        padded[0] = padded[1] = in[0];
        std::copy(in, in + w, padded.begin() + 2);
        padded[size_t(w) + 2] = padded[size_t(w) + 3] = in[w - 1];
        auto* out = reinterpret_cast<Pixel*>(across.scanLine(y));
        for (int x = 0; x < w; ++x) {
            LaneSum s;
            s.add(padded[size_t(x)]);
            s.add(padded[size_t(x) + 1], 4);
            s.add(padded[size_t(x) + 2], 6);
            s.add(padded[size_t(x) + 3], 4);
            s.add(padded[size_t(x) + 4]);
            // The weights add up to 16, so a shift by 4 restores the brightness.
            out[x] = s.shifted(4);
        }
    }
    const int h = p.height();
    auto acrossRow = [&across, h](int y) {
        return reinterpret_cast<const Pixel*>(across.constScanLine(std::clamp(y, 0, h - 1)));
    };
    for (int y = 0; y < h; ++y) {
        // The row pass has to be complete by now, because each output row also reads the two rows
        // below it. Clamping repeats the border rows: y = 0 reads rows 0, 0, 0, 1 and 2.
        const Pixel* r[5] = {acrossRow(y - 2), acrossRow(y - 1), acrossRow(y), acrossRow(y + 1),
                             acrossRow(y + 2)};
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            LaneSum s;
            s.add(r[0][x]);
            s.add(r[1][x], 4);
            s.add(r[2][x], 6);
            s.add(r[3][x], 4);
            s.add(r[4][x]);
            out[x] = s.shifted(4);
        }
    }
}

void KovexaLIB_MotionBlur(QImage& dst, const QImage& src, double angle, std::int32_t distance) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int length = bounded(distance, 0, 200);
    if (length == 0) {
        p.copy();
        return;
    }
    const double theta = boundedReal(angle, -1e6, 1e6, 0.0) * kPi / 180.0;
    const double ux = std::cos(theta);
    const double uy = -std::sin(theta);  // counter-clockwise on a picture whose y runs down
    // One more tap than the distance, so the streak reaches length / 2 to both sides of the pixel.
    // Distance 10 at angle 0 reads columns x - 5 to x + 5. Being symmetric, angles 180 degrees
    // apart blur alike.
    const int taps = length + 1;
    std::vector<int> ox(static_cast<size_t>(taps));
    std::vector<int> oy(static_cast<size_t>(taps));
    std::vector<qsizetype> offset(static_cast<size_t>(taps));
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < taps; ++k) {
        const double t = k - length / 2.0;
        ox[size_t(k)] = int(std::lround(t * ux));
        oy[size_t(k)] = int(std::lround(t * uy));
        // The same tap as a single pointer step, counted in pixels. It is valid only where the
        // whole streak lies inside the picture.
        offset[size_t(k)] = qsizetype(oy[size_t(k)]) * p.inStride() + ox[size_t(k)];
        minX = std::min(minX, ox[size_t(k)]);
        maxX = std::max(maxX, ox[size_t(k)]);
        minY = std::min(minY, oy[size_t(k)]);
        maxY = std::max(maxY, oy[size_t(k)]);
    }
    const std::uint32_t reciprocal = reciprocalOf(taps);
    const int w = p.width();
    const int h = p.height();
    for (int y = 0; y < h; ++y) {
        Pixel* out = p.out(y);
        // The extremes of the tap offsets decide where the unchecked reads are allowed. If the
        // streak leaves the picture above or below, both bounds become w and the whole row takes
        // the clamped path.
        const bool rowInside = y + minY >= 0 && y + maxY < h;
        const int insideFrom = rowInside ? std::min(w, -minX) : w;
        // Taking the maximum with insideFrom keeps the three ranges in order on pictures narrower
        // than the streak. With w = 4 and offsets from -5 to 5, both bounds are 4 and the middle
        // loop is empty.
        const int insideTo = rowInside ? std::max(insideFrom, w - maxX) : w;
        auto clampedTaps = [&](int x) {
            LaneSum s;
            for (int k = 0; k < taps; ++k)
                s.add(p.at(x + ox[size_t(k)], y + oy[size_t(k)]));
            return s.divided(reciprocal);
        };
        for (int x = 0; x < insideFrom; ++x)
            out[x] = clampedTaps(x);
        const Pixel* in = p.in(y);
        for (int x = insideFrom; x < insideTo; ++x) {
            LaneSum s;
            const Pixel* centre = in + x;
            for (int k = 0; k < taps; ++k)
                s.add(centre[offset[size_t(k)]]);
            out[x] = s.divided(reciprocal);
        }
        for (int x = insideTo; x < w; ++x)
            out[x] = clampedTaps(x);
    }
}

void KovexaLIB_FarBlur(QImage& dst, const QImage& src, std::int32_t radius) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // The radius serves directly as the standard deviation, so the blur reaches visibly further
    // than that many pixels. Radius 0 copies the picture.
    gaussianBlur(p.source(), p.destination(), bounded(radius, 0, 500), Edge::Clamp);
}

void KovexaLIB_RadialBlur(QImage& dst, const QImage& src, std::int32_t degrees) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // The inner bound comes before std::abs because the most negative 32-bit value has no positive
    // counterpart. The sign drops out, as the arc lies evenly on both sides of the picture.
    const double arc = bounded(std::abs(bounded(degrees, -360, 360)), 0, 360) * kPi / 180.0;
    if (arc == 0.0) {
        p.copy();
        return;
    }
    // Copies turned by every sum of +/- arc/4, arc/8, ...: evenly spread over the arc.
    const int passes = passesFor(arc * halfDiagonal(p));
    // The spread is the arc length at the corners, where the copies lie farthest apart. Turns
    // about one centre add up, so two passes over 90 degrees give copies at -33.75, -11.25, 11.25
    // and 33.75 degrees.
    averageOfCopies(p, passes, [arc](int j) {
        const double delta = arc / double(4 << j);
        const double c = std::cos(delta);
        const double s = std::sin(delta);
        return std::pair{CentredMap{c, -s, s, c}, CentredMap{c, s, -s, c}};
    });
}

void KovexaLIB_ZoomBlur(QImage& dst, const QImage& src, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Thousandths, at most 0.9, which keeps 1 - strength at 0.1 or more and the logarithm below
    // finite.
    const double strength = bounded(amount, 0, 900) / 1000.0;
    if (strength == 0.0) {
        p.copy();
        return;
    }
    // Copies scaled towards the centre by factors spread evenly (in logarithm) over
    // [1 - strength, 1].
    const double span = -std::log(1.0 - strength);
    const int passes = passesFor(strength * halfDiagonal(p));
    averageOfCopies(p, passes, [span](int j) {
        // Only the first pass carries the shift to the middle of the range; the later ones spread
        // evenly round it. Amount 500 gives a span of 0.693 and first factors of about 0.841 and
        // 0.595, both inside 0.5 to 1.
        const double middle = j == 0 ? -span / 2.0 : 0.0;
        const double e = span / double(4 << j);
        const double up = std::exp(middle + e);
        const double down = std::exp(middle - e);
        return std::pair{CentredMap{up, 0, 0, up}, CentredMap{down, 0, 0, down}};
    });
}

}  // namespace pixmoor::effects
