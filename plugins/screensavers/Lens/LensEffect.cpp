/*
 * Runs the lens inside the show window. Starting reads the settings, builds a LensPicture at the
 * first picture's size and shows its box in place of the window's own picture box. Later pictures
 * go to that same LensPicture, and a filter on the window re-centres the box when the window is
 * resized.
 */
#include "plugins/screensavers/Lens/LensEffect.h"

#include "platform/ui/PictureBox.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modDeclare.h"
#include "plugins/screensavers/Lens/LensSettings.h"

#include <QEvent>

namespace pixmoor::saver::lens {

LensEffect::LensEffect() {
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &LensEffect::Timer1_Timer);
}

LensEffect::~LensEffect() = default;

void LensEffect::subStartEffect(frmMain& window) {
    window_ = &window;
    const QImage first = window.picMain->Picture() ? window.picMain->Picture()->image() : QImage();
    const LensSettings::ShowValues values =
        LensSettings::fncReadShowValues(first.width(), first.height());
    if (values.AutoMove == 1)
        Timer1.start();
    picture_ = std::make_unique<LensPicture>(&window, first, values.LensSize, values.Magnify);
    // Timer1 has to be started before this line: its state decides whether the timer or the mouse
    // moves the lens.
    picture_->FollowsMouse = !Timer1.isActive();
    picture_->onEnd = [&window] { window.subEnd(); };
    window.picMain->hide();
    subCenterPic();
    picture_->pic->show();
    picture_->pic->setFocus();
    window.installEventFilter(this);
    window.subEnableShowTimer();
}

void LensEffect::subPictureChanged(frmMain& window) {
    if (!picture_ || !window.picMain->Picture())
        return;
    window.picMain->hide();
    subCenterPic();
    picture_->subInitializeLens(window.picMain->Picture()->image());
}

void LensEffect::subEndEffect(frmMain& window) {
    Timer1.stop();
    window.removeEventFilter(this);
}

void LensEffect::Timer1_Timer() {
    // A tick can arrive while the window is ending, and must not draw another frame then.
    if (picture_ && window_ && !window_->fncEnding())
        picture_->subAutoMove();
}

void LensEffect::subCenterPic() {
    if (picture_ && window_)
        modDeclare::subCenterPicture(picture_->pic, window_, 0);
}

bool LensEffect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        subCenterPic();
    return QObject::eventFilter(watched, event);
}

}  // namespace pixmoor::saver::lens
