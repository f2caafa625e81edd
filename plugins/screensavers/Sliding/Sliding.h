#pragma once

#include "plugins/runtime/ScreensaverEffect.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <cstdint>

namespace pixmoor::saver {
class frmMain;
}

namespace pixmoor::saver::sliding {

// The sliding effect: the picture slides through the window without pause, first from the
// centre out to the right, then the next one from above the top down through the window, then
// the next from the left to the right, and so on; a picture changes once it has left the
// window. A full-screen run also ends on a mouse button or a quick jump of the mouse.
class Sliding : public QObject, public ScreensaverEffect {
public:
    // How far the mouse may move on either axis between two positions without ending the run.
    static constexpr int kMouseJump = 45;
    // The slide timers' tick: the granularity of the original platform's timers, which set the
    // real rate of their 1 ms interval.
    static constexpr int kTickMs = 16;
    static constexpr const char* kSpeedKey = "ScrollingSpeed";
    static constexpr int kSpeedMin = 1;
    static constexpr int kSpeedMax = 10;

    Sliding();

    // Starts the horizontal phase, in a preview too; a full-screen run also takes the keys.
    void subStartEffect(frmMain& window) override;
    void subEndEffect(frmMain& window) override;

    QTimer tmrRight;
    QTimer tmrDown;
    // Pixels per tick, read at the start within the dialog's range.
    std::int16_t ScrollingSpeed = 1;

    // One tick of each phase.
    void tmrRight_Timer();
    void tmrDown_Timer();
    // The next picture of the pack; with one picture the same one slides again.
    void subNextImage();
    // The end gestures of a full-screen run (a preview ignores them).
    void Form_MouseMove(const QPoint& position);
    void Form_MouseDown();

    // The stored mouse position; (0, 0) while none has been taken.
    QPoint lastMouse() const { return lastMouse_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void subUnload();

    QPointer<frmMain> window_;
    QPoint lastMouse_;
};

}  // namespace pixmoor::saver::sliding
