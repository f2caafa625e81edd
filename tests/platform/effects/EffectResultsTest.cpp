// Effects whose result is defined exactly, and measurable properties of the others.

#include "platform/effects/KovexaLIB.h"
#include "platform/effects/OleColor.h"
#include "tests/platform/effects/EffectFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace pixmoor::effects;
using pixmoor::effects::test::flatPicture;
using pixmoor::effects::test::photoLike;

namespace {

using Effect = std::function<void(QImage&, const QImage&)>;

// The effect gets a null image as its destination and has to give it size and format itself.
// Effects take the destination first and the source second.
QImage applied(const Effect& effect, const QImage& source) {
    QImage out;
    effect(out, source);
    return out;
}

// Suits only effects whose result depends on the pixel's own colour, as a single pixel has no
// neighbours.
QRgb onePixel(const Effect& effect, QRgb colour) {
    return applied(effect, flatPicture(1, 1, colour)).pixel(0, 0);
}

// Mean and variance of the brightness of a picture along one axis.
std::pair<double, double> spread(const QImage& image, bool alongX) {
    double total = 0, first = 0, second = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Red alone stands for the brightness, which holds for the grey pictures this is used
            // on.
            const double v = qRed(image.pixel(x, y));
            const double at = alongX ? x : y;
            total += v;
            first += v * at;
            second += v * at * at;
        }
    }
    // The positions are weighted by brightness: the mean is the sum of v * x over the sum of v,
    // and the variance is the mean square less the squared mean. An all-black picture has a total
    // of 0 and cannot be measured.
    const double mean = first / total;
    return {mean, second / total - mean * mean};
}

}  // namespace

TEST(EffectResults, PixelFormulas) {
    struct Case {
        const char* name;
        Effect effect;
        QRgb in;
        QRgb out;
    };
    // Some rows sit on a limit. Invert at threshold 100 does change 100, and Stamp at 100 turns
    // 100 black. Solarize splits between 127 and 128. Grey is 0.299 * 200 + 0.587 * 100 + 0.114 *
    // 50 = 124 after rounding, and the amounts 50 and -200 shift it to 174 and to a clipped 0.
    // Double saturation moves each channel twice as far from the grey 115: 150 becomes 115 + 2 *
    // 35 = 185, and 100 becomes 115 - 2 * 15 = 85.
    const Case cases[] = {
        {"negative", [](auto& d, auto& s) { KovexaLIB_Invert(d, s, 0); }, qRgb(10, 200, 255), qRgb(245, 55, 0)},
        {"dark below threshold", [](auto& d, auto& s) { KovexaLIB_Invert(d, s, 200); }, qRgb(10, 20, 30), qRgb(10, 20, 30)},
        {"at threshold", [](auto& d, auto& s) { KovexaLIB_Invert(d, s, 100); }, qRgb(100, 100, 100), qRgb(155, 155, 155)},
        {"grey", [](auto& d, auto& s) { KovexaLIB_GrayScale(d, s, 0); }, qRgb(200, 100, 50), qRgb(124, 124, 124)},
        {"grey lighter", [](auto& d, auto& s) { KovexaLIB_GrayScale(d, s, 50); }, qRgb(200, 100, 50), qRgb(174, 174, 174)},
        {"grey darker", [](auto& d, auto& s) { KovexaLIB_GrayScale(d, s, -200); }, qRgb(200, 100, 50), qRgb(0, 0, 0)},
        {"solarize highs", [](auto& d, auto& s) { KovexaLIB_Solarize(d, s, 0); }, qRgb(200, 100, 128), qRgb(55, 100, 127)},
        {"solarize lows", [](auto& d, auto& s) { KovexaLIB_Solarize(d, s, 1); }, qRgb(200, 100, 127), qRgb(200, 155, 128)},
        {"two levels", [](auto& d, auto& s) { KovexaLIB_ReduceColors(d, s, 255); }, qRgb(127, 128, 255), qRgb(0, 255, 255)},
        {"sepia", [](auto& d, auto& s) { KovexaLIB_Sepia(d, s); }, qRgb(100, 150, 200), qRgb(192, 171, 134)},
        {"sepia clips", [](auto& d, auto& s) { KovexaLIB_Sepia(d, s); }, qRgb(255, 255, 255), qRgb(255, 255, 239)},
        {"no saturation", [](auto& d, auto& s) { KovexaLIB_Saturation(d, s, -255); }, qRgb(200, 100, 50), qRgb(124, 124, 124)},
        {"double saturation", [](auto& d, auto& s) { KovexaLIB_Saturation(d, s, 255); }, qRgb(150, 100, 100), qRgb(185, 85, 85)},
        {"hue 120", [](auto& d, auto& s) { KovexaLIB_Hue(d, s, 120); }, qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {"hue -240", [](auto& d, auto& s) { KovexaLIB_Hue(d, s, -240); }, qRgb(0, 0, 255), qRgb(255, 0, 0)},
        {"gamma 2", [](auto& d, auto& s) { KovexaLIB_Gamma(d, s, 2.f); }, qRgb(64, 0, 255), qRgb(128, 0, 255)},
        {"gamma 0 is 0.1", [](auto& d, auto& s) { KovexaLIB_Gamma(d, s, 0.f); }, qRgb(230, 128, 255), qRgb(91, 0, 255)},
        {"balance mid-tones", [](auto& d, auto& s) { KovexaLIB_ColorBalance(d, s, 0, 0, 100); }, qRgb(128, 128, 128), qRgb(128, 128, 228)},
        {"balance keeps white", [](auto& d, auto& s) { KovexaLIB_ColorBalance(d, s, -90, 0, 100); }, qRgb(255, 255, 0), qRgb(255, 255, 0)},
        {"mid-tones lifted", [](auto& d, auto& s) { KovexaLIB_MediumTones(d, s, 100); }, qRgb(0, 128, 255), qRgb(0, 228, 255)},
        {"white light", [](auto& d, auto& s) { KovexaLIB_AmbientLight(d, s, -2147483634, 255); }, qRgb(10, 20, 30), qRgb(255, 255, 255)},
        {"red light", [](auto& d, auto& s) { KovexaLIB_AmbientLight(d, s, 0x0000ff, 255); }, qRgb(10, 20, 30), qRgb(255, 20, 30)},
        {"white tone", [](auto& d, auto& s) { KovexaLIB_Tone(d, s, 0xffffff, 255); }, qRgb(100, 100, 100), qRgb(199, 199, 199)},
        {"stamp white", [](auto& d, auto& s) { KovexaLIB_Stamp(d, s, 100); }, qRgb(150, 150, 150), qRgb(255, 255, 255)},
        {"stamp black", [](auto& d, auto& s) { KovexaLIB_Stamp(d, s, 100); }, qRgb(100, 100, 100), qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is built only when the comparison fails. Hexadecimal lets the channels be
        // read off one by one.
        EXPECT_EQ(onePixel(c.effect, c.in), c.out)
            << std::hex << onePixel(c.effect, c.in) << " instead of " << c.out;
    }
}

TEST(EffectResults, NeutralAmountsKeepThePicture) {
    // Zero is not the neutral amount everywhere: gamma needs 1, a mosaic needs blocks of one
    // pixel, and a hue turn of 360 degrees comes back to its start. Invert gets a threshold of
    // 1000, which no channel reaches. Several rows keep their other arguments non-zero, so the
    // zero amount alone must be enough to stop the effect.
    const Effect neutral[] = {
        [](auto& d, auto& s) { KovexaLIB_Saturation(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_Gamma(d, s, 1.f); },
        [](auto& d, auto& s) { KovexaLIB_ColorBalance(d, s, 0, 0, 0); },
        [](auto& d, auto& s) { KovexaLIB_Hue(d, s, 360); },
        [](auto& d, auto& s) { KovexaLIB_ReduceColors(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_Shift(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_MediumTones(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_AmbientLight(d, s, 0xffffff, 0); },
        [](auto& d, auto& s) { KovexaLIB_Tone(d, s, 0x0000ff, 0); },
        [](auto& d, auto& s) { KovexaLIB_Invert(d, s, 1000); },
        [](auto& d, auto& s) { KovexaLIB_AdvancedBlur(d, s, 0, 25, -1); },
        [](auto& d, auto& s) { KovexaLIB_MotionBlur(d, s, 45.0, 0); },
        [](auto& d, auto& s) { KovexaLIB_FarBlur(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_RadialBlur(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_ZoomBlur(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_Waves(d, s, 0, 0, 5, -1); },
        [](auto& d, auto& s) { KovexaLIB_BlockWaves(d, s, 5, 0, 1); },
        [](auto& d, auto& s) { KovexaLIB_CircularWaves(d, s, 5, 0); },
        [](auto& d, auto& s) { KovexaLIB_CircularWavesEx(d, s, 20, 0); },
        [](auto& d, auto& s) { KovexaLIB_FishEyeEx(d, s, 0.0); },
        [](auto& d, auto& s) { KovexaLIB_Twirl(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_Swirl(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_Cilindrical(d, s, 0.0); },
        [](auto& d, auto& s) { KovexaLIB_RandomicalPoints(d, s, 0, 0xff); },
        [](auto& d, auto& s) { KovexaLIB_Fog(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_ColorRandomize(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_FrostGlass(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_RainDrops(d, s, 0, 50, 40); },
        [](auto& d, auto& s) { KovexaLIB_Mosaic(d, s, 1); },
        [](auto& d, auto& s) { KovexaLIB_Tile(d, s, 8, 8, 0); },
        [](auto& d, auto& s) { KovexaLIB_Fragment(d, s, 0); },
        [](auto& d, auto& s) { KovexaLIB_Make3DEffect(d, s, 0); },
    };
    // Odd and unequal sides bring out mistakes in halving and mix-ups of width and height.
    const QImage source = photoLike(37, 23);
    for (size_t i = 0; i < std::size(neutral); ++i) {
        // The rows have no names, so a failure is traced by its place in the list, counted from 0.
        SCOPED_TRACE(i);
        // The pictures must match in size and in every pixel, so even a rounding error of one step
        // fails.
        EXPECT_EQ(applied(neutral[i], source), source);
    }
}

TEST(EffectResults, BlocksAndQuartersLandWhereTheyBelong) {
    // Three rows do not divide by the block size of 2, so the bottom blocks are cut to a single
    // row.
    QImage source(4, 3, QImage::Format_RGB32);
    const QRgb values[3][4] = {{qRgb(0, 0, 0), qRgb(100, 10, 1), qRgb(7, 7, 7), qRgb(9, 9, 9)},
                               {qRgb(50, 20, 3), qRgb(50, 30, 4), qRgb(7, 7, 7), qRgb(9, 9, 9)},
                               {qRgb(1, 2, 3), qRgb(3, 2, 1), qRgb(200, 0, 0), qRgb(0, 0, 0)}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, values[y][x]);

    const QImage mosaic = applied([](auto& d, auto& s) { KovexaLIB_Mosaic(d, s, 2); }, source);
    EXPECT_EQ(mosaic.pixel(1, 1), qRgb(50, 15, 2));  // (0+100+50+50)/4, (0+10+20+30)/4, 8/4
    // The block of 7, 9, 7 and 9 has the mean 8.
    EXPECT_EQ(mosaic.pixel(3, 0), qRgb(8, 8, 8));
    EXPECT_EQ(mosaic.pixel(0, 2), qRgb(2, 2, 2));    // a cut block: the mean of its own pixels
    // Only two pixels count here, (200 + 0) / 2 = 100. Dividing by the full four would give 50.
    EXPECT_EQ(mosaic.pixel(2, 2), qRgb(100, 0, 0));

    const QImage rolled = applied([](auto& d, auto& s) { KovexaLIB_Roll(d, s); }, source);
    // The picture moves by half its width and half its height, rounded down to 2 and 1, and wraps
    // around. The pixel at (3, 2) lands at (1, 0).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rolled.pixel((x + 2) % 4, (y + 1) % 3), values[y][x]);

    const QImage photo = photoLike(20, 14);
    const QImage corners = applied([](auto& d, auto& s) { KovexaLIB_FourCorners(d, s); }, photo);
    // Four copies that face each other make the picture equal to its own mirror image, left to
    // right here and top to bottom in the next line.
    EXPECT_EQ(corners, corners.mirrored(true, false));
    EXPECT_EQ(corners, corners.mirrored(false, true));
    EXPECT_NE(corners, photo);
}

TEST(EffectResults, FlatPicturesGiveFlatReliefs) {
    // With no differences between neighbours, each effect shows its resting colour: mid-grey for
    // Emboss, white for FindEdges, black for Neon and the picture itself for Relief. The borders
    // must agree too, so reading past the edge may not bring in another colour.
    const QImage flat = flatPicture(12, 9, qRgb(90, 140, 30));
    EXPECT_EQ(applied([](auto& d, auto& s) { KovexaLIB_Emboss(d, s, 1.5f); }, flat),
              flatPicture(12, 9, qRgb(128, 128, 128)));
    EXPECT_EQ(applied([](auto& d, auto& s) { KovexaLIB_FindEdges(d, s, 3, 2); }, flat),
              flatPicture(12, 9, qRgb(255, 255, 255)));
    EXPECT_EQ(applied([](auto& d, auto& s) { KovexaLIB_Neon(d, s, 3, 2); }, flat),
              flatPicture(12, 9, qRgb(0, 0, 0)));
    EXPECT_EQ(applied([](auto& d, auto& s) { KovexaLIB_Relief(d, s); }, flat), flat);
}

TEST(EffectResults, EmbossAndEngraveAreOpposite) {
    // A bright square on dark ground: its top-left rim faces the light when embossed and turns
    // away from it when engraved.
    QImage square = flatPicture(12, 12, qRgb(20, 20, 20));
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            square.setPixel(x, y, qRgb(220, 220, 220));
    // The small strength matters for the last check. Were either result cut off at 0 or 255, the
    // two would no longer lie equally far from 128.
    const QImage raised = applied([](auto& d, auto& s) { KovexaLIB_Emboss(d, s, 0.2f); }, square);
    const QImage sunk = applied([](auto& d, auto& s) { KovexaLIB_Emboss(d, s, -0.2f); }, square);
    // (4, 4) and (7, 7) are the top-left and bottom-right corners of the square, where the relief
    // must turn opposite ways.
    EXPECT_GT(qRed(raised.pixel(4, 4)), 128);
    EXPECT_LT(qRed(raised.pixel(7, 7)), 128);
    EXPECT_EQ(qRed(raised.pixel(4, 4)) - 128, 128 - qRed(sunk.pixel(4, 4)));
}

TEST(EffectResults, GaussianBlursSpreadAsTheirRadiusSays) {
    // A point of light spreads with the variance the radius stands for.
    QImage dot = flatPicture(81, 81, qRgb(0, 0, 0));
    dot.setPixel(40, 40, qRgb(255, 255, 255));
    QImage big(81, 81, QImage::Format_RGB32);  // the point, strong enough to measure after a blur
    big.fill(qRgb(0, 0, 0));
    // The block is centred on 40 in both directions, so the mean position after the blur must
    // still be 40.
    for (int y = 38; y <= 42; ++y)
        for (int x = 38; x <= 42; ++x)
            big.setPixel(x, y, qRgb(255, 255, 255));
    const double squareVariance = 2.0;  // of 5 one-pixel steps: (25 - 1) / 12

    struct Case {
        const char* name;
        Effect effect;
        double variance;
    };
    // The expected variance of a far blur is the square of its radius, 6 giving 36. The heavy blur
    // is expected to reach 2 * 25 = 50.
    const Case cases[] = {
        {"far blur 6", [](auto& d, auto& s) { KovexaLIB_FarBlur(d, s, 6); }, 36.0},
        {"far blur 3", [](auto& d, auto& s) { KovexaLIB_FarBlur(d, s, 3); }, 9.0},
        {"far blur 1", [](auto& d, auto& s) { KovexaLIB_FarBlur(d, s, 1); }, 1.0},
        {"heavy 2 x 25", [](auto& d, auto& s) { KovexaLIB_AdvancedBlur(d, s, 2, 25, -1); }, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage blurred = applied(c.effect, big);
        // Both directions are measured, as a blur that spread more along one axis would otherwise
        // go unnoticed.
        for (bool alongX : {true, false}) {
            const auto [mean, variance] = spread(blurred, alongX);
            // A mean away from 40 would show that the blur shifts the picture sideways as well.
            EXPECT_NEAR(mean, 40.0, 0.05);
            // The variances of the square and of the blur add up, so the square's share is taken
            // off first. The tolerance is a tenth, so a far blur of 6 may measure from 32.4 to
            // 39.6.
            EXPECT_NEAR(variance - squareVariance, c.variance, c.variance * 0.1);
        }
    }
}

TEST(EffectResults, WrappedBlurKeepsTheMeanBrightness) {
    const QImage photo = photoLike(50, 40);
    const QImage blurred =
        applied([](auto& d, auto& s) { KovexaLIB_AdvancedBlur(d, s, 3, 25, 0); }, photo);
    // The shift selects the channel of a QRgb: 0 for blue, 8 for green and 16 for red.
    auto mean = [](const QImage& image, int shift) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += (image.pixel(x, y) >> shift) & 0xff;
        return sum / (image.width() * image.height());
    };
    // With wrapping, what is blurred out at one side comes in at the other, so no light is lost.
    // Half a level is left for rounding.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(mean(blurred, shift), mean(photo, shift), 0.5);
}

TEST(EffectResults, MotionBlurFollowsItsAngle) {
    // Every row one colour: blurring along the rows changes nothing, across them it does.
    QImage stripes(30, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            stripes.setPixel(x, y, y % 2 ? qRgb(250, 250, 250) : qRgb(10, 60, 110));
    EXPECT_EQ(applied([](auto& d, auto& s) { KovexaLIB_MotionBlur(d, s, 0.0, 9); }, stripes), stripes);
    // 180 degrees runs along the same rows in the other direction, so it must leave them alone as
    // well.
    EXPECT_EQ(applied([](auto& d, auto& s) { KovexaLIB_MotionBlur(d, s, 180.0, 9); }, stripes),
              stripes);
    // 90 degrees runs down the columns and mixes the light and dark rows.
    EXPECT_NE(applied([](auto& d, auto& s) { KovexaLIB_MotionBlur(d, s, 90.0, 9); }, stripes),
              stripes);
}

TEST(EffectResults, GreyNoiseMovesAllChannelsAlike) {
    const QImage photo = photoLike(40, 30);
    const QImage noisy = applied([](auto& d, auto& s) { KovexaLIB_ColorRandomize(d, s, -40); }, photo);
    int moved = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb a = photo.pixel(x, y);
            const QRgb b = noisy.pixel(x, y);
            const int dr = qRed(b) - qRed(a);
            // Checked for clipped pixels too, since clipping can only shorten the move.
            EXPECT_LE(std::abs(dr), 40);
            // The remainder by 255 is 0 for just the values 0 and 255. A channel that stopped at
            // either end may have moved less than the other two, so such pixels are left out of
            // the comparison.
            if (qRed(b) % 255 && qGreen(b) % 255 && qBlue(b) % 255) {  // nothing clipped
                EXPECT_EQ(qGreen(b) - qGreen(a), dr);
                EXPECT_EQ(qBlue(b) - qBlue(a), dr);
            }
            moved += dr != 0;
        }
    }
    // Out of 1200 pixels. It keeps the test from passing when the effect does next to nothing.
    EXPECT_GT(moved, 1000);
}

TEST(EffectResults, PointsAndTilesUseTheirColours) {
    const QImage photo = photoLike(60, 40);
    const QImage points =
        applied([](auto& d, auto& s) { KovexaLIB_RandomicalPoints(d, s, 100, 0x0000ff); }, photo);
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (points.pixel(x, y) != photo.pixel(x, y)) {
                // The colour argument carries red in its lowest byte, so 0x0000ff must be drawn as
                // pure red. A pixel may keep its old colour but may not take any third one.
                EXPECT_EQ(points.pixel(x, y), qRgb(255, 0, 0));
                ++changed;
            }
    // The expected number is 240, and 180 to 300 is accepted because the points fall at random.
    EXPECT_NEAR(changed, 60 * 40 / 10, 60);  // about a tenth of the area, some points overlap

    const QImage tiles = applied([](auto& d, auto& s) { KovexaLIB_Tile(d, s, 4, 4, 20); }, photo);
    int black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            black += tiles.pixel(x, y) == qRgb(0, 0, 0);
    // Each black pixel comes from the effect. The red of photoLike never falls below 32 at this
    // size, grain included, not even in its dark block.
    EXPECT_GT(black, 20);  // the gaps the moved tiles leave
}

TEST(EffectResults, ThreeDimensionalBorderLightsTopLeftAndShadesBottomRight) {
    const QImage flat = flatPicture(40, 30, qRgb(120, 120, 120));
    const QImage framed = applied([](auto& d, auto& s) { KovexaLIB_Make3DEffect(d, s, 4); }, flat);
    // The samples lie halfway along each side, away from the corners where a lit and a shaded side
    // meet.
    EXPECT_GT(qRed(framed.pixel(0, 15)), 120);
    EXPECT_GT(qRed(framed.pixel(20, 0)), 120);
    EXPECT_LT(qRed(framed.pixel(39, 15)), 120);
    EXPECT_LT(qRed(framed.pixel(20, 29)), 120);
    // The centre lies well inside the border of 4 and must keep its exact colour.
    EXPECT_EQ(framed.pixel(20, 15), flat.pixel(20, 15));
}

TEST(EffectResults, OleColours) {
    EXPECT_EQ(pixelOfOleColor(0x0000ff), qRgb(255, 0, 0));
    // An OLE colour holds red in the low byte and blue in the third, the reverse of QRgb, so 0x56
    // comes out as red.
    EXPECT_EQ(pixelOfOleColor(0x123456), qRgb(0x56, 0x34, 0x12));
    // The negative numbers have the top bit set, which marks a system colour with its index in the
    // low bits: 0x8000000E is index 14, and the next two are 8 and 13.
    EXPECT_EQ(pixelOfOleColor(-2147483634), qRgb(255, 255, 255));  // highlighted text
    EXPECT_EQ(pixelOfOleColor(-2147483640), qRgb(0, 0, 0));        // window text
    EXPECT_EQ(pixelOfOleColor(-2147483635), qRgb(0, 0x78, 0xd7));   // highlight
    EXPECT_EQ(pixelOfOleColor(int(0x80001234u)), qRgb(0, 0, 0));    // no such system colour
}

TEST(EffectResults, OilPaintTakesAMostFrequentLevelOfTheBrush) {
    // Against a plain count over each brush window: the colour drawn must be the mean colour of
    // one of the levels that occur most often there.
    const QImage photo = photoLike(23, 17);
    const int radius = 2;  // brush 1
    const int levels = 8;
    const QImage painted =
        applied([](auto& d, auto& s) { KovexaLIB_OilPaint(d, s, 1, 8); }, photo);
    auto levelOf = [](QRgb c) {
        // The weights add up to 256, so the shift by 8 gives a brightness from 0 to 255, with 128
        // added for rounding. Multiplying by 8 and shifting again gives levels 0 to 7; 255 becomes
        // 2040 >> 8 = 7.
        return ((77 * qRed(c) + 150 * qGreen(c) + 29 * qBlue(c) + 128) >> 8) * levels >> 8;
    };
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            int count[levels] = {};
            std::int64_t sums[levels][3] = {};
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Positions outside the picture repeat the nearest edge pixel, so each window
                    // counts 25 pixels, even in a corner.
                    const QRgb c = photo.pixel(std::clamp(x + dx, 0, photo.width() - 1),
                                               std::clamp(y + dy, 0, photo.height() - 1));
                    const int l = levelOf(c);
                    ++count[l];
                    sums[l][0] += qRed(c);
                    sums[l][1] += qGreen(c);
                    sums[l][2] += qBlue(c);
                }
            }
            // Spread over 8 levels, 25 pixels put at least 4 in the fullest one, so the division
            // by most below is never by zero.
            const int most = *std::max_element(count, count + levels);
            bool found = false;
            // Several levels may share the highest count. The colour of any one of them is
            // accepted, so the test does not depend on how the effect settles a tie.
            for (int l = 0; l < levels && !found; ++l) {
                if (count[l] != most)
                    continue;
                // The mean is taken with a rounded reciprocal scaled by 2^24, as the comparison is
                // exact and another way of rounding could differ by one. For 10 pixels r is
                // 1677722, and a sum of 1234 gives 123, the rounded value of 123.4.
                const std::uint64_t r = ((std::uint64_t(1) << 24) + most / 2) / most;
                auto mean = [r](std::int64_t v) { return int((std::uint64_t(v) * r + (1u << 23)) >> 24); };
                found = painted.pixel(x, y) == qRgb(mean(sums[l][0]), mean(sums[l][1]), mean(sums[l][2]));
            }
            EXPECT_TRUE(found) << x << "," << y;
        }
    }
}
