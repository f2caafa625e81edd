// Textures and noise laid over the picture. Per-pixel chance comes from hashing the position
// with the seed, so a seed always gives the same picture.

#include "platform/effects/KovexaLIB.h"
#include "platform/effects/Noise.h"
#include "platform/effects/OleColor.h"
#include "platform/effects/Pictures.h"
#include "platform/effects/Sampling.h"

#include <cmath>
#include <vector>

namespace pixmoor::effects {
namespace {

// A random offset in [-reach, reach] from 8 random bits.
int offsetFrom(std::uint32_t bits8, int span, int reach) {
    // With reach 2 and span 5, bits 0 give -2 and bits 255 give (1275 >> 8) - 2 = 2. The span must
    // be 2 * reach + 1 for the range to be symmetric.
    return int(((bits8 & 0xffu) * std::uint32_t(span)) >> 8) - reach;
}

}  // namespace

// Stamps dots of one ink onto a copy of the source. Dots may overlap, so at high densities the
// area really covered falls short of the requested share.
void KovexaLIB_RandomicalPoints(QImage& dst, const QImage& src, std::int32_t density,
                                std::int32_t colour, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    p.copy();
    const int w = p.width();
    const int h = p.height();
    const Pixel ink = pixelOfOleColor(colour);
    // Round dots about 1/600 of the shorter side across, covering density / 1000 of the area.
    const int size = std::max(1, int(std::lround(std::min(w, h) / 600.0)));
    const double share = bounded(density, 0, 1000) / 1000.0;
    // A 1200 by 1200 picture has dots 2 pixels wide, so density 10 gives 1440000 * 0.01 / 4 = 3600
    // dots.
    const auto dots = std::int64_t(std::llround(double(w) * h * share / (double(size) * size)));
    // The extra quarter keeps small dots whole: at size 3 the corners lie at squared distance 2,
    // within the limit of 2.5. At size 4 they lie at 4.5 against 4.25 and are cut off.
    const double r2 = size * size / 4.0 + 0.25;
    Random random(seed);
    for (std::int64_t i = 0; i < dots; ++i) {
        // The dot may hang over an edge, hence the bounds tests below. Drawing y before x would
        // change the picture a seed gives.
        const int x0 = random.below(w) - size / 2;
        const int y0 = random.below(h) - size / 2;
        for (int dy = 0; dy < size; ++dy) {
            const int y = y0 + dy;
            if (y < 0 || y >= h)
                continue;
            Pixel* out = p.out(y);
            for (int dx = 0; dx < size; ++dx) {
                const int x = x0 + dx;
                const double ex = dx - (size - 1) / 2.0;
                const double ey = dy - (size - 1) / 2.0;
                if (x >= 0 && x < w && ex * ex + ey * ey <= r2)
                    out[x] = ink;
            }
        }
    }
}

// Shades the picture as a weave of threads. There is no seed: the pattern depends only on the
// position and the thread width, so repeated calls agree.
void KovexaLIB_Canvas(QImage& dst, const QImage& src, std::int32_t threadWidth) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    // The 2 inside the maximum keeps the upper limit from falling below the lower one in a picture
    // one pixel in size.
    const int t = bounded(threadWidth, 2, std::max({2, w, h}));
    // Across a thread it is round (lit in the middle, dark in the gaps); along it, it dips where
    // it passes under the crossing thread. The threads go over and under in a chequer.
    std::vector<float> across(static_cast<size_t>(t));
    std::vector<float> along(static_cast<size_t>(t));
    for (int i = 0; i < t; ++i) {
        // Sampling at the middle of each step keeps both sides of the thread equal: for t = 2 both
        // values are 0.707.
        const double s = std::sin(kPi * (i + 0.5) / t);
        across[size_t(i)] = float(s);
        along[size_t(i)] = float(0.55 + 0.45 * std::sqrt(s));
    }
    std::vector<int> columnPhase(static_cast<size_t>(w));
    std::vector<bool> columnOdd(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        columnPhase[size_t(x)] = x % t;
        columnOdd[size_t(x)] = (x / t) % 2 == 1;
    }
    constexpr float kDepth = 70.f;  // shading range, in 1/256
    constexpr Seed kFibres = 0xc0ffee11u;
    for (int y = 0; y < h; ++y) {
        const int rowPhase = y % t;
        const bool rowOdd = (y / t) % 2 == 1;
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            const int cp = columnPhase[size_t(x)];
            // Equal parities put the horizontal thread on top, so its round profile runs down the
            // rows and its dip along the columns. Otherwise the two roles swap.
            const bool weftOnTop = columnOdd[size_t(x)] == rowOdd;
            const float relief = weftOnTop ? across[size_t(rowPhase)] * along[size_t(cp)]
                                           : across[size_t(cp)] * along[size_t(rowPhase)];
            const int fibre = int(hashAt(x, y, kFibres) & 15u) - 8;
            // Relief 0.6 is neutral. A gap with relief near 0 darkens by about 42 and a crest near
            // 1 lightens by about 28, before the fibre adds -8 to 7.
            out[x] = shaded(in[x], int(kDepth * (relief - 0.6f)) + fibre);
        }
    }
}

// Blends each pixel towards a pale fog colour by an amount taken from noise, height in the picture
// and density. Density 0 leaves the colours unchanged.
void KovexaLIB_Fog(QImage& dst, const QImage& src, std::int32_t density, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const double thickness = bounded(density, 0, 127) / 127.0;
    constexpr Pixel kFogColour = 0xffe4e6eau;
    FractalNoise noise(w, std::max(w, h) / 3.0, 6, seed);
    std::vector<float> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        noise.row(y, row.data());
        // Banks of fog, a little thicker towards the ground.
        const double ground = 0.75 + 0.25 * y / std::max(1, h - 1);
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            // Stretches the contrast around the middle: noise up to 0.3 becomes clear air and
            // noise from 0.7 a full bank.
            const double bank = std::clamp((row[size_t(x)] - 0.5) * 2.5 + 0.5, 0.0, 1.0);
            const double amount = thickness * ground * (0.1 + 1.1 * bank);
            // At density 127, a full bank on the bottom row asks for 1.2 and is held at 0.95, or
            // 243 of 256, so some of the picture still shows through.
            out[x] = mixPixels(in[x], kFogColour, std::uint32_t(std::clamp(amount, 0.0, 0.95) * 256));
        }
    }
}

// Keeps three height rows, above, at and below the current one, so each noise row is computed
// once. Depth 0 still gives a relief, since strength starts at 900.
void KovexaLIB_Rock(QImage& dst, const QImage& src, std::int32_t depth, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int w = p.width();
    const int h = p.height();
    const double strength = (bounded(depth, 0, 20) + 1) * 900.0;
    // A rough height field, lit from the top left, shades the picture; its height mottles it.
    FractalNoise noise(w, std::max(8.0, std::min(w, h) / 5.0), 8, seed);
    std::vector<float> rows[3] = {std::vector<float>(size_t(w)), std::vector<float>(size_t(w)),
                                  std::vector<float>(size_t(w))};
    noise.row(0, rows[0].data());
    // Row 0 stands in for the missing row above it, just as the last row is repeated below the
    // picture.
    rows[1] = rows[0];
    if (h > 1)
        noise.row(1, rows[2].data());
    else
        rows[2] = rows[1];
    for (int y = 0; y < h; ++y) {
        const float* up = rows[0].data();
        const float* mid = rows[1].data();
        const float* down = rows[2].data();
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < w; ++x) {
            const int l = std::max(x - 1, 0);
            const int r = std::min(x + 1, w - 1);
            // Positive where the surface rises towards the bottom right and so faces the light. At
            // depth 4, a difference of 0.02 gives 90, and a height of 0.75 adds 40 of mottle, for
            // a shade of 130.
            const double facing = (down[r] + mid[r] + down[x]) - (up[l] + mid[l] + up[x]);
            const double mottle = (mid[x] - 0.5) * 160.0;
            out[x] = shaded(in[x], int(std::clamp(facing * strength + mottle, -200.0, 200.0)));
        }
        // The two swaps move every row up one place and leave the old upper row last, where its
        // buffer is refilled. The new centre is y + 1, so the row to load is y + 2.
        std::swap(rows[0], rows[1]);
        std::swap(rows[1], rows[2]);
        if (y + 2 < h)
            noise.row(y + 2, rows[2].data());
        else
            rows[2] = rows[1];
    }
}

// The sign picks the kind of noise: a positive amount shifts the channels independently, a
// negative one shifts all three equally and changes mainly brightness. Zero gives a span of 1 and
// no shift.
void KovexaLIB_ColorRandomize(QImage& dst, const QImage& src, std::int32_t amount, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int a = bounded(amount, -255, 255);
    const int reach = std::abs(a);
    const auto span = std::uint32_t(2 * reach + 1);
    auto noiseOf = [span, reach](std::uint32_t bits10) {
        // For amount 10 the span is 21, so bits 0 give -10, 512 gives 0 and 1023 gives 10. Three
        // such fields use 30 of the hash's 32 bits.
        return int(((bits10 & 0x3ffu) * span) >> 10) - reach;
    };
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* in = p.in(y);
        Pixel* out = p.out(y);
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t bits = hashAt(x, y, seed);
            const Pixel c = in[x];
            const int nr = noiseOf(bits);
            const int ng = a > 0 ? noiseOf(bits >> 10) : nr;
            const int nb = a > 0 ? noiseOf(bits >> 20) : nr;
            out[x] = clampedPixel(redOf(c) + nr, greenOf(c) + ng, blueOf(c) + nb);
        }
    }
}

// Samples come from the source, not from the output, so pixels already written don't affect later
// ones. Radius 0 reads the same pixel four times and returns it unchanged.
void KovexaLIB_FrostGlass(QImage& dst, const QImage& src, std::int32_t radius, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int reach = bounded(radius, 0, 64);
    const int span = 2 * reach + 1;
    // The mean of four pixels at random displacements: frosted, not grainy.
    for (int y = 0; y < p.height(); ++y) {
        Pixel* out = p.out(y);
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t a = hashAt(x, y, seed);
            // One hash holds four bytes, enough for two displacements, so scrambling it again
            // supplies the other two.
            const std::uint32_t b = mixBits(a ^ 0x68e31da4u);
            LaneSum s;
            s.add(p.at(x + offsetFrom(a, span, reach), y + offsetFrom(a >> 8, span, reach)));
            s.add(p.at(x + offsetFrom(a >> 16, span, reach), y + offsetFrom(a >> 24, span, reach)));
            s.add(p.at(x + offsetFrom(b, span, reach), y + offsetFrom(b >> 8, span, reach)));
            s.add(p.at(x + offsetFrom(b >> 16, span, reach), y + offsetFrom(b >> 24, span, reach)));
            out[x] = s.shifted(2);
        }
    }
}

// Replaces each pixel with one picked from the 5 by 5 block around it. Nothing is averaged, so no
// new colours appear, and positions past the edge use the border pixel.
void KovexaLIB_Diffuse(QImage& dst, const QImage& src, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    constexpr int kReach = 2;
    constexpr int kSpan = 2 * kReach + 1;
    for (int y = 0; y < p.height(); ++y) {
        Pixel* out = p.out(y);
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t bits = hashAt(x, y, seed);
            out[x] = p.at(x + offsetFrom(bits, kSpan, kReach), y + offsetFrom(bits >> 8, kSpan, kReach));
        }
    }
}

// Draws drops one after another over a copy of the source. Each drop samples the source, so where
// two overlap the later one covers the earlier instead of magnifying it.
void KovexaLIB_RainDrops(QImage& dst, const QImage& src, std::int32_t count, std::int32_t size,
                         std::int32_t strength, Seed seed) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    p.copy();
    const int w = p.width();
    const int h = p.height();
    const int drops = bounded(count, 0, 2000);
    // Size is in thousandths of the shorter side, as a diameter: size 100 on a side of 1000 gives
    // a largest radius of 50.
    const double largest = std::max(2.0, bounded(size, 1, 500) / 1000.0 * std::min(w, h) / 2.0);
    const double lens = bounded(strength, 0, 100) / 100.0;
    Random random(seed);
    for (int i = 0; i < drops; ++i) {
        // Radii run from 0.35 to 1 times the largest. Radius, x and y must be drawn in this order
        // to keep a seed's picture.
        const double radius = largest * (0.35 + 0.65 * random.unit());
        const double cx = random.unit() * w;
        const double cy = random.unit() * h;
        const int top = std::max(0, int(std::floor(cy - radius)));
        const int bottom = std::min(h - 1, int(std::ceil(cy + radius)));
        const int left = std::max(0, int(std::floor(cx - radius)));
        const int right = std::min(w - 1, int(std::ceil(cx + radius)));
        for (int y = top; y <= bottom; ++y) {
            Pixel* out = p.out(y);
            for (int x = left; x <= right; ++x) {
                const double nx = (x - cx) / radius;
                const double ny = (y - cy) / radius;
                const double d2 = nx * nx + ny * ny;
                if (d2 >= 1.0)
                    continue;
                // A water cap: the picture magnified under it, lit from the top left, with a
                // darker rim and a small highlight.
                const double z = std::sqrt(1.0 - d2);
                // At strength 50 the pull is 0.5 in the middle, which doubles the size there. It
                // reaches 1 at the rim, where the drop meets the picture without a jump.
                const double pull = 1.0 - lens * z;
                Pixel c = sampleClamped(p, float(cx + (x - cx) * pull), float(cy + (y - cy) * pull));
                const double light = (-0.5 * nx - 0.5 * ny + 0.707 * z) - 0.4;
                const double rim = (1.0 - z) * (1.0 - z) * (1.0 - z) * 0.8;
                // The middle gets (0.307 * 0.3) * 256, a shade of 23. At the bottom right rim the
                // sum passes -256, which shaded() limits to black.
                c = shaded(c, int((light * 0.3 - rim) * 256));
                const double hx = nx + 0.35;
                const double hy = ny + 0.35;
                // The highlight sits up and left of the middle and fades to nothing at 0.22 radii.
                // Halfway out, spot is 0.5 and the shade 57 instead of 230.
                const double spot = std::max(0.0, 1.0 - std::sqrt(hx * hx + hy * hy) / 0.22);
                out[x] = shaded(c, int(spot * spot * 230));
            }
        }
    }
}

}  // namespace pixmoor::effects
