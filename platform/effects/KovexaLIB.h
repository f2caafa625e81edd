#pragma once

// The effects library: every effect routine the effect tasks call, linked into the program.
//
// Each routine is called as (destination, source, its arguments...) and
//  - fills the whole destination with the effect of the whole source, at the source's size, as
//    QImage::Format_RGB32 (a source of another format is read through a converted copy; alpha
//    is not kept, as on the device contexts the tasks were written for);
//  - reuses the destination's memory when it already has that size and format;
//  - never changes the source (a destination that shares the source's data is detached first);
//  - makes the destination null for a null or empty source;
//  - accepts any argument value: each routine clamps its arguments into the range where they
//    mean something, so a damaged task row can never make it loop for long or allocate much.
// Colours are OLE colours (0x00BBGGRR, or 0x800000nn for system colour nn, see OleColor.h).
// Routines that use chance take a seed as their last argument: the same seed gives the same
// picture, and the default seed makes every run of a batch reproducible.
//
// The names are those the effect tasks call; the slider ranges noted are those of the task
// panels, and every amount beyond them is clamped to a sensible bound.

#include <QImage>

#include <cstdint>

namespace pixmoor::effects {

using Seed = std::uint32_t;
inline constexpr Seed kDefaultSeed = 0x5eed1234u;

// Colour and tone --------------------------------------------------------------------------

// Saturation change: -255 makes the picture grey, 0 keeps it, 512 triples the colourfulness.
void KovexaLIB_Saturation(QImage& dst, const QImage& src, std::int32_t amount);
// Gamma correction: gamma 1 keeps the picture, above 1 brightens, below 1 darkens (0 counts as
// 0.1, the strongest darkening).
void KovexaLIB_Gamma(QImage& dst, const QImage& src, float gamma);
// Colour balance: moves the mid-tones of each channel by -255..255 (black and white stay).
void KovexaLIB_ColorBalance(QImage& dst, const QImage& src, std::int32_t red, std::int32_t green,
                            std::int16_t blue);
// Hue rotation by `degrees` around the grey axis.
void KovexaLIB_Hue(QImage& dst, const QImage& src, std::int32_t degrees);
// Posterize: 0 keeps all 256 levels per channel, 255 leaves two (black or full).
void KovexaLIB_ReduceColors(QImage& dst, const QImage& src, std::int32_t amount);
// Shifts horizontal bands of the picture sideways by up to `distance` pixels, wrapping round.
void KovexaLIB_Shift(QImage& dst, const QImage& src, std::int32_t distance,
                     Seed seed = kDefaultSeed);
// Lifts the mid-tones by up to `amount` levels, keeping black and white.
void KovexaLIB_MediumTones(QImage& dst, const QImage& src, std::int32_t amount);
// Grey scale (luminance, ITU-R BT.601 weights) moved by `brightness` (-255..255).
void KovexaLIB_GrayScale(QImage& dst, const QImage& src, std::int32_t brightness);
// Classic sepia toning.
void KovexaLIB_Sepia(QImage& dst, const QImage& src);
// Lights the picture with a light of `colour`; `amount` 0..255 is its strength (screen blend).
void KovexaLIB_AmbientLight(QImage& dst, const QImage& src, std::int32_t colour,
                            std::int32_t amount);
// Tones the picture in `colour` (shadows black, highlights white, mid-tones in the colour);
// `amount` 0..255 mixes the toned picture over the original.
void KovexaLIB_Tone(QImage& dst, const QImage& src, std::int32_t colour, std::int32_t amount);
// Negative of every pixel whose luminance is at least `threshold` (0 inverts the whole
// picture), fading to the original over the 32 levels below the threshold (from 288 up nothing
// is inverted).
void KovexaLIB_Invert(QImage& dst, const QImage& src, std::int32_t threshold);
// Solarize: mode 0 inverts the channel values from 128 up, any other mode those below 128.
void KovexaLIB_Solarize(QImage& dst, const QImage& src, std::int32_t mode);
// Rubber stamp: black and white, white where the slightly smoothed luminance is above
// `threshold` (0..255).
void KovexaLIB_Stamp(QImage& dst, const QImage& src, std::int32_t threshold);

// Blurs ------------------------------------------------------------------------------------

// 3 x 3 box blur.
void KovexaLIB_Blur(QImage& dst, const QImage& src);
// Edge-preserving blur: averages the 5 x 5 neighbours whose luminance differs from the pixel's
// by at most `threshold`.
void KovexaLIB_SmartBlur(QImage& dst, const QImage& src, std::int32_t threshold);
// Heavy blur: the result of `passes` box blurs of `radius` (0..10 on the panel), done as the
// equivalent Gaussian. `clampEdges` non-zero extends the border pixels, zero wraps round.
void KovexaLIB_AdvancedBlur(QImage& dst, const QImage& src, std::int16_t radius,
                            std::int32_t passes, std::int32_t clampEdges);
// Soft blur: 5 x 5 binomial kernel.
void KovexaLIB_SoftnerBlur(QImage& dst, const QImage& src);
// Motion blur along `angle` degrees (0 is horizontal, counter-clockwise) over `distance` px.
void KovexaLIB_MotionBlur(QImage& dst, const QImage& src, double angle, std::int32_t distance);
// Gaussian blur whose radius (standard deviation) is `radius` pixels.
void KovexaLIB_FarBlur(QImage& dst, const QImage& src, std::int32_t radius);
// Spin blur around the centre over `degrees` of arc.
void KovexaLIB_RadialBlur(QImage& dst, const QImage& src, std::int32_t degrees);
// Zoom blur towards the centre; `amount` 0..200 gives streaks up to a fifth of the distance to
// the centre.
void KovexaLIB_ZoomBlur(QImage& dst, const QImage& src, std::int32_t amount);

// Distortions ------------------------------------------------------------------------------

// Sine waves: rows move sideways by up to `amplitudeX` px and columns up and down by up to
// `amplitudeY` px, with `waves` periods across the picture; `wrap` non-zero wraps round the
// edges, zero extends them.
void KovexaLIB_Waves(QImage& dst, const QImage& src, std::int32_t amplitudeX,
                     std::int32_t amplitudeY, std::uint8_t waves, std::int32_t wrap);
// Square waves: bands of the picture move by +/-`amplitude` px, `waves` periods across it;
// `direction` 0 moves rows sideways, 2 moves columns, anything else does both (blocks).
void KovexaLIB_BlockWaves(QImage& dst, const QImage& src, std::int16_t amplitude,
                          std::int16_t waves, std::int32_t direction);
// Ripples round the centre: `ripples` rings from the centre to the corners, moving pixels by up
// to `amplitude` px.
void KovexaLIB_CircularWaves(QImage& dst, const QImage& src, std::int16_t ripples,
                             std::int16_t amplitude);
// Water ripples: as CircularWaves, fading towards the corners and shaded by their slope.
void KovexaLIB_CircularWavesEx(QImage& dst, const QImage& src, std::int16_t ripples,
                               std::int16_t amplitude);
// Fish-eye lens: positive strengths bulge the centre, negative ones pinch it (-255..255).
void KovexaLIB_FishEyeEx(QImage& dst, const QImage& src, double strength);
// Twirl inside the inscribed circle: `amount` 100 turns the centre once round (-100..100).
void KovexaLIB_Twirl(QImage& dst, const QImage& src, std::int32_t amount);
// Swirl over the whole picture, strongest at the centre and fading outwards (-255..255).
void KovexaLIB_Swirl(QImage& dst, const QImage& src, std::int32_t amount);
// Caricature: enlarges the upper middle of the picture (where a face usually is).
void KovexaLIB_Caricature(QImage& dst, const QImage& src);
// Polar coordinates: mode 0 bends the picture into a disc (top row at the centre), any other
// mode unrolls a disc back into rows.
void KovexaLIB_PolarCoordinates(QImage& dst, const QImage& src, std::int32_t mode);
// Cylinder: positive strengths wrap the picture round a convex cylinder, negative ones into a
// concave one (-30..30).
void KovexaLIB_Cilindrical(QImage& dst, const QImage& src, double strength);
// Melting: columns run down by varying amounts, like wet paint.
void KovexaLIB_Melt(QImage& dst, const QImage& src, Seed seed = kDefaultSeed);

// Edges and relief -------------------------------------------------------------------------

// Grey emboss; negative depths engrave (-2.55..2.55 on the panel).
void KovexaLIB_Emboss(QImage& dst, const QImage& src, float depth);
// Glowing coloured edges on black: `intensity` 0..5, glow radius `glow` px.
void KovexaLIB_Neon(QImage& dst, const QImage& src, std::int16_t intensity, std::int32_t glow);
// Coloured edges on white: `intensity` 0..5; differences taken `step` px apart.
void KovexaLIB_FindEdges(QImage& dst, const QImage& src, std::int16_t intensity,
                         std::int32_t step);
// Metallic sheen: the luminance, embossed, mapped through `bands` reflection bands shifted by
// `shift` levels; `tint` 1 silver, 2 gold, 3 ice.
void KovexaLIB_Metallic(QImage& dst, const QImage& src, std::int32_t bands, std::int32_t shift,
                        std::int32_t tint);
// Coloured relief: the picture with light from the top left on its edges.
void KovexaLIB_Relief(QImage& dst, const QImage& src);

// Textures and noise -----------------------------------------------------------------------

// Scatters points of `colour`; `density` 2..102 is the share of covered area in tenths of a per
// cent.
void KovexaLIB_RandomicalPoints(QImage& dst, const QImage& src, std::int32_t density,
                                std::int32_t colour, Seed seed = kDefaultSeed);
// Canvas weave over the picture; `threadWidth` in pixels (2 at least).
void KovexaLIB_Canvas(QImage& dst, const QImage& src, std::int32_t threadWidth);
// Drifting fog; `density` 0..127.
void KovexaLIB_Fog(QImage& dst, const QImage& src, std::int32_t density,
                   Seed seed = kDefaultSeed);
// Rough stone surface lit from the top left; `depth` 0..6.
void KovexaLIB_Rock(QImage& dst, const QImage& src, std::int32_t depth, Seed seed = kDefaultSeed);
// Noise of up to +/-`amount` levels: coloured for positive amounts, grey for negative ones.
void KovexaLIB_ColorRandomize(QImage& dst, const QImage& src, std::int32_t amount,
                              Seed seed = kDefaultSeed);
// Frosted glass: each pixel seen through random displacements of up to `radius` px.
void KovexaLIB_FrostGlass(QImage& dst, const QImage& src, std::int32_t radius,
                          Seed seed = kDefaultSeed);
// Diffuse: each pixel taken from a random neighbour within 2 px.
void KovexaLIB_Diffuse(QImage& dst, const QImage& src, Seed seed = kDefaultSeed);
// Rain drops: `count` drops up to `size` thousandths of the shorter side across, each a small
// lens magnifying by up to `strength` per cent.
void KovexaLIB_RainDrops(QImage& dst, const QImage& src, std::int32_t count, std::int32_t size,
                         std::int32_t strength, Seed seed = kDefaultSeed);

// Blocks and tiles -------------------------------------------------------------------------

// Oil painting: each pixel takes the mean colour of the most frequent of `levels` luminance
// levels within a brush of radius `brush` + 1.
void KovexaLIB_OilPaint(QImage& dst, const QImage& src, std::int32_t brush, std::int32_t levels);
// Mosaic of `blockSize` x `blockSize` squares of their mean colour (below 2: unchanged).
void KovexaLIB_Mosaic(QImage& dst, const QImage& src, std::int32_t blockSize);
// Tiles: `across` x `down` tiles, each moved by up to `maxOffset` per cent of its size, on
// black.
void KovexaLIB_Tile(QImage& dst, const QImage& src, std::int32_t across, std::int32_t down,
                    std::int32_t maxOffset, Seed seed = kDefaultSeed);
// Fragment: the mean of four copies moved `distance` px up, down, left and right.
void KovexaLIB_Fragment(QImage& dst, const QImage& src, std::int32_t distance);

// Geometry and frames ----------------------------------------------------------------------

// Raised 3D border: a bevel `width` px wide per 400 px of the shorter side (at least `width`).
void KovexaLIB_Make3DEffect(QImage& dst, const QImage& src, std::int32_t width);
// Four half-size mirrored copies meeting at the centre.
void KovexaLIB_FourCorners(QImage& dst, const QImage& src);
// Rolls the picture by half its width and height, wrapping round.
void KovexaLIB_Roll(QImage& dst, const QImage& src);

}  // namespace pixmoor::effects
