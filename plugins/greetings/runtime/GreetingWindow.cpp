/*
 * Holds the life cycle and the geometry that the greetings share. A derived window registers its
 * boxes, sizes itself in Form_Load, and is centred afterwards, since centring needs the final
 * size. Full screen saves the normal geometry, lifts the fixed size and centres the boxes, and
 * leaving it undoes these steps. Ending is one-way: once `ended_` is set it is never cleared, and
 * the `ended` signal releases the event loop in Main.
 */
#include "plugins/greetings/runtime/GreetingWindow.h"

#include "platform/sound/PlaySound.h"
#include "platform/vb/Conversions.h"
#include "plugins/runtime/modDeclare.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace pixmoor::greetings {
namespace {

// SND_NODEFAULT keeps a sound that cannot be played silent instead of replacing it with the
// system's default sound.
constexpr unsigned kGreetingSoundFlags = sound::SND_ASYNC | sound::SND_NODEFAULT |
                                         sound::SND_MEMORY | sound::SND_NOSTOP |
                                         sound::SND_NOWAIT;  // 0x2017

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

}  // namespace

GreetingWindow::GreetingWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setFocusPolicy(Qt::StrongFocus);
}

GreetingWindow::~GreetingWindow() = default;

void GreetingWindow::subEnd() {
    if (ended_)
        return;
    // Set before anything else, so a second call, for example from closeEvent, returns early and
    // `ended` is sent once.
    ended_ = true;
    subStopTimers();
    hide();
    emit ended();
}

void GreetingWindow::subSizeToPicture(const QSize& picture) {
    // An empty picture still gives a window of 1 x 1.
    setFixedSize(picture.expandedTo(QSize(1, 1)));
}

void GreetingWindow::subCentreOnScreen() {
    const QRect screen = screenArea();
    // On a screen 1920 wide, a window of 1001 gives 459.5 and so 460, one of 1003 gives 458.5 and
    // so 458, and one of 2000 starts at -40.
    const int left = screen.x() + int(vb::roundHalfEven((screen.width() - width()) / 2.0));
    const int top = screen.y() + int(vb::roundHalfEven((screen.height() - height()) / 2.0));
    move(left, top);
}

bool GreetingWindow::fncIsFullScreenKey(const QString& typed) {
    return typed.size() == 1 && typed.at(0).unicode() == 102;
}

void GreetingWindow::subSetFullScreen(bool on) {
    if (on == fullScreen_)
        return;
    if (on) {
        normalGeometry_ = geometry();
        // Set before the geometry changes, so that resize events arriving from here on centre the
        // boxes again.
        fullScreen_ = true;
        // Maximised over the whole screen (also where no window manager maximises it).
        setMinimumSize(0, 0);
        // subSizeToPicture fixed both size limits; unless they are lifted, setGeometry would be
        // held to the picture's size.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(screenArea());
        showMaximized();
        subCentreBoxes();
    } else {
        // Cleared first, so that the resize events of shrinking do not centre the boxes again.
        fullScreen_ = false;
        showNormal();
        for (QWidget* box : boxes_)
            box->move(0, 0);
        const QSize picture = boxes_.isEmpty() ? normalGeometry_.size() : boxes_.first()->size();
        subSizeToPicture(picture);
        move(normalGeometry_.topLeft());
    }
}

void GreetingWindow::subCentreBoxes() {
    for (QWidget* box : boxes_)
        saver::modDeclare::subCenterPicture(box, this, 0);
}

QByteArray GreetingWindow::fncLoadSound() {
    QFile resource(QStringLiteral(":/SOUND/SOUND"));
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    return resource.readAll();
}

void GreetingWindow::subPlaySound(const QByteArray& sound) {
    // A missing or unplayable sound is not reported.
    if (!sound.isEmpty())
        sound::PlaySound(sound, kGreetingSoundFlags);
}

void GreetingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fullScreen_)
        subCentreBoxes();
}

void GreetingWindow::closeEvent(QCloseEvent* event) {
    // A close from outside must also go through subEnd, or Main's loop would keep waiting for
    // `ended`.
    subEnd();
    event->accept();
}

}  // namespace pixmoor::greetings
