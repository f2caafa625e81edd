#pragma once

#include "platform/gdi/Picture.h"
#include "plugins/runtime/ScreensaverEffect.h"
#include "plugins/screensavers/Fireworks/Fireworks.h"
#include "plugins/screensavers/Fireworks/FireworksSettings.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <vector>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::fireworks {

// The fireworks of the show window: rockets launched every LaunchRate ms, a 10 ms tick that
// steps them and then blends the current picture over the drawing surface `Picture1` (which
// keeps the first picture's size, centred in the window), so drawn points fade into the
// picture and later pictures cross-fade in. Only typed characters end the show among keys.
class FireworksEffect final : public QObject, public saver::ScreensaverEffect {
    Q_OBJECT
public:
    explicit FireworksEffect(RandomSource rnd = fncClockSeededRandom());
    ~FireworksEffect() override;

    void subStartEffect(saver::frmMain& window) override;
    void subEndEffect(saver::frmMain& window) override;

    // The animation tick and the launch.
    void Timer1_Timer();
    void Timer2_Timer();

    ui::PictureBox* Picture1 = nullptr;
    QTimer Timer1;
    QTimer Timer2;
    RocketShow Show;
    FireworksSettings::ShowSettings Settings;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current picture at the surface's size, remade when the picture changes.
    const QImage& blendSource();

    saver::frmMain* window_ = nullptr;
    std::vector<WindowPoint> windowPoints_;
    WindowSparks sparks_;
    gdi::PicturePtr sourceOf_;  // held, so a later picture never takes its place unseen
    QImage source_;
};

}  // namespace pixmoor::fireworks
