/*
 * Runs water ripples on the show window's picture box with two timers. subStartEffect makes the
 * ripple engine, gives it the current picture and starts Timer2, whose ticks add ripples and set
 * Timer1 going; Timer1's ticks draw the frames, which reach the box through fncPictureBoxTarget. A
 * picture change refills the buffers, and subEndEffect stops both timers but keeps the engine.
 */
#include "plugins/screensavers/Ripple/RippleEffect.h"

#include "platform/ui/PictureBox.h"
#include "platform/vb/DoEvents.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/screensavers/Ripple/RippleSettings.h"

#include <QPainter>

#include <cstring>

namespace pixmoor::saver::ripple {

// The returned function keeps the bare pointer, so `box` must outlive it. Frames of the surface's
// own size and format are copied as one block; others go through a painter, which converts and
// clips them.
modEffects::Target fncPictureBoxTarget(ui::PictureBox* box) {
    return [box](const QImage& frame) {
        QImage& surface = box->surface();
        if (surface.size() == frame.size() && surface.format() == frame.format()) {
            std::memcpy(surface.bits(), frame.constBits(), std::size_t(frame.sizeInBytes()));
        } else {
            QPainter painter(&surface);
            painter.drawImage(0, 0, frame);
        }
        box->Refresh();
    };
}

RippleEffect::RippleEffect() {
    Timer2.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &RippleEffect::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &RippleEffect::Timer2_Timer);
}

RippleEffect::~RippleEffect() = default;

void RippleEffect::subStartEffect(frmMain& window) {
    frmMain* shown = &window;
    // Called between the rings of a frame; returning false once the window is ending abandons the
    // frame before it is shown.
    effects_ = std::make_unique<modEffects>(fncClockRandom(), [shown] {
        vb::DoEvents();
        return !shown->fncEnding();
    });
    subInitBuffers(window);
    const RippleSettings::ShowValues values = RippleSettings::fncReadShowValues();
    Timer1.setInterval(values.rippleSpeed);
    Timer2.setInterval(values.rippleCount);
    Timer2.start();
    window.subEnableShowTimer();
}

void RippleEffect::subInitBuffers(frmMain& window) {
    // Without a picture the engine's buffers stay as they are; while they are empty, drawing does
    // nothing.
    if (window.picMain->Picture())
        effects_->subInitRippleBuffers(fncPictureBoxTarget(window.picMain),
                                       window.picMain->Picture()->image());
}

void RippleEffect::subPictureChanged(frmMain& window) {
    if (effects_)
        subInitBuffers(window);
}

void RippleEffect::subEndEffect(frmMain&) {
    Timer1.stop();
    Timer2.stop();
}

void RippleEffect::Timer2_Timer() {
    if (!effects_)
        return;
    effects_->subAddRandomRipple();
    // Starting a running QTimer would begin its interval anew and delay the next frame.
    if (!Timer1.isActive())
        Timer1.start();
}

void RippleEffect::Timer1_Timer() {
    if (effects_)
        effects_->subDrawRipples();
}

}  // namespace pixmoor::saver::ripple
