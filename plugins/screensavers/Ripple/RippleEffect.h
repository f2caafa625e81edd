#pragma once

#include "plugins/runtime/ScreensaverEffect.h"
#include "plugins/screensavers/Ripple/modEffects.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::saver::ripple {

// The ripple screensaver's part of the show window: `Timer2` starts a ripple at a random point
// every "rippleCount" ms, `Timer1` draws a frame every "rippleSpeed" ms onto the picture box.
class RippleEffect : public QObject, public ScreensaverEffect {
    Q_OBJECT
public:
    RippleEffect();
    ~RippleEffect() override;

    QTimer Timer1;
    QTimer Timer2;
    modEffects* effects() const { return effects_.get(); }

    void subStartEffect(frmMain& window) override;
    void subPictureChanged(frmMain& window) override;
    void subEndEffect(frmMain& window) override;

    void Timer1_Timer();
    void Timer2_Timer();

private:
    void subInitBuffers(frmMain& window);

    std::unique_ptr<modEffects> effects_;
};

// A frame target that copies each frame onto `box`'s drawing surface and repaints it.
modEffects::Target fncPictureBoxTarget(ui::PictureBox* box);

}  // namespace pixmoor::saver::ripple
