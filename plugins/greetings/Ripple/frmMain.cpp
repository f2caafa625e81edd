/*
 * Draws ripples on the picture box from mouse presses and a timer. A press adds a ripple to
 * `effects_`, starts the timer and plays the sound; each tick then has `effects_` draw one frame
 * into picMain. Drawing lets waiting events run, so the input handlers, and even subEnd, can be
 * entered in the middle of a frame. The callback given to `effects_` reports this through
 * fncEnded, which is how a frame learns that it must stop.
 */
#include "plugins/greetings/Ripple/frmMain.h"

#include "platform/effects/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DoEvents.h"
#include "plugins/greetings/runtime/modMain.h"
#include "plugins/screensavers/Ripple/RippleEffect.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pixmoor::greetings::RippleGreeting {

frmMain::frmMain(saver::ripple::modEffects::RandomSource random) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(effects::pixelOfOleColor(
                                           std::int32_t(0x80000008u))));
    setPalette(colours);
    picMain = new ui::PictureBox(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoSize(true);
    picMain->setBackColor(QColor::fromRgb(effects::pixelOfOleColor(0x0080FFFF)));
    picMain->setFocusPolicy(Qt::StrongFocus);
    picMain->installEventFilter(this);
    setPictureBoxes({picMain});
    // Each ring lets waiting events run; a frame stops when the greeting ends.
    effects_ = std::make_unique<saver::ripple::modEffects>(std::move(random), [this] {
        vb::DoEvents();
        return !fncEnded();
    });
    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    const QImage picture = modMain::fncLoadFirstPicture();
    picMain->setPicture(gdi::Picture::fromImage(picture));
    picMain->move(0, 0);
    subSizeToPicture(picMain->size());
    gbytSound = fncLoadSound();
    // The buffers must exist before the first press adds a ripple; Main's start-up ensures this by
    // calling Form_Load before the window is shown.
    effects_->subInitRippleBuffers(saver::ripple::fncPictureBoxTarget(picMain), picture);
    Timer1.setInterval(10);
    picMain->setFocus();
}

void frmMain::picMain_MouseDown(const QPointF& at) {
    // Halves go to the even pixel: 10.5 becomes 10 and 11.5 becomes 12.
    effects_->subAddRipple(std::int32_t(vb::roundHalfEven(at.x())),
                           std::int32_t(vb::roundHalfEven(at.y())));
    // On a running timer this restarts the 10 ms interval, so a press puts off the next frame
    // slightly.
    Timer1.start();
    timerSound_Timer();
}

void frmMain::Timer1_Timer() {
    effects_->subDrawRipples();
}

void frmMain::timerSound_Timer() {
    subPlaySound(gbytSound);
}

void frmMain::subStopTimers() {
    Timer1.stop();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picMain)
        return GreetingWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            picMain_MouseDown(static_cast<QMouseEvent*>(event)->position());
            return true;
        // Qt sends the second press of a double-click as this event, so it adds no further ripple.
        case QEvent::MouseButtonDblClick:
            subEnd();
            return true;
        // Consuming the release matters: passed on to the window, it would reach mouseReleaseEvent
        // and end the greeting.
        case QEvent::MouseButtonRelease:
            // A single click on the picture does nothing beyond its ripple.
            return true;
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->text().isEmpty())
                subEnd();
            return true;
        default:
            return GreetingWindow::eventFilter(watched, event);
    }
}

// Unlike the picture's filter, the window does not check for typed text, so even Shift ends the
// greeting here.
void frmMain::keyPressEvent(QKeyEvent*) {
    subEnd();
}

void frmMain::mouseReleaseEvent(QMouseEvent*) {
    subEnd();
}

}  // namespace pixmoor::greetings::RippleGreeting
