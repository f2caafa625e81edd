// The fireworks engine on its own: the burst patterns, the life of a spark, the freeing of
// rocket slots, the delayed burst and the per-tick blend.
#include "plugins/screensavers/Fireworks/Fireworks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <random>

using namespace pixmoor::fireworks;

namespace {

// Random numbers from a list, then `rest` for ever; counts what was drawn.
struct Script {
    std::deque<double> values;
    double rest = 0.0;
    int drawn = 0;
};
RandomSource scripted(const std::shared_ptr<Script>& script) {
    return [script] {
        ++script->drawn;
        if (script->values.empty())
            return script->rest;
        const double v = script->values.front();
        script->values.pop_front();
        return v;
    };
}
std::shared_ptr<Script> script(std::deque<double> values, double rest = 0.0) {
    return std::make_shared<Script>(Script{std::move(values), rest, 0});
}

tRocket rocketAt(float x, float y, std::int32_t colour = 0x0000FF) {
    tRocket r;
    r.X = x;
    r.Y = y;
    r.Color = colour;
    return r;
}

double angleOf(const tParticle& p) {
    return std::atan2(double(p.DY), double(p.DX)) * 57.3;
}

PatternChoice always(int pattern) {
    return [pattern](const RandomSource&) { return pattern; };
}

}  // namespace

TEST(FireworksBurst, EachPatternGivesItsSparks) {
    struct Case {
        int pattern;
        std::deque<double> draws;
        std::size_t sparks;
        int randomDraws;
    };
    // Mono and Multi: n = Int(0.5 * 100) + 100 = 150, so 151 sparks of three (four) draws each.
    const Case cases[] = {
        {MonoColor, {0.5}, 151, 1 + 151 * 3},
        {MultiColors, {0.5}, 151, 1 + 151 * 4},
        {MonoColor, {0.999999}, 200, 1 + 200 * 3},
        {MonoColor, {0.0}, 101, 1 + 101 * 3},
        {Smiley, {}, 53, 0},
        {Star, {0.0}, 51, 1},
        {Spiral, {0.0}, 51, 1},
    };
    for (const Case& c : cases) {
        auto s = script(c.draws, 0.25);
        tRocket rocket = rocketAt(300, 200);
        subBurst(rocket, c.pattern, scripted(s));
        EXPECT_EQ(rocket.Particles.size(), c.sparks) << c.pattern;
        EXPECT_EQ(s->drawn, c.randomDraws) << c.pattern;
        EXPECT_EQ(rocket.Exploded, -1);
        for (const tParticle& p : rocket.Particles) {
            EXPECT_EQ(p.X, 300.0f);
            EXPECT_EQ(p.Y, 200.0f);
            EXPECT_EQ(p.Dead, 0);
        }
    }
}

TEST(FireworksBurst, RandomSparksDrawLifeSpeedAngleAndColourInThatOrder) {
    // n draw, then spark 0: Life 0.5 -> 30, speed 0.4 -> 2, angle 0.25 -> 90 degrees
    // (straight down), colour 0.5 -> 8388607; spark 1 takes the rest (0.0).
    auto s = script({0.0, 0.5, 0.4, 0.25, 0.5}, 0.0);
    tRocket rocket = rocketAt(10, 10, 0x123456);
    subBurst(rocket, MultiColors, scripted(s));
    const tParticle& first = rocket.Particles[0];
    EXPECT_EQ(first.Life, 30);
    EXPECT_NEAR(first.DX, 2 * std::cos(90 / 57.3), 1e-6);
    EXPECT_NEAR(first.DY, 2 * std::sin(90 / 57.3), 1e-6);
    EXPECT_EQ(first.Color, 8388607);
    EXPECT_EQ(rocket.Particles[1].Life, 20);
    EXPECT_EQ(rocket.Particles[1].Color, 0);
    // The same draws without colours: every spark has the rocket's.
    s = script({0.0, 0.5, 0.4, 0.25}, 0.0);
    subBurst(rocket, MonoColor, scripted(s));
    for (const tParticle& p : rocket.Particles)
        EXPECT_EQ(p.Color, 0x123456);
}

TEST(FireworksBurst, DrawnPatternsLeaveInTheirDirections) {
    // Speed v and angle a in degrees, turned into radians by dividing by 57.3.
    const auto expectSpark = [](const tParticle& p, double v, double a, int i) {
        EXPECT_NEAR(p.DX, v * std::cos(a / 57.3), 1e-5) << i;
        EXPECT_NEAR(p.DY, v * std::sin(a / 57.3), 1e-5) << i;
    };
    tRocket smiley = rocketAt(0, 0);
    subBurst(smiley, Smiley, scripted(script({})));
    for (int i = 0; i <= 35; ++i)
        expectSpark(smiley.Particles[i], 3, (360.0 / 35) * (i + 1), i);
    for (int i = 36; i <= 50; ++i)
        expectSpark(smiley.Particles[i], 2, (360.0 / 35) * i + 15, i);
    expectSpark(smiley.Particles[51], 2, -55, 51);
    expectSpark(smiley.Particles[52], 2, -125, 52);
    // Spark 0 and spark 35 leave the same way (57.3 is near enough to 180 / pi).
    EXPECT_NEAR(angleOf(smiley.Particles[0]), angleOf(smiley.Particles[35]), 0.05);
    for (const tParticle& p : smiley.Particles)
        EXPECT_EQ(p.Life, 50);

    // Star with s = 0: sparks 4, 9, 14... leave at whole turns, to the right (nearly: each
    // turn of 360 / 57.3 radians falls short of a full one); spark 0 has no speed.
    // Int(Rnd * 360) is whole: 0.9999 gives 359.
    tRocket star = rocketAt(0, 0);
    subBurst(star, Star, scripted(script({0.0})));
    for (int i : {4, 9, 14, 49}) {
        expectSpark(star.Particles[i], i * 0.1, 72.0 * (i + 1), i);
        EXPECT_NEAR(angleOf(star.Particles[i]), 0.0, 0.3) << i;
        EXPECT_GT(star.Particles[i].DX, 0.0f);
    }
    EXPECT_EQ(star.Particles[0].DX, 0.0f);
    EXPECT_EQ(star.Particles[0].DY, 0.0f);
    subBurst(star, Star, scripted(script({0.9999})));
    for (int i = 0; i <= 50; ++i)
        expectSpark(star.Particles[i], i * 0.1, 72.0 * (i + 1) + 359, i);

    // Spiral: the turn is not rounded.
    tRocket spiral = rocketAt(0, 0);
    subBurst(spiral, Spiral, scripted(script({0.5005})));
    for (int i = 0; i <= 50; ++i)
        expectSpark(spiral.Particles[i], i * 0.1, (360.0 / 25) * (i + 1) + 0.5005 * 360, i);
}

TEST(FireworksSparks, ASparkLivesItsBrightTicksThenFortyFadingTicks) {
    for (std::int16_t life : {1, 20, 39, 50}) {
        tRocket rocket = rocketAt(200, 50);
        rocket.Exploded = -1;
        rocket.Particles.assign(2, tParticle{200, 50, 0, 0, life, 0, 0x00FF00});
        rocket.Particles[1].Life = -40;  // already dead: one alive keeps the slot taken
        rocket.Particles[1].Dead = -1;
        QImage surface(400, 400, QImage::Format_RGB32);
        std::vector<WindowPoint> onWindow;
        int bright = 0;
        int fading = 0;
        auto s = script({}, 0.5);  // no jitter
        while (rocket.Particles[0].Dead == 0) {
            surface.fill(Qt::black);
            onWindow.clear();
            subUpdateRocket(rocket, 20, always(-1), scripted(s), {&surface, &onWindow});
            bright += int(onWindow.size());
            fading += surface.pixel(int(std::nearbyint(rocket.Particles[0].X)),
                                    int(std::nearbyint(rocket.Particles[0].Y))) == qRgb(0, 255, 0);
            ASSERT_LT(bright + fading, 200);
        }
        EXPECT_EQ(bright, life);
        EXPECT_EQ(fading, 40);
        EXPECT_EQ(rocket.Particles[0].Life, -40);
    }
}

TEST(FireworksSparks, BrightSparksMoveAndSinkFadingSparksDriftDown) {
    tRocket rocket = rocketAt(0, 0);
    rocket.Exploded = -1;
    rocket.Particles = {tParticle{10, 10, 2.1f, -1.05f, 1, 0, 0},
                        tParticle{10, 10, 2.1f, -1.05f, 0, 0, 0}};
    auto s = script({0.25}, 0.5);
    QImage surface(40, 40, QImage::Format_RGB32);
    std::vector<WindowPoint> onWindow;
    subUpdateRocket(rocket, 20, always(-1), scripted(s), {&surface, &onWindow});
    const tParticle& bright = rocket.Particles[0];
    EXPECT_FLOAT_EQ(bright.X, 12.1f);
    EXPECT_FLOAT_EQ(bright.Y, 8.95f);
    EXPECT_FLOAT_EQ(bright.DX, float(2.1f / 1.05));
    EXPECT_FLOAT_EQ(bright.DY, float(-1.05f / 1.05 + 0.05));
    ASSERT_EQ(onWindow.size(), 1u);
    EXPECT_EQ(onWindow[0].at, QPoint(12, 9));
    // Fading: X + DX + (0.5 - 0.25), Y + DY + 0.1, DX slows, DY stays.
    const tParticle& fading = rocket.Particles[1];
    EXPECT_FLOAT_EQ(fading.X, 12.35f);
    EXPECT_FLOAT_EQ(fading.Y, 9.05f);
    EXPECT_FLOAT_EQ(fading.DX, float(2.1f / 1.05));
    EXPECT_FLOAT_EQ(fading.DY, -1.05f);
    EXPECT_EQ(fading.Life, -1);
}

TEST(FireworksSlots, ABurstFreesItsSlotWhenAllSparksButOneAreDead) {
    tRocket rocket = rocketAt(5, 5);
    rocket.Exploded = -1;
    // Three sparks: two dead at once, one still fading.
    rocket.Particles = {tParticle{5, 5, 0, 0, -40, 0, 0}, tParticle{5, 5, 0, 0, -39, 0, 0},
                        tParticle{5, 5, 0, 0, 10, 0, 0}};
    subUpdateRocket(rocket, 20, always(-1), scripted(script({}, 0.5)), {});
    EXPECT_EQ(rocket.Y, 5.0f);  // one dead: the slot stays taken
    subUpdateRocket(rocket, 20, always(-1), scripted(script({}, 0.5)), {});
    EXPECT_EQ(rocket.Y, -1.0f);  // two of three dead
    // A freed slot is still stepped: its last spark goes on.
    const std::int16_t before = rocket.Particles[2].Life;
    subUpdateRocket(rocket, 20, always(-1), scripted(script({}, 0.5)), {});
    EXPECT_EQ(rocket.Particles[2].Life, before - 1);
    EXPECT_EQ(rocket.Exploded, -1);
}

TEST(FireworksSlots, LaunchingTakesTheFirstFreeSlotOrGrowsTheTable) {
    auto s = script({}, 0.5);
    RocketShow show(scripted(s));
    // X = Int(0.5 * 801) = 400, Y = 600, TargetY = 0.5 * 600, colour Int(0.5 * 16777215).
    show.subLaunchRocket(801, 600);
    ASSERT_EQ(show.LastRocket, 0);
    const tRocket& first = show.Rockets[0];
    EXPECT_EQ(first.X, 400.0f);
    EXPECT_EQ(first.Y, 600.0f);
    EXPECT_EQ(first.TargetY, 300);
    EXPECT_EQ(first.Color, 8388607);
    EXPECT_EQ(first.Exploded, 0);
    EXPECT_EQ(first.Particles.size(), 11u);
    show.subLaunchRocket(801, 600);
    show.subLaunchRocket(801, 600);
    EXPECT_EQ(show.LastRocket, 2);
    // Only a Y of exactly -1 frees a slot.
    show.Rockets[1].Y = -1;
    show.Rockets[2].Y = -1;
    show.Rockets[0].Y = -0.999f;
    show.subLaunchRocket(801, 600);
    EXPECT_EQ(show.LastRocket, 2);
    EXPECT_EQ(show.Rockets[1].Y, 600.0f);
    EXPECT_EQ(show.Rockets[2].Y, -1.0f);
    // TargetY rounds halves to even: 0.5 * 5 = 2.5 -> 2.
    show.Rockets[2].Y = 0;
    show.subLaunchRocket(801, 5);
    EXPECT_EQ(show.Rockets[3].TargetY, 2);
}

TEST(FireworksRising, TheRocketClimbsShowsItsPointAndBurstsOnceBelowItsTarget) {
    QImage surface(100, 100, QImage::Format_RGB32);
    surface.fill(Qt::black);
    tRocket rocket = rocketAt(50, 130);
    rocket.TargetY = 60;
    auto s = script({}, 0.0);
    int chosen = 0;
    const PatternChoice count = [&](const RandomSource&) {
        ++chosen;
        return chosen < 3 ? -1 : int(MonoColor);  // two ticks without a burst
    };
    // 130 -> 110: off the surface (its height is 100), nothing drawn.
    subUpdateRocket(rocket, 20, count, scripted(s), {&surface, nullptr});
    EXPECT_EQ(surface.pixel(50, 99), qRgb(0, 0, 0));
    // 90 and 70: white points on the surface.
    subUpdateRocket(rocket, 20, count, scripted(s), {&surface, nullptr});
    subUpdateRocket(rocket, 20, count, scripted(s), {&surface, nullptr});
    EXPECT_EQ(surface.pixel(50, 90), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(50, 70), qRgb(255, 255, 255));
    EXPECT_EQ(chosen, 0);
    // 50 is above the target: no burst twice (it climbs on, undrawn), then the burst.
    for (float expected : {50.0f, 30.0f, 10.0f}) {
        subUpdateRocket(rocket, 20, count, scripted(s), {&surface, nullptr});
        EXPECT_EQ(rocket.Y, expected);
    }
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(rocket.Exploded, -1);
    EXPECT_EQ(rocket.Particles[0].Y, 10.0f);
    EXPECT_EQ(surface.pixel(50, 50), qRgb(0, 0, 0));
}

TEST(FireworksRising, TheWhitePointIsDrawnOnlyOnTheSurface) {
    QImage surface(100, 100, QImage::Format_RGB32);
    for (float x : {100.0f, 99.5f, 150.0f, -0.6f}) {
        surface.fill(Qt::black);
        tRocket rocket = rocketAt(x, 60);
        subUpdateRocket(rocket, 10, always(-1), scripted(script({})), {&surface, nullptr});
        EXPECT_EQ(QImage(surface).bits()[0], 0) << x;
        int white = 0;
        for (int px = 0; px < 100; ++px)
            white += surface.pixel(px, 50) == qRgb(255, 255, 255);
        EXPECT_EQ(white, 0) << x;  // 99.5 rounds to the even 100: off the surface
    }
}

TEST(FireworksChoice, IndexFiveOrASwitchedOffPatternDelaysTheBurst) {
    RocketShow show(scripted(script({})));
    show.Switches = {1, 0, 0, 0, 0};
    struct Case {
        double draw;
        int pattern;
    };
    for (const Case& c : {Case{0.0, 0}, Case{0.16, 0}, Case{0.2, -1}, Case{0.5, -1}, Case{0.7, -1},
                          Case{0.84, -1}, Case{0.9, -1}, Case{0.9999, -1}}) {
        auto s = script({c.draw});
        EXPECT_EQ(show.fncChoosePattern(scripted(s)), c.pattern) << c.draw;
    }
    show.Switches = {1, 1, 1, 1, 1};
    for (const Case& c : {Case{0.2, 1}, Case{0.4, 2}, Case{0.5, 3}, Case{0.7, 4}, Case{0.9, -1}}) {
        auto s = script({c.draw});
        EXPECT_EQ(show.fncChoosePattern(scripted(s)), c.pattern) << c.draw;
    }
}

TEST(FireworksBlend, TheSurfaceMovesTailLengthOver255TowardsThePicture) {
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(200, 100, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 0));
    picture.setPixel(3, 0, qRgb(10, 20, 30));
    QImage surface(4, 1, QImage::Format_RGB32);
    surface.fill(Qt::black);
    surface.setPixel(2, 0, qRgb(255, 255, 255));
    subBlend(surface, picture, 30);
    // From black: the difference that remains, d x 225 / 255, is cut toward zero.
    EXPECT_EQ(surface.pixel(0, 0), qRgb(30, 30, 30));
    EXPECT_EQ(surface.pixel(1, 0), qRgb(24, 12, 0));
    EXPECT_EQ(surface.pixel(2, 0), qRgb(225, 225, 225));
    EXPECT_EQ(surface.pixel(3, 0), qRgb(2, 3, 4));
    // After 40 ticks less than 1 % of the difference is left.
    for (int tick = 1; tick < 40; ++tick)
        subBlend(surface, picture, 30);
    EXPECT_GE(qRed(surface.pixel(0, 0)), 253);
    EXPECT_LE(qRed(surface.pixel(2, 0)), 2);
    // TailLength 255 gives the picture at once.
    surface.fill(Qt::red);
    subBlend(surface, picture, 255);
    EXPECT_EQ(surface, picture);
}

TEST(FireworksBlend, EveryPixelAndChannelFollowsTheRuleAtAnyWidth) {
    std::mt19937 random(7);
    for (int width : {1, 3, 4, 5, 37}) {
        QImage picture(width, 3, QImage::Format_RGB32);
        QImage surface(width, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                picture.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
                surface.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
            }
        for (int alpha : {1, 30, 128, 254, 255}) {
            QImage blended = surface.copy();
            subBlend(blended, picture, std::uint8_t(alpha));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const QRgb s = picture.pixel(x, y);
                    const QRgb t = surface.pixel(x, y);
                    const auto expect = [&](int sc, int tc) {
                        return sc - (sc - tc) * (255 - alpha) / 255;
                    };
                    EXPECT_EQ(blended.pixel(x, y),
                              qRgb(expect(qRed(s), qRed(t)), expect(qGreen(s), qGreen(t)),
                                   expect(qBlue(s), qBlue(t))))
                        << width << " " << alpha << " " << x << "," << y;
                }
        }
    }
}

TEST(FireworksWindowSparks, PointsStayUntilTheNextTickAndNeverWhereCovered) {
    QImage window(20, 20, QImage::Format_RGB32);
    window.fill(Qt::gray);
    const QImage background = window.copy();
    WindowSparks sparks;
    const QRect covered(10, 10, 10, 10);
    const QRect changed = sparks.subShow(window,
                                         {{QPoint(2, 3), qRgb(255, 0, 0)},
                                          {QPoint(12, 12), qRgb(0, 255, 0)},
                                          {QPoint(2, 3), qRgb(0, 0, 255)},
                                          {QPoint(30, 3), qRgb(0, 0, 255)}},
                                         covered);
    EXPECT_EQ(window.pixel(2, 3), qRgb(0, 0, 255));
    EXPECT_EQ(window.pixel(12, 12), background.pixel(12, 12));
    EXPECT_TRUE(changed.contains(QPoint(2, 3)));
    sparks.subShow(window, {}, covered);
    EXPECT_EQ(window, background);
}

TEST(FireworksShow, EveryTickStepsEverySlotAndTheTableStaysBounded) {
    // A long run with a launch every tick: slots come free and are reused.
    RocketShow show(fncUnseededRandom());
    show.RocketSpeed = 20;
    show.Switches = {1, 0, 0, 0, 0};
    QImage surface(320, 240, QImage::Format_RGB32);
    std::vector<WindowPoint> points;
    for (int tick = 0; tick < 600; ++tick) {
        show.subLaunchRocket(320, 240);
        points.clear();
        show.subTick({&surface, &points});
    }
    // A rocket lives at most 12 climbing ticks, a few delayed ones and 79 spark ticks.
    EXPECT_LT(show.LastRocket, 200);
    EXPECT_EQ(std::size_t(show.LastRocket) + 1, show.Rockets.size());
}
