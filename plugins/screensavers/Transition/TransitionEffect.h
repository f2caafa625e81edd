#pragma once

#include "plugins/runtime/ScreensaverEffect.h"

#include <cstdint>

namespace pixmoor::saver {

// The show window's part of the region transition template: every picture is revealed by
// modTransition::fncRegionTransition, with the stored style or, for "In Sequence", with each
// style in turn. Runs in a preview too. A picture change that comes due during a reveal waits
// for the reveal to end.
class TransitionEffect : public ScreensaverEffect {
public:
    void subStartEffect(frmMain& window) override;
    void subPictureChanged(frmMain& window) override;
    bool fncHoldsPictureChange(frmMain& window) override;
    void subEndEffect(frmMain& window) override;

    // The style of the next reveal.
    std::int16_t intCurrentStyle() const { return currentStyle_; }
    // Applies the stepping rule of a picture change to the current style.
    void subStepStyle();

private:
    void subReveal(frmMain& window);

    std::int16_t storedStyle_ = 0;
    std::int32_t delay_ = 60;
    std::int32_t count_ = 60;
    std::int16_t currentStyle_ = 0;
    bool revealing_ = false;
    bool tickWaiting_ = false;
};

}  // namespace pixmoor::saver
