/*
 * Reveals each picture when the show window calls in: the start reads the stored numbers and
 * reveals the first picture, and a later change steps the style before it reveals. A reveal lets
 * events run while it pauses, so a picture change can come due inside it; revealing_ and
 * tickWaiting_ turn that into one postponed timer call. The end only sets
 * modTransition::gblnEnding, which the reveal loop watches, so the start has to clear it first.
 */
#include "plugins/screensavers/Transition/TransitionEffect.h"

#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Transition/TransitionKeys.h"
#include "plugins/screensavers/Transition/modTransition.h"

#include <QPointer>
#include <QTimer>

namespace pixmoor::saver {
namespace {

void subReportTransitionError(const std::exception& error, int step) {
    const auto* vbError = dynamic_cast<const vb::Err*>(&error);
    modMain::subReportError(vbError ? vbError->description() : QString::fromLocal8Bit(error.what()),
                            step);
}

}  // namespace

void TransitionEffect::subStartEffect(frmMain& window) {
    modTransition::gblnEnding = false;
    // The number follows the work in progress, so the catch block can report where it failed: 150,
    // for example, while the speed is read.
    int step = 130;
    try {
        // The background sound starts again at every picture interval.
        window.timerSound.setInterval(window.tmrShow.interval());
        step = 140;
        storedStyle_ = std::int16_t(TransitionKeys::fncRead(TransitionKeys::kStyle));
        step = 150;
        delay_ = TransitionKeys::fncRead(TransitionKeys::kSpeed);
        step = 160;
        count_ = TransitionKeys::fncRead(TransitionKeys::kCount);
        step = 300;
        currentStyle_ = storedStyle_ == modTransition::kInSequence ? 0 : storedStyle_;
        step = 350;
        subReveal(window);
        step = 360;
        if (!window.fncEnding())
            window.subEnableShowTimer();
    } catch (const std::exception& error) {
        subReportTransitionError(error, step);
    }
}

void TransitionEffect::subStepStyle() {
    if (storedStyle_ == modTransition::kInSequence)
        ++currentStyle_;
    // In sequence, style 13 steps to 14, which is past the last drawing style and wraps to 0. A
    // fixed style passes through unchanged.
    if (currentStyle_ > modTransition::kStyleCount - 1)
        currentStyle_ = 0;
}

void TransitionEffect::subPictureChanged(frmMain& window) {
    int step = 2010;
    try {
        subStepStyle();
        step = 2020;
        subReveal(window);
    } catch (const std::exception& error) {
        subReportTransitionError(error, step);
    }
}

bool TransitionEffect::fncHoldsPictureChange(frmMain&) {
    if (!revealing_)
        return false;
    tickWaiting_ = true;
    return true;
}

void TransitionEffect::subReveal(frmMain& window) {
    revealing_ = true;
    // This returns normally even when a step throws, so revealing_ is cleared again.
    modTransition::fncRegionTransition(window.picMain, currentStyle_, delay_, count_);
    revealing_ = false;
    if (tickWaiting_ && !window.fncEnding()) {
        // The picture change that came due meanwhile runs once this reveal has returned.
        tickWaiting_ = false;
        QPointer<frmMain> target(&window);
        QTimer::singleShot(0, &window, [target] {
            if (target && !target->fncEnding())
                target->tmrShow_Timer();
        });
    }
}

void TransitionEffect::subEndEffect(frmMain&) {
    modTransition::gblnEnding = true;
}

}  // namespace pixmoor::saver
