/*
 * Two timers take turns moving the window's picture box: tmrRight pushes it right until its left
 * edge is past the window's width, tmrDown pushes it down until its top is past the height. At
 * each hand-over the picture is changed first, then the box is placed just outside the edge where
 * the other phase begins, centred on the other axis, and the timers swap. Mouse events reach the
 * class through an event filter on the window; a click or a quick jump closes it, except in a
 * preview.
 */
#include "plugins/screensavers/Sliding/Sliding.h"

#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modMain.h"

#include <QMouseEvent>

#include <cstdlib>

namespace pixmoor::saver::sliding {
namespace {

// (area - extent) / 2, rounded half to even; negative when the picture is the larger.
int slideCentre(int area, int extent) {
    // Dividing by 2.0 keeps the half for the rounding: (800 - 595) / 2.0 = 102.5 gives 102, and
    // (600 - 803) / 2.0 = -101.5 gives -102.
    return int(vb::roundHalfEven((area - extent) / 2.0));
}

}  // namespace

Sliding::Sliding() {
    tmrRight.setInterval(kTickMs);
    tmrDown.setInterval(kTickMs);
    connect(&tmrRight, &QTimer::timeout, this, &Sliding::tmrRight_Timer);
    connect(&tmrDown, &QTimer::timeout, this, &Sliding::tmrDown_Timer);
}

void Sliding::subStartEffect(frmMain& window) {
    window_ = &window;
    ScrollingSpeed =
        std::int16_t(TemplateSettings::fncGetNumber(kSpeedKey, 1, kSpeedMin, kSpeedMax));
    // Mouse input over the picture goes to the window.
    window.picMain->setEnabled(false);
    window.picMain->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without tracking, Qt reports moves only while a button is held.
    window.setMouseTracking(true);
    window.installEventFilter(this);
    tmrDown.stop();
    tmrRight.start();
    // Keys reach the window itself; the picture takes no input.
    if (modMain::gblnPreview == 0)
        window.setFocus();
}

void Sliding::subEndEffect(frmMain&) {
    tmrRight.stop();
    tmrDown.stop();
}

void Sliding::tmrRight_Timer() {
    if (!window_)
        return;
    QWidget* picture = window_->picMain;
    picture->move(picture->x() + ScrollingSpeed, picture->y());
    if (picture->x() > window_->width()) {
        subNextImage();
        if (!window_ || window_->fncEnding())
            return;
        // Placed after the change, so that the size the box has by then counts.
        picture->move(slideCentre(window_->width(), picture->width()), -picture->height());
        tmrDown.start();
        tmrRight.stop();
    }
}

void Sliding::tmrDown_Timer() {
    if (!window_)
        return;
    QWidget* picture = window_->picMain;
    picture->move(picture->x(), picture->y() + ScrollingSpeed);
    if (picture->y() > window_->height()) {
        subNextImage();
        if (!window_ || window_->fncEnding())
            return;
        picture->move(-picture->width(), slideCentre(window_->height(), picture->height()));
        tmrRight.start();
        tmrDown.stop();
    }
}

void Sliding::subNextImage() {
    if (modMain::gImageIndex.size() > 1)
        modMain::fncShowNextImage();
}

void Sliding::Form_MouseMove(const QPoint& position) {
    if (modMain::gblnPreview != 0)
        return;
    const bool none = lastMouse_.isNull();
    // Each position is compared with the one before: from (100, 100) a step to (144, 100) is
    // stored, a step to (145, 100) closes the window.
    if (none || (std::abs(position.x() - lastMouse_.x()) < kMouseJump &&
                 std::abs(position.y() - lastMouse_.y()) < kMouseJump)) {
        lastMouse_ = position;
        return;
    }
    subUnload();
}

void Sliding::Form_MouseDown() {
    if (modMain::gblnPreview != 0)
        return;
    subUnload();
}

void Sliding::subUnload() {
    // Unloading the only window ends the program.
    if (window_)
        window_->close();
}

bool Sliding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::MouseMove)
            Form_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonPress)
            Form_MouseDown();
    }
    // The base class returns false, so the window still handles the events seen here.
    return QObject::eventFilter(watched, event);
}

}  // namespace pixmoor::saver::sliding
