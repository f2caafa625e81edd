#pragma once

#include "plugins/greetings/runtime/GreetingWindow.h"
#include "plugins/screensavers/Fireworks/Fireworks.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::greetings::FireworksGreeting {

// The window of the fireworks greeting: the picture, and on every click one rocket that bursts
// on the next tick 50 pixels above the click, its sparks fading into the picture. "f" toggles
// full screen; any other typed key or a double-click ends the greeting. The random numbers
// are the same in every run.
class frmMain final : public GreetingWindow {
    Q_OBJECT
public:
    explicit frmMain(fireworks::RandomSource rnd = fireworks::fncUnseededRandom());
    ~frmMain() override;

    void Form_Load() override;

    // The hidden unaltered picture, and the display layer the sparks are drawn on.
    ui::PictureBox* picMain = nullptr;
    ui::PictureBox* Picture1 = nullptr;
    // The 10 ms animation tick, started by the first click.
    QTimer Timer1;
    // The one rocket; a click overwrites it.
    fireworks::tRocket Rocket;
    std::int16_t RocketSpeed = 50;
    // The last mouse-down position on the display layer.
    QPoint MouseDownAt;
    QByteArray gbytSound;
    // The blend's constant alpha.
    std::uint8_t BlendAlpha = 30;

    void subLaunchRocket(int x, int y);
    void subUpdateRocket();
    void subPlaySound();
    void Timer1_Timer();
    void Picture1_MouseDown(const QPoint& at);
    void Picture1_Click();
    void Form_KeyPress(const QString& typed);

protected:
    void subStopTimers() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    fireworks::RandomSource rnd_;
    fireworks::PatternChoice choose_;
    QImage picture_;     // the picture as the blend reads it
    QImage background_;  // the window's own drawing: black, and the bright sparks on it
    std::vector<fireworks::WindowPoint> windowPoints_;
    fireworks::WindowSparks sparks_;
};

}  // namespace pixmoor::greetings::FireworksGreeting
