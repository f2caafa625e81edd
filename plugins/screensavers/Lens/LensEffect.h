#pragma once

#include "plugins/runtime/ScreensaverEffect.h"
#include "plugins/screensavers/Lens/LensPicture.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace pixmoor::saver::lens {

// The lens screensaver's part of the show window: the hidden picture box gives its picture to
// the display box `pic`, where a magnifying lens follows the mouse or, with "LensAutoMove" 1,
// moves by itself (`Timer1`, every 10 ms) and bounces off the edges.
class LensEffect : public QObject, public ScreensaverEffect {
    Q_OBJECT
public:
    LensEffect();
    ~LensEffect() override;

    QTimer Timer1;
    LensPicture* picture() const { return picture_.get(); }

    void subStartEffect(frmMain& window) override;
    void subPictureChanged(frmMain& window) override;
    void subEndEffect(frmMain& window) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
    void subCenterPic();

    frmMain* window_ = nullptr;
    std::unique_ptr<LensPicture> picture_;
};

}  // namespace pixmoor::saver::lens
