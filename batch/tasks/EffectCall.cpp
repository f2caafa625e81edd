/*
 * Turns an effect task's id and two amounts into a typed library call, and carries out such a call
 * on a pair of images. fncEffectCall finds the task's table row, which names the routine and
 * converts the amounts to the types that routine takes. subRunEffect later unpacks the arguments
 * by position and type, so a table row and its switch case must agree. The library in use is one
 * shared function object that starts as subRunEffect and can be swapped through setEffectsLibrary,
 * which leaves building a call independent of who executes it.
 */
#include "batch/tasks/EffectCall.h"

#include "batch/tasks/TaskCatalogue.h"
#include "platform/effects/KovexaLIB.h"
#include "platform/vb/Conversions.h"

#include <algorithm>
#include <array>

namespace pixmoor {
namespace {

using R = EffectRoutine;
using Args = std::vector<EffectArgument>;
using I16 = std::int16_t;
using I32 = std::int32_t;

// The conversions of the call table: 16-bit and 8-bit with overflow, rounding halves to even.
I16 int16(double v) {
    // The result must fit 16 bits: an amount of 40000 ends here with the overflow error instead of
    // wrapping to a negative number.
    return vb::CInt(v);
}
// Accepts 0 to 255 after rounding, so for the simple waves task, which passes its amount through
// here, a negative amount overflows just as 256 does.
std::uint8_t uint8(double v) {
    return vb::CByte(v);
}
// Callers divide by a floating-point literal so that the fraction reaches the rounding: 5 / 2.0 is
// 2.5 and gives 2, 7 / 2.0 is 3.5 and gives 4. An integer division would already have cut it off.
I32 rounded(double v) {
    return vb::CLng(v);
}

// One task's entry: the id to match, the routine to call and the function that builds its
// arguments. Several ids may share a routine, as the three metallic tasks do, differing only in
// their last constant.
struct EffectRow {
    TaskFunctionID id;
    EffectRoutine routine;
    // The order and exact types of the returned list are what subRunEffect reads back, hence the
    // explicit I32(...) and float(...) in the rows. Gamma with amount 60 gives 60 / 25.0 = 2.4,
    // rounded to 2 and passed as 2.0f; Emboss with 50 passes 0.5f unrounded. The enhanced waves
    // multiply by 4 before the 16-bit conversion, so 8191 still fits (32764) and 8192 overflows.
    Args (*arguments)(I32 a, I32 b);
};

// The effect tasks and the routine each calls, with the arguments it hands over.
const EffectRow kEffectRows[] = {
    {tfSaturation, R::Saturation, [](I32 a, I32) { return Args{a}; }},
    {tfGamma, R::Gamma, [](I32 a, I32) { return Args{float(rounded(a / 25.0))}; }},
    {tfColorBalance, R::ColorBalance, [](I32 a, I32) { return Args{I32(0), I32(0), int16(a)}; }},
    {tfHueAdjustment, R::Hue, [](I32 a, I32) { return Args{a}; }},
    {tfReduceColors, R::ReduceColors, [](I32 a, I32) { return Args{a}; }},
    {tfShiftEffect, R::Shift, [](I32 a, I32) { return Args{a}; }},
    {tfTonesEffect, R::MediumTones, [](I32 a, I32) { return Args{a}; }},
    {tfBlurSimple, R::Blur, [](I32, I32) { return Args{}; }},
    {tfBlurSmart, R::SmartBlur, [](I32, I32) { return Args{I32(20)}; }},
    {tfBlurHeavy, R::AdvancedBlur, [](I32 a, I32) { return Args{int16(a), I32(25), I32(-1)}; }},
    {tfBlurSoft, R::SoftnerBlur, [](I32, I32) { return Args{}; }},
    {tfBlurMotion, R::MotionBlur, [](I32 a, I32) { return Args{double(int16(a)), I32(15)}; }},
    {tfBlurFar, R::FarBlur, [](I32 a, I32) { return Args{a}; }},
    {tfBlurRadial, R::RadialBlur, [](I32 a, I32) { return Args{a}; }},
    {tfBlurZoom, R::ZoomBlur, [](I32 a, I32) { return Args{a}; }},
    {tfTonesGray, R::GrayScale, [](I32 a, I32) { return Args{a}; }},
    {tfTonesSepia, R::Sepia, [](I32, I32) { return Args{}; }},
    {tfTonesAmbient, R::AmbientLight, [](I32 a, I32 b) { return Args{b, a}; }},
    {tfTonesAdjustment, R::Tone, [](I32 a, I32 b) { return Args{b, a}; }},
    {tfWavesSimple, R::Waves, [](I32 a, I32) { return Args{a, a, uint8(a), I32(-1)}; }},
    {tfWavesBlock, R::BlockWaves,
     [](I32 a, I32) { return Args{int16(a), int16(rounded(a / 2.0)), I32(1)}; }},
    {tfWavesCircular, R::CircularWaves, [](I32 a, I32) { return Args{int16(a), int16(a)}; }},
    {tfWavesEnhanced, R::CircularWavesEx,
     [](I32 a, I32) { return Args{int16(a * 4.0), int16(a)}; }},
    {tfBorderEmboss, R::Emboss, [](I32 a, I32) { return Args{float(a / 100.0)}; }},
    {tfBorderNeon, R::Neon, [](I32 a, I32) { return Args{int16(a), I32(2)}; }},
    {tfBorderEdges, R::FindEdges, [](I32 a, I32) { return Args{int16(a), I32(2)}; }},
    {tfMetallic, R::Metallic, [](I32 a, I32) { return Args{I32(4), a, I32(1)}; }},
    {tfMetallicGold, R::Metallic, [](I32 a, I32) { return Args{I32(4), a, I32(2)}; }},
    {tfMetallicIce, R::Metallic, [](I32 a, I32) { return Args{I32(4), a, I32(3)}; }},
    {tfInvertion, R::Invert, [](I32 a, I32) { return Args{a}; }},
    {tfMonochrome, R::Stamp, [](I32 a, I32) { return Args{a}; }},
    {tfRandomPoints, R::RandomicalPoints, [](I32 a, I32 b) { return Args{a, b}; }},
    {tfSolarize, R::Solarize, [](I32, I32) { return Args{I32(0)}; }},
    {tfCanvasAdjustment, R::Canvas, [](I32 a, I32) { return Args{a}; }},
    {tfRelief, R::Relief, [](I32, I32) { return Args{}; }},
    {tfTile, R::Tile, [](I32 a, I32) { return Args{a, a, I32(6)}; }},
    {tfFragment, R::Fragment, [](I32 a, I32) { return Args{a}; }},
    {tfFog, R::Fog, [](I32 a, I32) { return Args{a}; }},
    {tfOilPaint, R::OilPaint, [](I32 a, I32) { return Args{rounded(a / 50.0), a}; }},
    {tfFrostGlass, R::FrostGlass, [](I32, I32) { return Args{I32(3)}; }},
    {tfRainDrop, R::RainDrops, [](I32, I32) { return Args{I32(40), I32(50), I32(40)}; }},
    {tfDiffuse, R::Diffuse, [](I32, I32) { return Args{}; }},
    {tfRock, R::Rock, [](I32 a, I32) { return Args{a}; }},
    {tfNoise, R::ColorRandomize, [](I32 a, I32) { return Args{a}; }},
    {tfMelt, R::Melt, [](I32, I32) { return Args{}; }},
    {tfFishEye, R::FishEyeEx, [](I32 a, I32) { return Args{double(a)}; }},
    {tfTwirl, R::Twirl, [](I32 a, I32) { return Args{a}; }},
    {tfSwirl, R::Swirl, [](I32 a, I32) { return Args{a}; }},
    {tfMake3D, R::Make3DEffect, [](I32, I32) { return Args{I32(6)}; }},
    {tfFourCorners, R::FourCorners, [](I32, I32) { return Args{}; }},
    {tfCaricature, R::Caricature, [](I32, I32) { return Args{}; }},
    {tfRoll360, R::Roll, [](I32, I32) { return Args{}; }},
    {tfPolarCoordinates, R::PolarCoordinates, [](I32, I32) { return Args{I32(0)}; }},
    {tfCylindrical, R::Cilindrical, [](I32 a, I32) { return Args{double(a)}; }},
    {tfMosaic, R::Mosaic, [](I32 a, I32) { return Args{a}; }},
};

// Indexed by the enum's value, so the names must stand in the order of EffectRoutine; a new
// enumerator needs its name at the same position.
constexpr std::array<const char*, 53> kRoutineNames = {
    "Saturation",  "Gamma",           "ColorBalance",  "Hue",
    "ReduceColors", "Shift",          "MediumTones",   "Blur",
    "SmartBlur",   "AdvancedBlur",    "SoftnerBlur",   "MotionBlur",
    "FarBlur",     "RadialBlur",      "ZoomBlur",      "GrayScale",
    "Sepia",       "AmbientLight",    "Tone",          "Waves",
    "BlockWaves",  "CircularWaves",   "CircularWavesEx", "Emboss",
    "Neon",        "FindEdges",       "Metallic",      "Invert",
    "Stamp",       "RandomicalPoints", "Solarize",     "Canvas",
    "Relief",      "Tile",            "Fragment",      "Fog",
    "OilPaint",    "FrostGlass",      "RainDrops",     "Diffuse",
    "Rock",        "ColorRandomize",  "Melt",          "FishEyeEx",
    "Twirl",       "Swirl",           "Make3DEffect",  "FourCorners",
    "Caricature",  "Roll",            "PolarCoordinates", "Cilindrical",
    "Mosaic",
};
// Relies on Mosaic staying the last enumerator. It compares only the counts: two names in swapped
// places would still compile, and a missing initialiser would leave a null pointer.
static_assert(static_cast<std::size_t>(EffectRoutine::Mosaic) + 1 == kRoutineNames.size());

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation. No lock guards later changes, so swap the library only while no other
// thread is using it.
EffectsLibrary& currentLibrary() {
    static EffectsLibrary library = subRunEffect;
    return library;
}

}  // namespace

QString effectRoutineName(EffectRoutine routine) {
    // The cast value is used as an index without a range check, so the routine must be a real
    // enumerator.
    return QStringLiteral("KovexaLIB_") +
           QLatin1String(kRoutineNames[static_cast<std::size_t>(routine)]);
}

std::optional<EffectCall> fncEffectCall(std::int32_t id, std::int32_t a, std::int32_t b) {
    // A linear search in which the first match wins, so an id should have a single row.
    const auto* row = std::find_if(std::begin(kEffectRows), std::end(kEffectRows),
                                   [id](const EffectRow& r) { return r.id == id; });
    // This test must come before the row is dereferenced, since an unmatched id leaves it pointing
    // past the table.
    if (row == std::end(kEffectRows))
        return std::nullopt;
    // The conversions run here, so an overflow leaves the function before a call exists. For
    // tfWavesBlock with a = 5 the result is BlockWaves with 16-bit 5, 16-bit 2 (2.5 rounded to
    // even) and 32-bit 1.
    return EffectCall{row->routine, row->arguments(a, b)};
}

void subRunEffect(const EffectCall& call, QImage& d, const QImage& s) {
    using namespace effects;
    const auto& args = call.arguments;
    // std::get wants the exact alternative: a 16-bit value in this position throws rather than
    // being widened. at() throws std::out_of_range when the list is too short, while surplus
    // arguments go unnoticed.
    auto i32 = [&](std::size_t i) { return std::get<std::int32_t>(args.at(i)); };
    auto i16 = [&](std::size_t i) { return std::get<std::int16_t>(args.at(i)); };
    // There is no default case, so compilers that check enum switches can warn when a new routine
    // has no case here. The arguments are unpacked before the routine is entered, so a mismatch
    // throws before drawing starts.
    switch (call.routine) {
    case R::Saturation: return KovexaLIB_Saturation(d, s, i32(0));
    case R::Gamma: return KovexaLIB_Gamma(d, s, std::get<float>(args.at(0)));
    // The table fills the first two values with 0 and puts the task's amount in the third, the
    // only 16-bit one.
    case R::ColorBalance: return KovexaLIB_ColorBalance(d, s, i32(0), i32(1), i16(2));
    case R::Hue: return KovexaLIB_Hue(d, s, i32(0));
    case R::ReduceColors: return KovexaLIB_ReduceColors(d, s, i32(0));
    case R::Shift: return KovexaLIB_Shift(d, s, i32(0));
    case R::MediumTones: return KovexaLIB_MediumTones(d, s, i32(0));
    case R::Blur: return KovexaLIB_Blur(d, s);
    case R::SmartBlur: return KovexaLIB_SmartBlur(d, s, i32(0));
    case R::AdvancedBlur: return KovexaLIB_AdvancedBlur(d, s, i16(0), i32(1), i32(2));
    case R::SoftnerBlur: return KovexaLIB_SoftnerBlur(d, s);
    // The double holds a whole number, because the table passes the amount through the 16-bit
    // conversion first.
    case R::MotionBlur: return KovexaLIB_MotionBlur(d, s, std::get<double>(args.at(0)), i32(1));
    case R::FarBlur: return KovexaLIB_FarBlur(d, s, i32(0));
    case R::RadialBlur: return KovexaLIB_RadialBlur(d, s, i32(0));
    case R::ZoomBlur: return KovexaLIB_ZoomBlur(d, s, i32(0));
    case R::GrayScale: return KovexaLIB_GrayScale(d, s, i32(0));
    case R::Sepia: return KovexaLIB_Sepia(d, s);
    // Position 0 holds the task's second amount, the colour, and position 1 the first; the table
    // swaps them for this routine and for Tone.
    case R::AmbientLight: return KovexaLIB_AmbientLight(d, s, i32(0), i32(1));
    case R::Tone: return KovexaLIB_Tone(d, s, i32(0), i32(1));
    case R::Waves:
        // The same amount arrives three times, twice as 32-bit and once as 8-bit, so the narrowest
        // conversion limits the whole task to 0 to 255.
        return KovexaLIB_Waves(d, s, i32(0), i32(1), std::get<std::uint8_t>(args.at(2)), i32(3));
    case R::BlockWaves: return KovexaLIB_BlockWaves(d, s, i16(0), i16(1), i32(2));
    case R::CircularWaves: return KovexaLIB_CircularWaves(d, s, i16(0), i16(1));
    case R::CircularWavesEx: return KovexaLIB_CircularWavesEx(d, s, i16(0), i16(1));
    case R::Emboss: return KovexaLIB_Emboss(d, s, std::get<float>(args.at(0)));
    case R::Neon: return KovexaLIB_Neon(d, s, i16(0), i32(1));
    case R::FindEdges: return KovexaLIB_FindEdges(d, s, i16(0), i32(1));
    // The last value tells the three metallic tasks apart: 1 for tfMetallic, 2 for tfMetallicGold,
    // 3 for tfMetallicIce.
    case R::Metallic: return KovexaLIB_Metallic(d, s, i32(0), i32(1), i32(2));
    case R::Invert: return KovexaLIB_Invert(d, s, i32(0));
    case R::Stamp: return KovexaLIB_Stamp(d, s, i32(0));
    case R::RandomicalPoints: return KovexaLIB_RandomicalPoints(d, s, i32(0), i32(1));
    case R::Solarize: return KovexaLIB_Solarize(d, s, i32(0));
    case R::Canvas: return KovexaLIB_Canvas(d, s, i32(0));
    case R::Relief: return KovexaLIB_Relief(d, s);
    case R::Tile: return KovexaLIB_Tile(d, s, i32(0), i32(1), i32(2));
    case R::Fragment: return KovexaLIB_Fragment(d, s, i32(0));
    case R::Fog: return KovexaLIB_Fog(d, s, i32(0));
    case R::OilPaint: return KovexaLIB_OilPaint(d, s, i32(0), i32(1));
    case R::FrostGlass: return KovexaLIB_FrostGlass(d, s, i32(0));
    case R::RainDrops: return KovexaLIB_RainDrops(d, s, i32(0), i32(1), i32(2));
    case R::Diffuse: return KovexaLIB_Diffuse(d, s);
    case R::Rock: return KovexaLIB_Rock(d, s, i32(0));
    case R::ColorRandomize: return KovexaLIB_ColorRandomize(d, s, i32(0));
    case R::Melt: return KovexaLIB_Melt(d, s);
    case R::FishEyeEx: return KovexaLIB_FishEyeEx(d, s, std::get<double>(args.at(0)));
    case R::Twirl: return KovexaLIB_Twirl(d, s, i32(0));
    case R::Swirl: return KovexaLIB_Swirl(d, s, i32(0));
    case R::Make3DEffect: return KovexaLIB_Make3DEffect(d, s, i32(0));
    case R::FourCorners: return KovexaLIB_FourCorners(d, s);
    case R::Caricature: return KovexaLIB_Caricature(d, s);
    case R::Roll: return KovexaLIB_Roll(d, s);
    case R::PolarCoordinates: return KovexaLIB_PolarCoordinates(d, s, i32(0));
    case R::Cilindrical: return KovexaLIB_Cilindrical(d, s, std::get<double>(args.at(0)));
    case R::Mosaic: return KovexaLIB_Mosaic(d, s, i32(0));
    }
}

EffectsLibrary setEffectsLibrary(EffectsLibrary library) {
    // Moving out leaves the shared object in an unspecified state, so the assignment on the next
    // line has to follow in every case.
    EffectsLibrary previous = std::move(currentLibrary());
    // An empty function is swapped for the real library here, because calling an empty
    // std::function throws. Passing the returned value back in later restores the earlier state.
    currentLibrary() = library ? std::move(library) : EffectsLibrary(subRunEffect);
    return previous;
}

// Hands out a reference to the shared object, so a holder sees later replacements; copy it to keep
// the present one.
const EffectsLibrary& effectsLibrary() {
    return currentLibrary();
}

}  // namespace pixmoor
