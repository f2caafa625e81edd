// Edges and relief: 3 x 3 (or wider) neighbourhoods read through a padded row window.

#include "platform/effects/BoxBlur.h"
#include "platform/effects/KovexaLIB.h"
#include "platform/effects/Pictures.h"
#include "platform/effects/RowWindow.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace pixmoor::effects {
namespace {

// Light from the top left: the bottom-right neighbours minus the top-left ones (-765..765).
// Positive where the surface faces the light.
template <class Rows>
int facingLight(const Rows& up, const Rows& mid, const Rows& down, int x) {
    // The top-right and bottom-left neighbours lie across the light and are left out. Weights
    // cancel, so flat areas give 0. Reading x - 1 and x + 1 needs rows padded by a pixel on each
    // side.
    return int(down[x + 1]) + int(mid[x + 1]) + int(down[x]) - int(up[x - 1]) - int(mid[x - 1]) -
           int(up[x]);
}

// For every pixel, the per-channel gradient magnitude |gx| + |gy| over differences `step` px
// apart, less `floor`, times gain / 2, passed to sink(x, y, r, g, b).
template <class Sink>
void gradients(const Pictures& p, int step, int floor, int gain, Sink sink) {
    // The window needs `step` pixels of padding, since the first and last columns read that far to
    // the left and right.
    auto rows = pixelWindow(p, step);
    for (int y = 0; y < p.height(); ++y) {
        const Pixel* up = rows.row(y, -step);
        const Pixel* mid = rows.row(y, 0);
        const Pixel* down = rows.row(y, step);
        for (int x = 0; x < p.width(); ++x) {
            const Pixel l = mid[x - step];
            const Pixel r = mid[x + step];
            const Pixel u = up[x];
            const Pixel d = down[x];
            auto magnitude = [floor, gain](int a, int b, int c, int e) {
                // The floor comes off before the gain, so faint differences vanish instead of
                // being amplified. Differences of 40 and 10 with floor 8 and gain 4 give 42 * 4 /
                // 2 = 84. Results can go far above 255, so the sinks cap them.
                return std::max(0, std::abs(a - b) + std::abs(c - e) - floor) * gain / 2;
            };
            sink(x, y, magnitude(redOf(r), redOf(l), redOf(d), redOf(u)),
                 magnitude(greenOf(r), greenOf(l), greenOf(d), greenOf(u)),
                 magnitude(blueOf(r), blueOf(l), blueOf(d), blueOf(u)));
        }
    }
}

// v / 256 rounded half away from zero, so that engraving mirrors embossing exactly.
int roundedShift8(int v) { return v >= 0 ? (v + 128) >> 8 : -((-v + 128) >> 8); }

// A ramp through three colours, each listed as red, green, blue: at(0) is dark, at(0.5) middle and
// at(1) light.
struct Palette {
    std::array<int, 3> dark;
    std::array<int, 3> middle;
    std::array<int, 3> light;

    Pixel at(double v) const {
        const auto& a = v < 0.5 ? dark : middle;
        const auto& b = v < 0.5 ? middle : light;
        // Stretches each half of the range to 0..1, so v = 0.25 lies midway between dark and
        // middle. At 0.5 both halves give the middle colour, which keeps the ramp continuous.
        const double t = v < 0.5 ? 2.0 * v : 2.0 * v - 1.0;
        auto channel = [&](int i) {
            return int(std::lround(a[size_t(i)] + (b[size_t(i)] - a[size_t(i)]) * t));
        };
        return clampedPixel(channel(0), channel(1), channel(2));
    }
};

constexpr Palette kSilver{{30, 30, 34}, {150, 152, 158}, {250, 250, 252}};
constexpr Palette kGold{{60, 35, 5}, {205, 155, 45}, {255, 240, 170}};
constexpr Palette kIce{{10, 30, 60}, {95, 170, 225}, {235, 248, 255}};

}  // namespace

void KovexaLIB_Emboss(QImage& dst, const QImage& src, float depth) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Grey 128 plus depth / 2 times the light facing; negative depths engrave.
    const int k = int(std::lround(boundedReal(depth, -10.0, 10.0, 0.0) * 128.0));
    mapLumaNeighbourhoods(p, [k](int x, const std::uint8_t* up, const std::uint8_t* mid,
                                 const std::uint8_t* down, Pixel) {
        // k holds the depth times 128, so the shift by 8 leaves depth / 2: depth 2 and a facing of
        // 40 give 256 * 40 / 256 = 40, hence grey 168. Flat areas stay at 128.
        return greyPixel(clampByte(128 + roundedShift8(k * facingLight(up, mid, down, x))));
    });
}

void KovexaLIB_Relief(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    mapLumaNeighbourhoods(p, [](int x, const std::uint8_t* up, const std::uint8_t* mid,
                                const std::uint8_t* down, Pixel c) {
        const int light = facingLight(up, mid, down, x);
        // Adding the same amount to each channel brightens or darkens without changing their
        // differences, until one hits its limit. Flat areas keep their colour.
        return clampedPixel(redOf(c) + light, greenOf(c) + light, blueOf(c) + light);
    });
}

void KovexaLIB_FindEdges(QImage& dst, const QImage& src, std::int16_t intensity,
                         std::int32_t step) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // The added 1 keeps edges visible at intensity 0.
    const int gain = bounded<int>(intensity, 0, 10) + 1;
    gradients(p, bounded(step, 1, 16), 0, gain, [&p](int x, int y, int r, int g, int b) {
        // Capping before the subtraction keeps each channel within 0..255; areas without
        // differences come out white.
        p.out(y)[x] = rgbPixel(255 - std::min(r, 255), 255 - std::min(g, 255), 255 - std::min(b, 255));
    });
}

void KovexaLIB_Neon(QImage& dst, const QImage& src, std::int16_t intensity, std::int32_t glow) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // The factor 2 cancels the halving in gradients, so intensity 0 passes on the full difference
    // above the floor.
    const int gain = 2 * (bounded<int>(intensity, 0, 10) + 1);
    // The sharp edges need an image of their own because the destination receives the blurred
    // ones, and the final sum uses both. If it cannot be allocated, the picture is passed through
    // unchanged.
    QImage edges(p.width(), p.height(), QImage::Format_RGB32);
    if (edges.isNull()) {
        p.copy();
        return;
    }
    // Faint differences (grain) stay black, so that only edges glow.
    uchar* bits = edges.bits();
    const qsizetype stride = edges.bytesPerLine();
    gradients(p, 1, 8, gain, [bits, stride](int x, int y, int r, int g, int b) {
        reinterpret_cast<Pixel*>(bits + y * stride)[x] =
            rgbPixel(std::min(r, 255), std::min(g, 255), std::min(b, 255));
    });
    // The edges, plus twice their blurred glow.
    gaussianBlur(edges, p.destination(), bounded(glow, 0, 50), Edge::Clamp);
    for (int y = 0; y < p.height(); ++y) {
        const auto* e = reinterpret_cast<const Pixel*>(edges.constScanLine(y));
        Pixel* out = p.out(y);
        for (int x = 0; x < p.width(); ++x) {
            // The destination holds the glow at this point, so it is read before the sum replaces
            // it. An edge of 200 with a glow of 60 adds up to 320 and saturates at 255.
            const Pixel g = out[x];
            out[x] = clampedPixel(redOf(e[x]) + 2 * redOf(g), greenOf(e[x]) + 2 * greenOf(g),
                                  blueOf(e[x]) + 2 * blueOf(g));
        }
    }
}

void KovexaLIB_Metallic(QImage& dst, const QImage& src, std::int32_t bands, std::int32_t shift,
                        std::int32_t tint) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Tint 1 and any value other than 2 or 3 give silver.
    const Palette& palette = tint == 2 ? kGold : (tint == 3 ? kIce : kSilver);
    const int n = bounded(bands, 1, 16);
    const int offset = bounded(shift, -500, 500);
    // The colour of every embossed luminance plus shift, -1024 .. 1023: `n` bright reflections
    // over the 0..510 span.
    constexpr int kReach = 1024;
    std::array<Pixel, 2 * kReach> colours;
    for (int i = 0; i < 2 * kReach; ++i) {
        const double t = i - kReach;
        // Each band runs from dark to light and back: with one band, t = 0 is dark, 255 light and
        // 510 dark again. Tabulating this saves a cosine and a palette blend per pixel.
        colours[size_t(i)] = palette.at(0.5 - 0.5 * std::cos(2.0 * kPi * n * t / 510.0));
    }
    mapLumaNeighbourhoods(p, [&colours, offset](int x, const std::uint8_t* up,
                                                const std::uint8_t* mid, const std::uint8_t* down,
                                                Pixel) {
        // Luminance, half the relief and the shift can add up to 1137, past the table's end, so
        // the sum is clamped before kReach turns it into an index from 0.
        const int t = mid[x] + facingLight(up, mid, down, x) / 2 + offset;
        return colours[size_t(std::clamp(t, -kReach, kReach - 1) + kReach)];
    });
}

}  // namespace pixmoor::effects
