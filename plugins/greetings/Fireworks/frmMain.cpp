/*
 * Turns clicks on the picture into fireworks by way of one rocket record and one timer. A press
 * stores its position, and the release sets up the rocket there, starts the timer and plays the
 * sound. Each tick then updates the rocket, blends the display layer towards the plain picture,
 * and hands the points collected for the window to `sparks_`. Two drawing areas are therefore in
 * play: the surface of Picture1, and `background_`, which paintEvent shows around it. Form_Load
 * must run before the first tick, because the blend reads `picture_`.
 */
#include "plugins/greetings/Fireworks/frmMain.h"

#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"
#include "plugins/greetings/runtime/modMain.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace pixmoor::greetings::FireworksGreeting {
namespace {

constexpr int kTickMs = 10;

// A burst is "Mono Color" or "Multi Colors", half and half; it never waits.
int choosePattern(const fireworks::RandomSource& rnd) {
    // The cast cuts off the fraction: 0.49 gives int(0.98) = 0, the mono pattern, and 0.5 gives 1,
    // the multicoloured one.
    return int(rnd() * 2) == 0 ? fireworks::MonoColor : fireworks::MultiColors;
}

}  // namespace

frmMain::frmMain(fireworks::RandomSource rnd) : rnd_(std::move(rnd)), choose_(choosePattern) {
    // Qt no longer clears the window before painting, so paintEvent must cover the whole rectangle
    // it is asked for; both of its branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    picMain = new ui::PictureBox(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoSize(true);
    picMain->hide();
    Picture1 = new ui::PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoSize(true);
    Picture1->setBackColor(Qt::black);
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);
    setPictureBoxes({picMain, Picture1});
    Timer1.setInterval(kTickMs);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    Timer1.stop();
    RocketSpeed = 50;
    const gdi::PicturePtr picture = gdi::Picture::fromImage(modMain::fncLoadFirstPicture());
    picMain->setPicture(picture);
    Picture1->setPicture(picture);
    picMain->move(0, 0);
    Picture1->move(0, 0);
    // picMain has taken the picture's size through setAutoSize, so this must follow setPicture.
    subSizeToPicture(picMain->size());
    gbytSound = fncLoadSound();
    picture_ = picture->image().convertToFormat(QImage::Format_RGB32);
    BlendAlpha = 30;
    Picture1->setFocus();
}

void frmMain::Picture1_MouseDown(const QPoint& at) {
    MouseDownAt = at;
}

void frmMain::Picture1_Click() {
    Timer1.start();
    // The rocket uses the place where the button went down, even if the mouse was moved before
    // letting go.
    subLaunchRocket(MouseDownAt.x(), MouseDownAt.y());
    subPlaySound();
}

void frmMain::subLaunchRocket(int x, int y) {
    Rocket.X = float(x);
    Rocket.Y = float(y);
    Rocket.TargetY = std::int16_t(vb::CInt(double(Picture1->height())));
    Rocket.Color = fireworks::fncRandomColour(rnd_);
    // The single record is reused, so the mark left by the previous burst has to be cleared for
    // each launch.
    Rocket.Exploded = 0;
}

void frmMain::subUpdateRocket() {
    fireworks::subUpdateRocket(Rocket, RocketSpeed, choose_, rnd_,
                               {&Picture1->surface(), &windowPoints_});
}

void frmMain::subPlaySound() {
    GreetingWindow::subPlaySound(gbytSound);
}

void frmMain::Timer1_Timer() {
    // The list is collected afresh on each tick; without this, points of earlier ticks would be
    // passed to `sparks_` again.
    windowPoints_.clear();
    subUpdateRocket();
    // Blending comes after the rocket's drawing and repeats on each tick, so older sparks have
    // faded further than new ones.
    fireworks::subBlend(Picture1->surface(), picture_, BlendAlpha);
    Picture1->update();
    const QRect changed = sparks_.subShow(background_, windowPoints_, Picture1->geometry());
    if (!changed.isEmpty())
        update(changed);
}

void frmMain::Form_KeyPress(const QString& typed) {
    if (fncIsFullScreenKey(typed))
        subSetFullScreen(!FullScreen());
    else
        subEnd();
}

void frmMain::subStopTimers() {
    Timer1.stop();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Picture1)
        return GreetingWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is stored for any button, though only the left one launches a rocket.
            Picture1_MouseDown(mouse->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // A click is the left button let go over the picture.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                Picture1->rect().contains(mouse->position().toPoint()))
                Picture1_Click();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                subEnd();
            return true;
        case QEvent::KeyPress: {
            // Keys that type no character do nothing.
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (!typed.isEmpty())
                Form_KeyPress(typed);
            return true;
        }
        default:
            return GreetingWindow::eventFilter(watched, event);
    }
}

// Reached when the window itself has the focus; keys pressed on Picture1 are consumed by the event
// filter and do not arrive here a second time.
void frmMain::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty())
        Form_KeyPress(event->text());
}

void frmMain::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        subEnd();
}

void frmMain::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The sizes differ until the first resize event has created `background_`; plain black stands
    // in for it.
    if (background_.size() == size())
        painter.drawImage(event->rect(), background_, event->rect());
    else
        painter.fillRect(event->rect(), Qt::black);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    GreetingWindow::resizeEvent(event);
    // At least 1 x 1, because a QImage with a zero side is null and could not be painted on.
    background_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    background_.fill(Qt::black);
}

}  // namespace pixmoor::greetings::FireworksGreeting
