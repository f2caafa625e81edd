#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace pixmoor {

// The routines of the effects library that the effect tasks call.
enum class EffectRoutine {
    Saturation,
    Gamma,
    ColorBalance,
    Hue,
    ReduceColors,
    Shift,
    MediumTones,
    Blur,
    SmartBlur,
    AdvancedBlur,
    SoftnerBlur,
    MotionBlur,
    FarBlur,
    RadialBlur,
    ZoomBlur,
    GrayScale,
    Sepia,
    AmbientLight,
    Tone,
    Waves,
    BlockWaves,
    CircularWaves,
    CircularWavesEx,
    Emboss,
    Neon,
    FindEdges,
    Metallic,
    Invert,
    Stamp,
    RandomicalPoints,
    Solarize,
    Canvas,
    Relief,
    Tile,
    Fragment,
    Fog,
    OilPaint,
    FrostGlass,
    RainDrops,
    Diffuse,
    Rock,
    ColorRandomize,
    Melt,
    FishEyeEx,
    Twirl,
    Swirl,
    Make3DEffect,
    FourCorners,
    Caricature,
    Roll,
    PolarCoordinates,
    Cilindrical,
    Mosaic,
};

// The routine's name in the library ("KovexaLIB_Gamma").
QString effectRoutineName(EffectRoutine routine);

// One argument of a library call, of the exact type the routine takes.
using EffectArgument = std::variant<std::int16_t, std::uint8_t, std::int32_t, float, double>;

// A call of one library routine with its effect arguments (between the pictures and the seed).
struct EffectCall {
    EffectRoutine routine;
    std::vector<EffectArgument> arguments;

    bool operator==(const EffectCall&) const = default;
};

// The call an effect task makes with its amount `a` and second amount `b` (a colour for the
// tone and point effects); nullopt for an id that has no routine. The arguments are made as the
// task needs them: 16-bit and 8-bit conversions round halves to even and throw vb::Err 6
// (overflow) when the value is out of range, before anything is drawn.
std::optional<EffectCall> fncEffectCall(std::int32_t id, std::int32_t a, std::int32_t b);

// Draws the effect of the whole of `source` into `destination`, at the source's size.
using EffectsLibrary =
    std::function<void(const EffectCall& call, QImage& destination, const QImage& source)>;

// The effects library itself; throws std::bad_variant_access when an argument is not of the
// type its routine takes.
void subRunEffect(const EffectCall& call, QImage& destination, const QImage& source);

// Replaces the library that the effect tasks call (tests record the calls); an empty function
// restores the real one. Returns the one in place before.
EffectsLibrary setEffectsLibrary(EffectsLibrary library);
// The library in use.
const EffectsLibrary& effectsLibrary();

}  // namespace pixmoor
