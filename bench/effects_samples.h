/*
 * Adapts effect routines with differing parameter lists to one call signature, so a caller can run
 * them all in a single loop. Each table row joins a name and an amount to a small lambda, which
 * turns the amount into the arguments its routine takes and fills in the rest with constants. The
 * caller supplies the destination, the source and the seed, and passes the row's own amount back
 * into the row's call. The table is constant and holds no state between calls, so rows can be run
 * in any order.
 */
#pragma once

// Every effect routine, called with its arguments made from one amount the way the effect
// tasks make them, with an amount that shows the effect well. Shared by the effect tests, the
// gallery program and the benchmark, so that each sees every routine.

#include "platform/effects/KovexaLIB.h"

#include <array>
#include <cstdint>

namespace pixmoor::effects::samples {

using Call = void (*)(QImage& dst, const QImage& src, int amount, Seed seed);

// A plain aggregate: the rows below are filled by position, so reordering or inserting a field
// means changing each row as well.
struct Sample {
    // The gallery uses this as the file name of the picture, so it must be unique and valid in a
    // path; with a duplicate, the later effect would overwrite the earlier one's PNG.
    const char* name;
    // This is a bare function pointer, so only lambdas without captures convert to it. Anything a
    // routine needs beyond the four parameters has to be a constant written inside the lambda.
    Call call;
    // This is the value before the lambda's own conversion, not always what the routine receives:
    // Gamma stores 50 and passes 50 / 25 = 2.0. In rows such as Blur or Sepia the lambda ignores
    // it and 0 is a filler, whereas Solarize and PolarCoordinates do pass their 0 on.
    int amount;    // a telling amount, away from any neutral value
    // Set by hand and not checked by the compiler: it must be true exactly where the lambda names
    // its Seed parameter and hands it on. Lambdas that leave the parameter unnamed drop the
    // caller's seed.
    bool random;   // the routine uses the seed
};

using I16 = std::int16_t;

// std::to_array counts the rows, so adding one needs no size change, and naming Sample as the
// element type lets each braced row convert its lambda to Call. Some rows derive several arguments
// from one amount: BlockWaves turns 8 into 8 and 4, CircularWavesEx turns 5 into 20 and 5, and
// OilPaint turns 120 into 2 and 120, because 120 / 50 is an integer division. The I16 and uint8_t
// casts keep only the low bits, so a new amount must fit the narrower type. The three Metallic
// rows differ only in their last argument.
inline constexpr auto kSamples = std::to_array<Sample>({
    {"Saturation", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Saturation(d, s, a); }, 150, false},
    {"Gamma", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Gamma(d, s, float(a) / 25.f); }, 50, false},
    {"ColorBalance", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_ColorBalance(d, s, 0, 0, I16(a)); }, 80, false},
    {"Hue", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Hue(d, s, a); }, 120, false},
    {"ReduceColors", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_ReduceColors(d, s, a); }, 200, false},
    {"Shift", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_Shift(d, s, a, e); }, 30, true},
    {"MediumTones", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_MediumTones(d, s, a); }, 60, false},
    {"Blur", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_Blur(d, s); }, 0, false},
    {"SmartBlur", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_SmartBlur(d, s, a); }, 20, false},
    {"AdvancedBlur", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_AdvancedBlur(d, s, I16(a), 25, -1); }, 2, false},
    {"SoftnerBlur", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_SoftnerBlur(d, s); }, 0, false},
    {"MotionBlur", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_MotionBlur(d, s, double(I16(a)), 15); }, 30, false},
    {"FarBlur", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_FarBlur(d, s, a); }, 5, false},
    {"RadialBlur", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_RadialBlur(d, s, a); }, 10, false},
    {"ZoomBlur", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_ZoomBlur(d, s, a); }, 60, false},
    {"GrayScale", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_GrayScale(d, s, a); }, 10, false},
    {"Sepia", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_Sepia(d, s); }, 0, false},
    {"AmbientLight", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_AmbientLight(d, s, 0x0080ff, a); }, 120, false},
    {"Tone", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Tone(d, s, 0xff8040, a); }, 200, false},
    {"Waves", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Waves(d, s, a, a, std::uint8_t(a), -1); }, 8, false},
    {"BlockWaves", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_BlockWaves(d, s, I16(a), I16(a / 2), 1); }, 8, false},
    {"CircularWaves", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_CircularWaves(d, s, I16(a), I16(a)); }, 8, false},
    {"CircularWavesEx", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_CircularWavesEx(d, s, I16(a * 4), I16(a)); }, 5, false},
    {"Emboss", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Emboss(d, s, float(a) / 100.f); }, 100, false},
    {"Neon", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Neon(d, s, I16(a), 2); }, 2, false},
    {"FindEdges", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_FindEdges(d, s, I16(a), 2); }, 2, false},
    {"Metallic", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Metallic(d, s, 4, a, 1); }, 10, false},
    {"MetallicGold", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Metallic(d, s, 4, a, 2); }, 10, false},
    {"MetallicIce", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Metallic(d, s, 4, a, 3); }, 10, false},
    {"Invert", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Invert(d, s, a); }, 100, false},
    {"Stamp", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Stamp(d, s, a); }, 128, false},
    {"RandomicalPoints", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_RandomicalPoints(d, s, a, -2147483634, e); }, 20, true},
    {"Solarize", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Solarize(d, s, a); }, 0, false},
    {"Canvas", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Canvas(d, s, a); }, 6, false},
    {"Relief", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_Relief(d, s); }, 0, false},
    {"Tile", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_Tile(d, s, a, a, 6, e); }, 8, true},
    {"Fragment", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Fragment(d, s, a); }, 6, false},
    {"Fog", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_Fog(d, s, a, e); }, 80, true},
    {"OilPaint", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_OilPaint(d, s, a / 50, a); }, 120, false},
    {"FrostGlass", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_FrostGlass(d, s, a, e); }, 3, true},
    {"RainDrops", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_RainDrops(d, s, a, 50, 40, e); }, 40, true},
    {"Diffuse", [](QImage& d, const QImage& s, int, Seed e) { KovexaLIB_Diffuse(d, s, e); }, 0, true},
    {"Rock", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_Rock(d, s, a, e); }, 2, true},
    {"ColorRandomize", [](QImage& d, const QImage& s, int a, Seed e) { KovexaLIB_ColorRandomize(d, s, a, e); }, 40, true},
    {"Melt", [](QImage& d, const QImage& s, int, Seed e) { KovexaLIB_Melt(d, s, e); }, 0, true},
    {"FishEyeEx", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_FishEyeEx(d, s, double(a)); }, 150, false},
    {"Twirl", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Twirl(d, s, a); }, 40, false},
    {"Swirl", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Swirl(d, s, a); }, 60, false},
    {"Make3DEffect", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Make3DEffect(d, s, a); }, 6, false},
    {"FourCorners", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_FourCorners(d, s); }, 0, false},
    {"Caricature", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_Caricature(d, s); }, 0, false},
    {"Roll", [](QImage& d, const QImage& s, int, Seed) { KovexaLIB_Roll(d, s); }, 0, false},
    {"PolarCoordinates", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_PolarCoordinates(d, s, a); }, 0, false},
    {"Cilindrical", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Cilindrical(d, s, double(a)); }, 20, false},
    {"Mosaic", [](QImage& d, const QImage& s, int a, Seed) { KovexaLIB_Mosaic(d, s, a); }, 12, false},
});

}  // namespace pixmoor::effects::samples
