#pragma once

#include "plugins/greetings/runtime/GreetingWindow.h"
#include "plugins/screensavers/Ripple/modEffects.h"

#include <QByteArray>
#include <QTimer>

#include <memory>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::greetings::RippleGreeting {

// The window of the ripple greeting: the picture, where every mouse press starts a ripple and
// plays the sound once; a frame every 10 ms. A double-click or a typed key on the picture, or a
// click or key on the window, ends the greeting.
class frmMain final : public GreetingWindow {
    Q_OBJECT
public:
    explicit frmMain(saver::ripple::modEffects::RandomSource random =
                         saver::ripple::fncClockRandom());
    ~frmMain() override;

    void Form_Load() override;

    ui::PictureBox* picMain = nullptr;
    QTimer Timer1;
    QByteArray gbytSound;
    saver::ripple::modEffects& effects() { return *effects_; }

    void picMain_MouseDown(const QPointF& at);
    void Timer1_Timer();
    void timerSound_Timer();

protected:
    void subStopTimers() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<saver::ripple::modEffects> effects_;
};

}  // namespace pixmoor::greetings::RippleGreeting
