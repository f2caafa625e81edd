// Colour and tone effects: each one a table per channel or a few operations per pixel.

#include "platform/effects/KovexaLIB.h"
#include "platform/effects/OleColor.h"
#include "platform/effects/Pictures.h"
#include "platform/effects/RowWindow.h"

#include <cmath>

namespace pixmoor::effects {
namespace {

// Weight of the mid-tones: 1 at 127.5, 0 at black and white.
double midtoneWeight(int i) { return 4.0 * i * (255 - i) / (255.0 * 255.0); }

}  // namespace

void KovexaLIB_Saturation(QImage& dst, const QImage& src, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Distance from grey is scaled by (255 + amount) / 255, in 1/256 steps.
    const int k = (bounded(amount, -255, 1020) + 255) * 256 / 255;
    // Amount 0 makes k 256 and leaves colours as they are, and -255 makes it 0 and gives grey.
    // Amount 255 doubles the distance: luminance 100 with red 150 becomes 200, while red 40 comes
    // to -20, so the results need clamping.
    mapPixels(p, [k](Pixel c) {
        const int l = lumaOf(c);
        return clampedPixel(l + (((redOf(c) - l) * k + 128) >> 8),
                            l + (((greenOf(c) - l) * k + 128) >> 8),
                            l + (((blueOf(c) - l) * k + 128) >> 8));
    });
}

void KovexaLIB_Gamma(QImage& dst, const QImage& src, float gamma) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // The lower bound keeps 1 / g finite. Values above 1 brighten: with g = 2, level 64 becomes
    // 128, while 0 and 255 stay put.
    const double g = boundedReal(gamma, 0.1, 10.0, 1.0);
    ChannelTables t;
    t.fillAll([g](int i) { return int(std::lround(255.0 * std::pow(i / 255.0, 1.0 / g))); });
    applyTables(p, t);
}

void KovexaLIB_ColorBalance(QImage& dst, const QImage& src, std::int32_t red, std::int32_t green,
                            std::int16_t blue) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int shifts[3] = {bounded(red, -255, 255), bounded(green, -255, 255),
                           bounded<int>(blue, -255, 255)};
    ChannelTables t;
    std::uint8_t* tables[3] = {t.red, t.green, t.blue};
    // Black and white keep their values because their weight is 0. A shift of 100 lifts level 64,
    // whose weight is about 0.75, to 139. Large shifts can leave the byte range, hence the clamp
    // before narrowing.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            tables[c][i] =
                std::uint8_t(clampByte(int(std::lround(i + shifts[c] * midtoneWeight(i)))));
    applyTables(p, t);
}

void KovexaLIB_Hue(QImage& dst, const QImage& src, std::int32_t degrees) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Rotation round the grey axis (1, 1, 1) in RGB space, in 1/1024 steps.
    const double theta = (degrees % 360) * kPi / 180.0;
    const double c = std::cos(theta);
    const double a = (1.0 - c) / 3.0;
    const double b = std::sqrt(1.0 / 3.0) * std::sin(theta);
    // The three factors add up to c + 3a = 1, so greys keep their value but for rounding. At 120
    // degrees d and m are 0 and n is 1024, which moves red to green, green to blue and blue to
    // red.
    const int d = int(std::lround((c + a) * 1024));
    const int m = int(std::lround((a - b) * 1024));
    const int n = int(std::lround((a + b) * 1024));
    mapPixels(p, [d, m, n](Pixel px) {
        const int r = redOf(px);
        const int g = greenOf(px);
        const int bl = blueOf(px);
        // Adding 512 rounds the shift by 10 to nearest. Strong colours can turn out of the RGB
        // cube, so the channels are clamped.
        return clampedPixel((d * r + m * g + n * bl + 512) >> 10, (n * r + d * g + m * bl + 512) >> 10,
                            (m * r + n * g + d * bl + 512) >> 10);
    });
}

void KovexaLIB_ReduceColors(QImage& dst, const QImage& src, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Levels per channel fall geometrically from 256 (amount 0) to 2 (amount 255).
    const int a = bounded(amount, 0, 255);
    const int levels = int(std::lround(std::pow(2.0, 8.0 - 7.0 * a / 255.0)));
    // At least 1, since there are never fewer than two levels, so the division below is defined.
    const int steps = levels - 1;
    ChannelTables t;
    t.fillAll([steps](int i) {
        // Rounds to the nearest level and then stretches the levels back over 0 to 255. With 255
        // steps each value returns unchanged; with 1 step, 127 becomes 0 and 128 becomes 255.
        const int q = (i * steps + 127) / 255;
        return (q * 255 + steps / 2) / steps;
    });
    applyTables(p, t);
}

void KovexaLIB_MediumTones(QImage& dst, const QImage& src, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int a = bounded(amount, 0, 255);
    ChannelTables t;
    // The amount is not negative, so this only brightens, most in the middle and not at all at the
    // ends. Amount 60 takes 128 to 188.
    t.fillAll([a](int i) { return int(std::lround(i + a * midtoneWeight(i))); });
    applyTables(p, t);
}

void KovexaLIB_GrayScale(QImage& dst, const QImage& src, std::int32_t brightness) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const int shift = bounded(brightness, -255, 255);
    mapPixels(p, [shift](Pixel c) { return greyPixel(clampByte(lumaOf(c) + shift)); });
}

void KovexaLIB_Sepia(QImage& dst, const QImage& src) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    mapPixels(p, [](Pixel c) {
        const int r = redOf(c);
        const int g = greenOf(c);
        const int b = blueOf(c);
        // The red and green weights add up to more than 1000, so bright pixels overflow and rely
        // on the clamp: white comes to 345, 307 and 239 and ends as 255, 255, 239.
        return clampedPixel((393 * r + 769 * g + 189 * b + 500) / 1000,
                            (349 * r + 686 * g + 168 * b + 500) / 1000,
                            (272 * r + 534 * g + 131 * b + 500) / 1000);
    });
}

void KovexaLIB_AmbientLight(QImage& dst, const QImage& src, std::int32_t colour,
                            std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const Pixel light = pixelOfOleColor(colour);
    const int a = bounded(amount, 0, 255);
    const int strengths[3] = {redOf(light) * a, greenOf(light) * a, blueOf(light) * a};
    ChannelTables t;
    std::uint8_t* tables[3] = {t.red, t.green, t.blue};
    // Each level moves towards 255 by strength / 65025, where 65025 is 255 * 255, so the result
    // cannot pass 255 and needs no clamp. A light channel of 255 at amount 128 takes level 100 to
    // 178.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)  // screen blend with the light scaled by amount
            tables[c][i] = std::uint8_t(i + ((255 - i) * strengths[c] + 32512) / 65025);
    applyTables(p, t);
}

void KovexaLIB_Tone(QImage& dst, const QImage& src, std::int32_t colour, std::int32_t amount) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    const Pixel tint = pixelOfOleColor(colour);
    // Rescaled so that amount 255 becomes the full mixing weight of 256.
    const int a = bounded(amount, 0, 255) * 256 / 255;
    // The toned pixel of each luminance: black to the colour to white.
    Pixel toned[256];
    for (int l = 0; l < 256; ++l) {
        auto channel = [l](int c) {
            // The two ramps meet at the colour itself at l = 128, and the divisor 127 makes l =
            // 255 reach exactly 255. For a channel of 200, l = 64 gives 100 and l = 192 gives 227.
            return l < 128 ? c * l / 128 : c + (255 - c) * (l - 128) / 127;
        };
        toned[l] = rgbPixel(channel(redOf(tint)), channel(greenOf(tint)), channel(blueOf(tint)));
    }
    mapPixels(p, [&toned, a](Pixel c) { return mixPixels(c, toned[lumaOf(c)], std::uint32_t(a)); });
}

void KovexaLIB_Invert(QImage& dst, const QImage& src, std::int32_t threshold) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Fully inverted from the threshold up, fading to the original over the 32 levels below it
    // so that the border between the two does not band.
    const int t = bounded(threshold, 0, 288);
    mapPixels(p, [t](Pixel c) {
        // With threshold 128, luminance 96 gives weight 0, 112 gives 128 and 128 gives 256. The
        // upper bound of 288 lets a caller leave even white untouched, as 255 - 288 + 32 is
        // negative.
        const int weight = std::clamp((lumaOf(c) - t + 32) * 8, 0, 256);
        // Inverting the whole word flips the alpha byte too, so both sides are made opaque before
        // mixing.
        return mixPixels(c | 0xff000000u, ~c | 0xff000000u, std::uint32_t(weight));
    });
}

void KovexaLIB_Solarize(QImage& dst, const QImage& src, std::int32_t mode) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    ChannelTables t;
    // Mode 0 folds the bright half down, so 200 becomes 55 and nothing ends above 127. Any other
    // mode folds the dark half up, so 50 becomes 205 and nothing ends below 128.
    if (mode == 0)
        t.fillAll([](int i) { return i >= 128 ? 255 - i : i; });
    else
        t.fillAll([](int i) { return i < 128 ? 255 - i : i; });
    applyTables(p, t);
}

void KovexaLIB_Stamp(QImage& dst, const QImage& src, std::int32_t threshold) {
    Pictures p(dst, src);
    if (p.isEmpty())
        return;
    // Scaling the threshold by 9 lets the sum of the 3 by 3 neighbourhood be compared without a
    // division. The comparison is strict, so threshold 255 turns everything black.
    const int limit = 9 * bounded(threshold, 0, 255);
    mapLumaNeighbourhoods(p, [limit](int x, const std::uint8_t* up, const std::uint8_t* mid,
                                     const std::uint8_t* down, Pixel) {
        const int sum = up[x - 1] + up[x] + up[x + 1] + mid[x - 1] + mid[x] + mid[x + 1] +
                        down[x - 1] + down[x] + down[x + 1];
        return sum > limit ? 0xffffffffu : 0xff000000u;
    });
}

}  // namespace pixmoor::effects
