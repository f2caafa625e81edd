#pragma once

#include "plugins/screensavers/Ripple/clsPIcture.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace pixmoor::saver::ripple {

// One ripple: its centre (column, row from the top), its radius and the strength added to
// the size of the blocks that form its ring.
struct RippleInfo {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Radius = 0;
    std::int16_t Strength = 1;
};

// The ripple routines with their state: the live ripples, the unchanged picture and the frame
// being composed. Each ring is drawn by copying small blocks of the picture, taken two pixels
// down and right, along a circle; rings grow by 3 pixels a frame and retire when their radius
// reaches the larger side of the picture.
class modEffects {
public:
    // Random numbers in [0, 1).
    using RandomSource = std::function<double()>;
    // Receives each finished frame (the window's picture box).
    using Target = std::function<void(const QImage&)>;
    // Lets pending events run after each ring; false abandons the frame (the run ends).
    using Yield = std::function<bool()>;

    explicit modEffects(RandomSource random, Yield yield = {});

    // Appends a ripple centred at (column, row): radius 0, strength 1.
    void subAddRipple(std::int32_t column, std::int32_t row);
    // A ripple at a random point: column nearest(r1 x W), row nearest(r2 x H) of the picture.
    void subAddRandomRipple();
    // Takes the picture that frames are made of, and where they go. The ripples carry on.
    void subInitRippleBuffers(Target target, const QImage& picture);
    // Composes one frame, shows it on the target, grows the ripples and retires those that
    // reached MaxRadius. A call while a frame yields draws nothing.
    void subDrawRipples();

    // The live ripples, oldest first.
    const std::vector<RippleInfo>& Ripples() const { return ripples_; }
    std::int32_t MaxRadius() const { return maxRadius_; }
    const clsPIcture& PlainPicture() const { return plainPicture_; }
    const clsPIcture& WorkPicture() const { return workPicture_; }

private:
    void subDrawRing(const RippleInfo& ripple, int blockSize);
    void subRetire();
    double fncRandom() { return random_ ? random_() : 0.0; }

    RandomSource random_;
    Yield yield_;
    Target target_;
    std::vector<RippleInfo> ripples_;
    std::int32_t maxRadius_ = 0;
    clsPIcture plainPicture_;
    clsPIcture workPicture_;
    // The blocks written into the work picture since it last equalled the plain one.
    std::vector<QRect> changed_;
    bool drawing_ = false;
};

// A random source seeded from the clock.
modEffects::RandomSource fncClockRandom();

}  // namespace pixmoor::saver::ripple
