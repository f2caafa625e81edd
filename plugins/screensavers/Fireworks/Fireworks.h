#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The fireworks engine: rockets that rise, burst into sparks of one of five patterns, and
// sparks that move, sink and fade. Headless: it draws into a surface image and reports the
// points it sets on the window; the random numbers come from the caller.
namespace pixmoor::fireworks {

// One spark. Life counts the bright ticks left, then on below 0 through the fading phase.
struct tParticle {
    float X = 0;
    float Y = 0;
    float DX = 0;
    float DY = 0;
    std::int16_t Life = 0;
    std::int16_t Dead = 0;
    std::int32_t Color = 0;  // 0x00BBGGRR
};

// One rocket. Y exactly -1 marks a free slot.
struct tRocket {
    float X = 0;
    float Y = 0;
    std::int16_t TargetY = 0;
    std::int32_t Color = 0;     // 0x00BBGGRR
    std::int16_t Exploded = 0;  // 0 while rising, -1 after the burst
    std::vector<tParticle> Particles;
};

// Uniform random numbers in [0, 1).
using RandomSource = std::function<double()>;
// A generator seeded from the clock.
RandomSource fncClockSeededRandom();
// A generator that gives the same sequence in every run.
RandomSource fncUnseededRandom();

// The burst patterns, by the index the random draw gives.
enum Pattern : int { MonoColor = 0, Smiley = 1, Star = 2, Spiral = 3, MultiColors = 4 };
inline constexpr int kPatternCount = 5;
// The pattern a burst takes, or -1 for no burst in this tick.
using PatternChoice = std::function<int(const RandomSource&)>;

// Degrees become radians by this divisor.
inline constexpr double kDegreesPerRadian = 57.3;
// The largest colour a launch draws: Int(Rnd * 16777215).
inline constexpr double kColourRange = 16777215.0;
// Ticks a spark fades after its bright phase; at -40 it is dead.
inline constexpr std::int16_t kDeadLife = -40;

// A point set on the window itself (window pixels), shown until the window is next repainted.
struct WindowPoint {
    QPoint at;
    QRgb colour;
};

// Where a rocket step draws: the surface (points outside it are dropped) and the window.
struct Canvas {
    QImage* surface = nullptr;  // Format_RGB32
    std::vector<WindowPoint>* windowPoints = nullptr;
};

// Int(Rnd * 16777215): a random colour 0x00BBGGRR.
std::int32_t fncRandomColour(const RandomSource& rnd);

// Replaces the rocket's sparks by those of `pattern`, all starting at the rocket, and marks it
// exploded. The random numbers are drawn in the pattern's order.
void subBurst(tRocket& rocket, int pattern, const RandomSource& rnd);

// One tick of one rocket: a rising rocket climbs `speed` pixels and either shows its white
// point (still at or below its target) or bursts in the pattern `choose` gives (none: it
// climbs on); an exploded rocket steps its sparks through the bright, fading and dead phases
// and frees its slot (Y = -1) once all sparks but at most one are dead.
void subUpdateRocket(tRocket& rocket, std::int16_t speed, const PatternChoice& choose,
                     const RandomSource& rnd, const Canvas& canvas);

// Sets the surface pixel nearest (x, y) to the colour 0x00BBGGRR; outside the surface nothing.
void subSetPixel(QImage& surface, double x, double y, std::int32_t oleColour);

// The per-tick fade: every pixel of `surface` moves `alpha` / 255 of the way to the same pixel
// of `picture` (both Format_RGB32 of one size). Integer rounding: the difference that remains,
// (picture - surface) * (255 - alpha) / 255, is cut toward zero, so each channel moves at least
// one step while it differs and alpha 255 gives the picture exactly.
void subBlend(QImage& surface, const QImage& picture, std::uint8_t alpha);

// The points a tick sets on a window's own drawing. They stay until the next tick, which puts
// back what they covered: the window's repaint after each tick.
class WindowSparks {
public:
    // Restores the pixels under the last tick's points, sets `points` into `image` and returns
    // the rectangle to repaint. Points outside the image, or inside `covered` (where a child
    // window hides them), are dropped.
    QRect subShow(QImage& image, const std::vector<WindowPoint>& points, const QRect& covered);

private:
    std::vector<WindowPoint> covered_;
};

// The rockets of the screensaver: a table that only grows (slots are reused), the launch and
// the tick.
class RocketShow {
public:
    // The table's bound: a 16-bit highest index.
    static constexpr int kMaxRockets = 32768;

    explicit RocketShow(RandomSource rnd);
    RocketShow(const RocketShow&) = delete;
    RocketShow& operator=(const RocketShow&) = delete;

    std::vector<tRocket> Rockets;
    std::int16_t LastRocket = -1;
    std::int16_t RocketSpeed = 20;
    // The five pattern switches, by pattern index; non-zero is on.
    std::array<std::uint8_t, kPatternCount> Switches{1, 0, 0, 0, 1};

    // Starts a rocket at a random place of the bottom edge of a window of `width` x `height`
    // pixels in the first free slot (or a new one). With the table full, nothing starts.
    void subLaunchRocket(int width, int height);
    // Steps every slot up to LastRocket, free ones too.
    void subTick(const Canvas& canvas);
    // The pattern a rising rocket bursts in: Int(Rnd * 6), none for 5 or a switched-off one.
    int fncChoosePattern(const RandomSource& rnd) const;

private:
    RandomSource rnd_;
    PatternChoice choose_;
};

}  // namespace pixmoor::fireworks
