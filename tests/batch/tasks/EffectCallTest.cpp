// The effect call table: which routine each effect task calls and the arguments it hands over,
// including the 16-bit and 8-bit conversions and their overflow.

#include "batch/tasks/EffectCall.h"
#include "batch/tasks/TaskCatalogue.h"
#include "platform/vb/Err.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace pixmoor;
using R = EffectRoutine;
using I16 = std::int16_t;
using I32 = std::int32_t;
using U8 = std::uint8_t;

namespace {

// Small enough for every narrowing in the table: it fits the 8-bit argument of the waves task, and
// four times it, 248, still fits 16 bits.
constexpr I32 kA = 62;
// The set byte is the middle one, so the value is the same whether red or blue comes first.
constexpr I32 kGreen = 0x00FF00;

struct Expected {
    I32 id;
    // Not unique to a task: 44, 45 and 46 all expect Metallic and differ only in the last
    // argument, 1 to 3.
    EffectRoutine routine;
    // In the order the routine takes them. The casts in the rows fix the type of each argument as
    // well as its value.
    std::vector<EffectArgument> arguments;
};

// Every effect task with a = 62 and the colour green as second amount.
const std::vector<Expected>& expectedCalls() {
    // Built on first use and shared by the tests below. Several values are worked out from a = 62:
    // gamma 62 / 25 = 2.48, rounded to 2; block waves 62 / 2 = 31; enhanced circular waves 62 * 4
    // = 248; emboss 62 / 100 = 0.62; oil paint 62 / 50 = 1.24, rounded to 1.
    static const std::vector<Expected> rows = {
        {7, R::Saturation, {I32(62)}},
        {11, R::Gamma, {2.0f}},
        {13, R::ColorBalance, {I32(0), I32(0), I16(62)}},
        {14, R::Hue, {I32(62)}},
        {15, R::ReduceColors, {I32(62)}},
        {16, R::Shift, {I32(62)}},
        {17, R::MediumTones, {I32(62)}},
        {20, R::Blur, {}},
        {21, R::SmartBlur, {I32(20)}},
        {22, R::AdvancedBlur, {I16(62), I32(25), I32(-1)}},
        {23, R::SoftnerBlur, {}},
        {24, R::MotionBlur, {62.0, I32(15)}},
        {25, R::FarBlur, {I32(62)}},
        {26, R::RadialBlur, {I32(62)}},
        {27, R::ZoomBlur, {I32(62)}},
        {28, R::GrayScale, {I32(62)}},
        {29, R::Sepia, {}},
        {30, R::AmbientLight, {I32(kGreen), I32(62)}},
        {31, R::Tone, {I32(kGreen), I32(62)}},
        {32, R::Waves, {I32(62), I32(62), U8(62), I32(-1)}},
        {33, R::BlockWaves, {I16(62), I16(31), I32(1)}},
        {34, R::CircularWaves, {I16(62), I16(62)}},
        {35, R::CircularWavesEx, {I16(248), I16(62)}},
        {37, R::Emboss, {0.62f}},
        {38, R::Neon, {I16(62), I32(2)}},
        {40, R::FindEdges, {I16(62), I32(2)}},
        {44, R::Metallic, {I32(4), I32(62), I32(1)}},
        {45, R::Metallic, {I32(4), I32(62), I32(2)}},
        {46, R::Metallic, {I32(4), I32(62), I32(3)}},
        {47, R::Invert, {I32(62)}},
        {48, R::Stamp, {I32(62)}},
        {49, R::RandomicalPoints, {I32(62), I32(kGreen)}},
        {50, R::Solarize, {I32(0)}},
        {51, R::Canvas, {I32(62)}},
        {52, R::Relief, {}},
        {53, R::Tile, {I32(62), I32(62), I32(6)}},
        {54, R::Fragment, {I32(62)}},
        {55, R::Fog, {I32(62)}},
        {56, R::OilPaint, {I32(1), I32(62)}},
        {57, R::FrostGlass, {I32(3)}},
        {58, R::RainDrops, {I32(40), I32(50), I32(40)}},
        {65, R::Diffuse, {}},
        {66, R::Rock, {I32(62)}},
        {67, R::ColorRandomize, {I32(62)}},
        {68, R::Melt, {}},
        {69, R::FishEyeEx, {62.0}},
        {70, R::Twirl, {I32(62)}},
        {71, R::Swirl, {I32(62)}},
        {72, R::Make3DEffect, {I32(6)}},
        {73, R::FourCorners, {}},
        {74, R::Caricature, {}},
        {75, R::Roll, {}},
        {76, R::PolarCoordinates, {I32(0)}},
        {77, R::Cilindrical, {62.0}},
        {78, R::Mosaic, {I32(62)}},
    };
    return rows;
}

// Smooth ramps in red and green, a blue pattern that wraps at 256 and a hard-edged ellipse on top,
// so that blurs, edge finders and colour effects alike have something to change.
QImage effectCallPhoto(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) % 256));
    QPainter p(&image);
    p.setBrush(Qt::yellow);
    p.drawEllipse(w / 4, h / 4, w / 2, h / 2);
    return image;
}

}  // namespace

TEST(EffectCall, EveryEffectTaskCallsItsRoutineWithItsArguments) {
    // The loop checks only the rows it finds, so a row lost from the table would go unnoticed
    // without this count.
    ASSERT_EQ(expectedCalls().size(), 55u);
    for (const Expected& e : expectedCalls()) {
        const std::optional<EffectCall> call = fncEffectCall(e.id, kA, kGreen);
        // Must stop the test here, as the next lines dereference the optional.
        ASSERT_TRUE(call.has_value()) << e.id;
        EXPECT_EQ(effectRoutineName(call->routine), effectRoutineName(e.routine)) << e.id;
        EXPECT_EQ(call->arguments, e.arguments) << "task " << e.id;
    }
}

TEST(EffectCall, RoundingHalvesToEvenAndOverflow) {
    // Values at the edge that still convert. Ties go to the even neighbour, so 5 / 2 = 2.5 gives 2
    // but 7 / 2 = 3.5 gives 4, and -2.5 gives -2. The last three rows sit at the ends of their
    // ranges: 255 for 8 bits, 8191 * 4 = 32764 for 16 bits, and -32768.
    const struct {
        I32 id;
        I32 a;
        std::vector<EffectArgument> arguments;
    } cases[] = {
        {tfGamma, 62, {2.0f}},                      // 2.48
        {tfGamma, 63, {3.0f}},                      // 2.52
        {tfGamma, 37, {1.0f}},                      // 1.48
        {tfGamma, 62 + 25, {3.0f}},                 // 3.48
        {tfOilPaint, 75, {I32(2), I32(75)}},        // 1.5 -> 2
        {tfOilPaint, 125, {I32(2), I32(125)}},      // 2.5 -> 2
        {tfWavesBlock, 5, {I16(5), I16(2), I32(1)}},  // 2.5 -> 2
        {tfWavesBlock, 7, {I16(7), I16(4), I32(1)}},  // 3.5 -> 4
        {tfWavesBlock, -5, {I16(-5), I16(-2), I32(1)}},
        {tfWavesSimple, 255, {I32(255), I32(255), U8(255), I32(-1)}},
        {tfWavesEnhanced, 8191, {I16(32764), I16(8191)}},
        {tfBlurMotion, -32768, {-32768.0, I32(15)}},
    };
    for (const auto& c : cases) {
        // The second amount can be 0 because none of these tasks passes the colour on.
        const auto call = fncEffectCall(c.id, c.a, 0);
        ASSERT_TRUE(call) << c.id;
        EXPECT_EQ(call->arguments, c.arguments) << "task " << c.id << " a " << c.a;
    }

    // Values just past a limit, and some far past it. 8192 is too large since 8192 * 4 = 32768,
    // one above the 16-bit maximum. Motion blur hands over a double, yet its amount is still held
    // to the 16-bit range.
    const struct {
        I32 id;
        I32 a;
    } overflows[] = {
        {tfWavesSimple, 256},     {tfWavesSimple, -1},     {tfWavesEnhanced, 8192},
        {tfColorBalance, 32768},  {tfBlurHeavy, -32769},   {tfWavesCircular, 40000},
        {tfBorderNeon, 1 << 20},  {tfBlurMotion, INT32_MAX}, {tfWavesBlock, 65536},
    };
    for (const auto& o : overflows) {
        // A try block instead of EXPECT_THROW, because the error number has to be checked too. The
        // failure line is reached only when the call returns normally.
        try {
            fncEffectCall(o.id, o.a, 0);
            ADD_FAILURE() << "no overflow for task " << o.id << " a " << o.a;
        } catch (const vb::Err& err) {
            EXPECT_EQ(err.number(), vb::vbErrOverflow) << o.id;
        }
    }
}

TEST(EffectCall, EveryCallRunsOnTheRealLibrary) {
    // The argument types of each row must be those of its routine, and each effect must show.
    const QImage source = effectCallPhoto(48, 36);
    // A deep copy. A plain assignment would share its pixels with the source, and a routine
    // writing into those would change both, hiding the damage from the comparison below.
    const QImage pristine = source.copy();
    for (const Expected& e : expectedCalls()) {
        SCOPED_TRACE(e.id);
        const auto call = fncEffectCall(e.id, kA, kGreen);
        // A fresh null image for each row, so the size and the pixels checked below can come only
        // from this call and not from the effect before it.
        QImage destination;
        ASSERT_NO_THROW(subRunEffect(*call, destination, source));
        EXPECT_EQ(destination.size(), source.size());
        EXPECT_NE(destination, source);
        EXPECT_EQ(source, pristine);
    }
}
