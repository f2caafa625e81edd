/*
 * Builds the show's window and turns button clicks and timer ticks into picture changes. Form_Load
 * must run after construction, as it sizes the window and paints the button faces. Stepping goes
 * through subStep, which keeps the current index in the tag and calls modGeneral::subShowSlide;
 * that in turn fills PicLoader. The Exit button, double-clicks and reported errors meet in
 * subUnload, whose unloaded signal lets modGeneral::Main leave its event loop and destroy the
 * window.
 */
#include "plugins/slideshow/frmMain.h"

#include "platform/effects/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "plugins/slideshow/PictureButton.h"
#include "plugins/slideshow/modGeneral.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

namespace pixmoor::slideshow {
namespace {

constexpr QSize kBarSize(260, 60);
constexpr int kButtonHeight = 60;
constexpr std::int32_t kWindowColour = std::int32_t(0x80000005u);

QColor colourOf(std::int32_t oleColor) {
    return QColor::fromRgb(effects::pixelOfOleColor(oleColor));
}

// Gives `button` its normal face, and its pressed face while the mouse is down on it.
void wireFaces(PictureButton* button, ButtonKind kind) {
    // Both faces are rendered once at the button's current size, so its geometry must be set
    // before this; a later resize would keep the old pixmaps.
    const QPixmap normal = fncButtonFace(kind, button->size(), false);
    const QPixmap pressed = fncButtonFace(kind, button->size(), true);
    button->setPixmap(normal);
    QObject::connect(button, &PictureButton::MouseDown, button,
                     [button, pressed] { button->setPixmap(pressed); });
    QObject::connect(button, &PictureButton::MouseUp, button,
                     [button, normal] { button->setPixmap(normal); });
}

}  // namespace

frmMain::frmMain() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setAutoFillBackground(true);
    PicLoader = new ui::PictureBox(this);
    PicLoader->setObjectName(QStringLiteral("PicLoader"));
    PicLoader->setAutoSize(true);
    // Mouse events over the picture go to PicLoader first, so the window watches it to catch
    // double-clicks there.
    PicLoader->installEventFilter(this);
    picControls = new QWidget(this);
    picControls->setObjectName(QStringLiteral("picControls"));
    picControls->resize(kBarSize);
    picControls->setAutoFillBackground(true);
    QPalette bar = picControls->palette();
    bar.setColor(QPalette::Window, colourOf(kWindowColour));
    picControls->setPalette(bar);
    cmdPrevious = makeButton(ButtonKind::Previous, 0, 70);
    cmdPlay = makeButton(ButtonKind::Play, 70, 53);
    cmdNext = makeButton(ButtonKind::Next, 123, 70);
    cmdExit = makeButton(ButtonKind::Exit, 193, 66);
    // Starts beyond the bar's 260-pixel width and is therefore clipped from view until
    // cmdPlay_Click moves it onto Play.
    cmdPause = makeButton(ButtonKind::Pause, 280, 53);
    connect(cmdPrevious, &PictureButton::Click, this, &frmMain::cmdPrevious_Click);
    connect(cmdPlay, &PictureButton::Click, this, &frmMain::cmdPlay_Click);
    connect(cmdNext, &PictureButton::Click, this, &frmMain::cmdNext_Click);
    connect(cmdExit, &PictureButton::Click, this, &frmMain::cmdExit_Click);
    connect(cmdPause, &PictureButton::Click, this, &frmMain::cmdPause_Click);
    connect(&tmrShow, &QTimer::timeout, this, &frmMain::tmrShow_Timer);
}

frmMain::~frmMain() = default;

PictureButton* frmMain::makeButton(ButtonKind kind, int left, int width) {
    auto* button = new PictureButton(picControls);
    button->setGeometry(left, 0, width, kButtonHeight);
    button->setProperty("kind", int(kind));
    return button;
}

void frmMain::setBackColor(std::int32_t oleColor) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colourOf(oleColor));
    setPalette(p);
}

void frmMain::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    for (PictureButton* button : {cmdPrevious, cmdPlay, cmdNext, cmdPause, cmdExit})
        wireFaces(button, ButtonKind(button->property("kind").toInt()));
    // A hidden widget gets its resize event only when shown, so the bar is placed here explicitly.
    Form_Resize();
}

void frmMain::Form_Resize() {
    if (isMinimized())
        return;
    picControls->move((width() - picControls->width()) / 2, height() - picControls->height());
    picControls->raise();
}

void frmMain::subStep(int step) {
    bool numeric = false;
    // Steps wrap at both ends: with three pictures, -1 from 0 gives 2 and +1 from 2 gives 0. With
    // an empty list the result is out of range and subShowSlide reports it.
    qsizetype index = Tag().toLongLong(&numeric) + step;
    const qsizetype last = modGeneral::gImageIndex.size() - 1;
    if (index < 0)
        index = last;
    else if (index > last)
        index = 0;
    setTag(QString::number(index));
    modGeneral::subShowSlide(index);
}

void frmMain::cmdPrevious_Click() {
    tmrShow.stop();
    subStep(-1);
}

void frmMain::cmdNext_Click() {
    tmrShow.stop();
    subStep(+1);
}

void frmMain::cmdPlay_Click() {
    cmdPlay->hide();
    cmdPause->move(cmdPlay->pos());
    cmdPause->show();
    // A timer of interval 0 never fires here: the buttons change, the pictures do not.
    if (tmrShow.interval() > 0)
        tmrShow.start();
}

void frmMain::cmdPause_Click() {
    // The interval survives stop(), so the next Play waits one full interval again before its
    // first change.
    tmrShow.stop();
    cmdPause->hide();
    cmdPlay->show();
}

void frmMain::cmdExit_Click() {
    subUnload();
}

void frmMain::tmrShow_Timer() {
    subStep(+1);
}

void frmMain::subUnload() {
    // Several routes can end the same show, so the flag keeps unloaded from being emitted twice.
    // The object itself is kept, since callers up the stack may still be using it.
    if (unloaded_)
        return;
    unloaded_ = true;
    tmrShow.stop();
    hide();
    emit unloaded();
}

void frmMain::resizeEvent(QResizeEvent*) {
    Form_Resize();
}

void frmMain::mouseDoubleClickEvent(QMouseEvent*) {
    subUnload();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PicLoader && event->type() == QEvent::MouseButtonDblClick)
        subUnload();
    // The event is only observed: the base class result lets PicLoader handle it as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace pixmoor::slideshow
