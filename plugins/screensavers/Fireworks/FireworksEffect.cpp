/*
 * Runs the show on two timers: Timer2 launches rockets, and Timer1 steps them and fades the
 * drawing surface towards the current picture. Both start in subStartEffect, which has to run
 * first because it stores the window and creates the box that the ticks draw into. The window's
 * hidden picMain stays the source of the picture, so a picture change there reaches the surface
 * through the blend. Keys are caught by an event filter set on both the box and the window.
 */
#include "plugins/screensavers/Fireworks/FireworksEffect.h"

#include "platform/ui/PictureBox.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modDeclare.h"

#include <QKeyEvent>

namespace pixmoor::fireworks {
namespace {

constexpr int kTickMs = 10;

}  // namespace

FireworksEffect::FireworksEffect(RandomSource rnd) : Show(std::move(rnd)) {
    Timer1.setInterval(kTickMs);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &FireworksEffect::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &FireworksEffect::Timer2_Timer);
}

FireworksEffect::~FireworksEffect() {
    // window_ is a plain pointer that nothing here resets, so the window must still exist when the
    // effect is destroyed.
    if (window_)
        window_->removeEventFilter(this);
}

void FireworksEffect::subStartEffect(saver::frmMain& window) {
    window_ = &window;
    Settings = FireworksSettings::fncReadShowSettings();
    Show.RocketSpeed = Settings.RocketSpeed;
    Show.Switches = Settings.Switches;
    // With no highest slot, the ticks before the first launch step nothing.
    Show.LastRocket = -1;
    Timer2.setInterval(Settings.LaunchRate);
    // The picture box holds the picture; what shows is the surface it is blended into.
    window.picMain->hide();
    Picture1 = new ui::PictureBox(&window);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackColor(Qt::black);
    Picture1->resize(window.picMain->size());
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);
    window.installEventFilter(this);
    saver::modDeclare::subCenterPicture(Picture1, &window, 0);
    Picture1->show();
    Picture1->setFocus();
    Timer1.start();
    Timer2.start();
    window.subEnableShowTimer();
}

void FireworksEffect::subEndEffect(saver::frmMain&) {
    Timer1.stop();
    Timer2.stop();
}

void FireworksEffect::Timer2_Timer() {
    if (window_)
        Show.subLaunchRocket(window_->width(), window_->height());
}

void FireworksEffect::Timer1_Timer() {
    if (!window_ || !Picture1)
        return;
    QImage& surface = Picture1->surface();
    windowPoints_.clear();
    Show.subTick({&surface, &windowPoints_});
    // Blending after the step dims this tick's points once before they show. With a tail length of
    // 30, a white channel over black drops from 255 to 225; a larger value makes shorter tails.
    subBlend(surface, blendSource(), Settings.TailLength);
    Picture1->update();
    // The box's own area is passed as covered, so only points in the margin around it land on the
    // window.
    const QRect changed = sparks_.subShow(window_->surface(), windowPoints_, Picture1->geometry());
    if (!changed.isEmpty())
        window_->update(changed);
}

const QImage& FireworksEffect::blendSource() {
    const gdi::PicturePtr& picture = window_->picMain->Picture();
    // A side of 0 becomes 1, because a QImage with an empty side is null.
    const QSize size = Picture1->size().expandedTo(QSize(1, 1));
    if (!picture) {
        if (source_.size() != size) {
            source_ = QImage(size, QImage::Format_RGB32);
            source_.fill(Qt::black);
        }
        return source_;
    }
    // The converted copy is kept between ticks, since a smooth scaling every 10 ms would be
    // costly.
    if (sourceOf_ != picture || source_.size() != size) {
        // A picture of another size is stretched to the surface.
        QImage image = picture->image().convertToFormat(QImage::Format_RGB32);
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        source_ = std::move(image);
        sourceOf_ = picture;
    }
    return source_;
}

bool FireworksEffect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Picture1 || watched == window_)) {
        // Only a key that types a character ends the show.
        if (!static_cast<QKeyEvent*>(event)->text().isEmpty() && window_)
            window_->subEnd();
        // Keys without text, such as Shift, are swallowed as well and go no further.
        return true;
    }
    if (event->type() == QEvent::Resize && watched == window_ && Picture1)
        saver::modDeclare::subCenterPicture(Picture1, window_, 0);
    return QObject::eventFilter(watched, event);
}

}  // namespace pixmoor::fireworks
