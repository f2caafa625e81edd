/*
 * Simulates and draws a fireworks show. RocketShow launches rockets into a table of reusable
 * slots, and each tick moves every slot: a rocket climbs to its target, bursts into a pattern of
 * sparks, and the sparks fly, fade and finally free the slot by setting Y to -1. Bright sparks are
 * gathered as window points, which WindowSparks lays over an image and takes back at the next
 * call; rising rockets and fading sparks are drawn into the surface itself. subBlend draws a
 * surface back towards a picture. Random numbers come from a RandomSource that is passed in, so
 * the order of the draws determines the show.
 */
#include "plugins/screensavers/Fireworks/Fireworks.h"

#include "platform/effects/OleColor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixmoor::fireworks {
namespace {

constexpr int kMonoBase = 100;     // n = Int(Rnd * 100) + 100
constexpr int kLifeBase = 20;      // Life = Int(Rnd * 20) + 20
constexpr double kMaxSpeed = 5.0;  // v = Rnd * 5
constexpr int kShapeLife = 50;     // Life of the drawn patterns
constexpr int kSmileyLast = 52;    // sparks 0 to 52
constexpr int kShapeLast = 50;     // star and spiral: sparks 0 to 50
constexpr double kDrag = 1.05;     // velocities are divided by this every tick
constexpr double kGravity = 0.05;  // added to DY in the bright phase
constexpr double kSinking = 0.1;   // added to Y in the fading phase
constexpr std::int32_t kWhite = 0xFFFFFF;

RandomSource generatorFrom(std::uint32_t seed) {
    // Held by shared pointer, so copies of the returned source continue one common sequence
    // instead of each repeating it.
    auto engine = std::make_shared<std::mt19937>(seed);
    // 32 bits take a single draw of the engine per call and give a value from 0 up to, but not
    // including, 1.
    return [engine] { return std::generate_canonical<double, 32>(*engine); };
}

// A spark leaving the rocket at speed v and angle a (degrees; positive angles point down).
tParticle sparkAt(const tRocket& rocket, double speed, double angle, std::int16_t life,
                  std::int32_t colour) {
    tParticle spark;
    spark.X = rocket.X;
    spark.Y = rocket.Y;
    // Speed 2 at -90 degrees gives DX 0 and DY -2, which is straight up, as Y grows downwards.
    spark.DX = float(speed * std::cos(angle / kDegreesPerRadian));
    spark.DY = float(speed * std::sin(angle / kDegreesPerRadian));
    spark.Life = life;
    spark.Color = colour;
    return spark;
}

void burstOfRandomSparks(tRocket& rocket, bool ownColours, const RandomSource& rnd) {
    // The last index is 100 to 199, so a burst has 101 to 200 sparks.
    const int last = int(rnd() * 100) + kMonoBase;
    rocket.Particles.clear();
    rocket.Particles.reserve(std::size_t(last) + 1);
    for (int i = 0; i <= last; ++i) {
        // Life, speed, angle and colour are drawn in separate statements to fix their order.
        // Inside the call's argument list the order would be up to the compiler, and the same seed
        // could give another show.
        const auto life = std::int16_t(int(rnd() * 20) + kLifeBase);
        const double speed = rnd() * kMaxSpeed;
        const double angle = rnd() * 360;
        const std::int32_t colour = ownColours ? fncRandomColour(rnd) : rocket.Color;
        rocket.Particles.push_back(sparkAt(rocket, speed, angle, life, colour));
    }
}

// The pattern comes from speed and angle alone: the face flies at speed 3, mouth and eyes at 2 and
// so stay inside it. The mouth runs from about 25 degrees (i = 36) to about 169 (i = 50), which is
// the lower half; the eyes lie above, mirrored about the vertical.
void burstOfSmiley(tRocket& rocket) {
    rocket.Particles.clear();
    for (int i = 0; i <= kSmileyLast; ++i) {
        double speed = 2;
        double angle = 0;
        if (i <= 35) {
            speed = 3;
            angle = (360.0 / 35) * (i + 1);  // the face
        } else if (i <= 50) {
            angle = (360.0 / 35) * i + 15;  // the mouth
        } else {
            angle = i == 51 ? -55 : -125;  // the eyes
        }
        rocket.Particles.push_back(sparkAt(rocket, speed, angle, kShapeLife, rocket.Color));
    }
}

// Star and spiral: sparks getting faster along the index, turning by `step` degrees each.
void burstOfArms(tRocket& rocket, double step, double turn) {
    rocket.Particles.clear();
    // Speeds run from 0 to 5.0. At 72 degrees a step, every fifth spark shares an angle, which
    // makes the five arms of the star; at 14.4 degrees, 25 sparks make one turn, so the spiral
    // winds about twice.
    for (int i = 0; i <= kShapeLast; ++i)
        rocket.Particles.push_back(
            sparkAt(rocket, i * 0.1, step * (i + 1) + turn, kShapeLife, rocket.Color));
}

// Life counts down through two phases. While it is at least 1 the spark is bright, is pulled down
// and goes to the window points; below that it drifts at random, sinks and is drawn into the
// surface until it reaches kDeadLife. Each step moves the spark by its present velocity and only
// then slows it.
void stepSparks(tRocket& rocket, const RandomSource& rnd, const Canvas& canvas) {
    int dead = 0;
    for (tParticle& spark : rocket.Particles) {
        if (spark.Life >= 1) {
            --spark.Life;
            spark.X = float(double(spark.X) + spark.DX);
            spark.Y = float(double(spark.Y) + spark.DY);
            spark.DX = float(spark.DX / kDrag);
            spark.DY = float(spark.DY / kDrag + kGravity);
            if (canvas.windowPoints)
                canvas.windowPoints->push_back(
                    {QPoint(int(std::nearbyint(spark.X)), int(std::nearbyint(spark.Y))),
                     effects::pixelOfOleColor(spark.Color)});
        } else if (spark.Life <= kDeadLife) {
            spark.Dead = -1;
            ++dead;
        } else {
            --spark.Life;
            spark.X = float(double(spark.X) + spark.DX + (0.5 - rnd()));
            spark.Y = float(double(spark.Y) + spark.DY + kSinking);
            spark.DX = float(spark.DX / kDrag);
            if (canvas.surface)
                subSetPixel(*canvas.surface, spark.X, spark.Y, spark.Color);
        }
    }
    // One spark may still be alive: of 51, 50 dead ones are enough. Y = -1 is the mark by which
    // subLaunchRocket finds a free slot.
    if (dead >= int(rocket.Particles.size()) - 1)
        rocket.Y = -1;
}

// One row of the blend, byte by byte (the alpha bytes are equal and stay): what remains of the
// difference, |d| x keep / 255 cut toward zero, with the exact division (m + 1 + m / 256) / 256.
void blendBytesFireworks(std::uint8_t* target, const std::uint8_t* source, qsizetype bytes,
                         std::uint16_t keep) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i factor = _mm_set1_epi16(short(keep));
    const auto remains = [&](__m128i difference) {
        const __m128i m = _mm_mullo_epi16(difference, factor);
        // Unsigned 16 bits suffice: the largest product is 255 x 255 = 65025, and with 1 and 254
        // added it reaches 65280. The shift must be the logical one, as such values would count as
        // negative in an arithmetic shift.
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
    };
    for (; i + 16 <= bytes; i += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i above = _mm_subs_epu8(t, s);  // t - s where t > s, else 0
        const __m128i below = _mm_subs_epu8(s, t);
        // The saturating subtractions leave at least one side 0 in each byte, so joining them
        // gives the absolute difference.
        const __m128i difference = _mm_or_si128(above, below);
        const __m128i q = _mm_packus_epi16(remains(_mm_unpacklo_epi8(difference, zero)),
                                           remains(_mm_unpackhi_epi8(difference, zero)));
        // All ones where the target is not above the source: there the rest is subtracted from the
        // source, elsewhere it is added. The bytes are compared with zero because SSE2 has no
        // unsigned byte comparison.
        const __m128i notAbove = _mm_cmpeq_epi8(above, zero);
        const __m128i result = _mm_or_si128(_mm_and_si128(notAbove, _mm_sub_epi8(s, q)),
                                            _mm_andnot_si128(notAbove, _mm_add_epi8(s, q)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), result);
    }
#endif
    // Finishes the bytes left over from the blocks of 16, or does the whole row without SSE2, by
    // the same formula. Source 100, target 200 and keep 200 give m = 20000, q = 20079 >> 8 = 78
    // and the result 178.
    for (; i < bytes; ++i) {
        const std::uint16_t s = source[i];
        const std::uint16_t t = target[i];
        const bool above = t > s;
        const auto difference = std::uint16_t(above ? t - s : s - t);
        const auto m = std::uint16_t(difference * keep);
        const auto q = std::uint16_t((m + 1 + (m >> 8)) >> 8);
        target[i] = std::uint8_t(above ? s + q : s - q);
    }
}

}  // namespace

RandomSource fncClockSeededRandom() {
    return generatorFrom(
        std::uint32_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// 5489 is the default seed of std::mt19937, so each source made here starts the same sequence.
RandomSource fncUnseededRandom() {
    return generatorFrom(5489u);
}

std::int32_t fncRandomColour(const RandomSource& rnd) {
    return std::int32_t(rnd() * kColourRange);
}

void subBurst(tRocket& rocket, int pattern, const RandomSource& rnd) {
    switch (pattern) {
        case MonoColor:
            burstOfRandomSparks(rocket, false, rnd);
            break;
        case MultiColors:
            burstOfRandomSparks(rocket, true, rnd);
            break;
        case Smiley:
            burstOfSmiley(rocket);
            break;
        // The star turns by whole degrees, the spiral by any fraction of one.
        case Star:
            burstOfArms(rocket, 360.0 / 5, double(int(rnd() * 360)));
            break;
        case Spiral:
            burstOfArms(rocket, 360.0 / 25, rnd() * 360);
            break;
        default:
            // Leaves before Exploded is set, so an unknown pattern keeps the rocket flying.
            return;
    }
    rocket.Exploded = -1;
}

// With Y 100, speed 5 and TargetY 90 the rocket is drawn at 95 and 90 and may burst at 85. If the
// choice is negative it climbs on and chooses again at the next tick.
void subUpdateRocket(tRocket& rocket, std::int16_t speed, const PatternChoice& choose,
                     const RandomSource& rnd, const Canvas& canvas) {
    if (rocket.Exploded != 0) {
        stepSparks(rocket, rnd, canvas);
        return;
    }
    rocket.Y = float(double(rocket.Y) - speed);
    if (rocket.Y >= rocket.TargetY) {
        if (canvas.surface)
            subSetPixel(*canvas.surface, rocket.X, rocket.Y, kWhite);
        return;
    }
    const int pattern = choose(rnd);
    if (pattern >= 0)
        subBurst(rocket, pattern, rnd);
}

// Writes a whole QRgb, so the surface needs a 32-bit pixel format.
void subSetPixel(QImage& surface, double x, double y, std::int32_t oleColour) {
    const double px = std::nearbyint(x);
    const double py = std::nearbyint(y);
    // Checked while still floating point, because converting a value beyond the range of int is
    // undefined; the negated form also drops a NaN.
    if (!(px >= 0 && py >= 0 && px < surface.width() && py < surface.height()))
        return;
    auto* row = reinterpret_cast<QRgb*>(surface.scanLine(int(py)));
    row[int(px)] = effects::pixelOfOleColor(oleColour);
}

void subBlend(QImage& surface, const QImage& picture, std::uint8_t alpha) {
    if (surface.size() != picture.size() || surface.format() != QImage::Format_RGB32 ||
        picture.format() != QImage::Format_RGB32)
        return;
    // Alpha 255 keeps nothing of the difference and gives the picture itself; alpha 0 keeps all of
    // it and leaves the surface unchanged.
    const auto keep = std::uint16_t(255 - alpha);
    const qsizetype bytes = qsizetype(surface.width()) * 4;
    for (int y = 0; y < surface.height(); ++y)
        blendBytesFireworks(surface.scanLine(y), picture.constScanLine(y), bytes, keep);
}

QRect WindowSparks::subShow(QImage& image, const std::vector<WindowPoint>& points,
                            const QRect& covered) {
    QRect changed;
    const QRect area = image.rect();
    // Undone last to first: if two points hit one pixel, the second saved the colour of the first,
    // and only the backward order ends on the original colour.
    for (auto it = covered_.rbegin(); it != covered_.rend(); ++it) {
        // The image may be smaller than at the call before, so a saved point can now lie outside
        // it.
        if (area.contains(it->at))
            image.setPixel(it->at, it->colour);
        changed |= QRect(it->at, QSize(1, 1));
    }
    covered_.clear();
    for (const WindowPoint& point : points) {
        if (!area.contains(point.at) || covered.contains(point.at))
            continue;
        // The old colour must be saved before the point is drawn over it.
        covered_.push_back({point.at, image.pixel(point.at)});
        image.setPixel(point.at, point.colour);
        changed |= QRect(point.at, QSize(1, 1));
    }
    return changed;
}

RocketShow::RocketShow(RandomSource rnd)
    : rnd_(std::move(rnd)),
      choose_([this](const RandomSource& r) { return fncChoosePattern(r); }) {}

int RocketShow::fncChoosePattern(const RandomSource& rnd) const {
    // A draw that is switched off or beyond the patterns gives -1, which puts the burst off to a
    // later tick rather than picking another pattern now.
    const int pattern = int(rnd() * 6);
    if (pattern >= kPatternCount || Switches[std::size_t(pattern)] == 0)
        return -1;
    return pattern;
}

// Takes the first freed slot and lengthens the table only when there is none, so the table grows
// no further than the number of rockets in use at once requires.
void RocketShow::subLaunchRocket(int width, int height) {
    const int last = LastRocket;
    int slot = -1;
    for (int i = 0; i <= last; ++i) {
        if (Rockets[std::size_t(i)].Y == -1.0f) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        if (LastRocket >= kMaxRockets - 1)
            return;  // the 16-bit table is full
        ++LastRocket;
        Rockets.resize(std::size_t(LastRocket) + 1);
        slot = LastRocket;
    }
    tRocket& rocket = Rockets[std::size_t(slot)];
    rocket.X = float(int(rnd_() * width));
    // One row below the visible area; the rocket comes into view with its first step up.
    rocket.Y = float(height);
    // Clamped before the cast because TargetY has only 16 bits.
    rocket.TargetY = std::int16_t(std::clamp(std::nearbyint(rnd_() * height), -32768.0, 32767.0));
    rocket.Color = fncRandomColour(rnd_);
    rocket.Exploded = 0;
    // These blank sparks are never stepped: with Exploded 0 the rocket only climbs, and each burst
    // pattern clears the list before filling it.
    rocket.Particles.assign(11, tParticle{});
}

void RocketShow::subTick(const Canvas& canvas) {
    const int last = LastRocket;
    // Freed slots are stepped as well, since Exploded stays set until the next launch; a last
    // living spark can thus go on fading.
    for (int i = 0; i <= last; ++i)
        subUpdateRocket(Rockets[std::size_t(i)], RocketSpeed, choose_, rnd_, canvas);
}

}  // namespace pixmoor::fireworks
