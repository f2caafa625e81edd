/*
 * Runs the show: Form_Load puts up the first picture and starts the effect or the picture timer,
 * tmrShow_Timer changes pictures, and a click, key or close leads to subEnd. The flag ending_ is
 * set once and never cleared; handlers test it after steps that may let other events in. Drawing
 * collects in surface_, which Cls discards and surface() rebuilds from the background when next
 * needed.
 */
#include "plugins/runtime/frmMain.h"

#include "platform/effects/OleColor.h"
#include "platform/sound/PlaySound.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "plugins/runtime/modDeclare.h"
#include "plugins/runtime/modMain.h"
#include "plugins/runtime/modPackFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace pixmoor::saver {
namespace {

// SND_NOSTOP leaves a sound that is still playing alone, so the repeating timer starts it again
// only after it has ended.
constexpr unsigned kSoundFlags = sound::SND_ASYNC | sound::SND_NODEFAULT | sound::SND_MEMORY |
                                 sound::SND_NOSTOP | sound::SND_NOWAIT;  // 0x2017

QColor colourOf(std::int32_t oleColor) {
    return QColor::fromRgb(effects::pixelOfOleColor(oleColor));
}

}  // namespace

// The profile is kept by reference and must outlive the window. The effect is made here but
// started only in Form_Load.
frmMain::frmMain(const TemplateProfile& profile)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      profile_(profile) {
    // paintEvent covers the whole window with surface(), so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    picMain = new ui::PictureBox(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoSize(true);
    picMain->setFocusPolicy(Qt::StrongFocus);
    // The picture box receives its own clicks and keys, so they are watched from here.
    picMain->installEventFilter(this);
    tmrShow.setSingleShot(false);
    timerSound.setInterval(profile_.soundIntervalMs);
    connect(&tmrShow, &QTimer::timeout, this, &frmMain::tmrShow_Timer);
    connect(&timerSound, &QTimer::timeout, this, &frmMain::timerSound_Timer);
    if (profile_.makeEffect)
        effect_ = profile_.makeEffect();
}

frmMain::~frmMain() = default;

bool frmMain::Form_Load() {
    settings_ = TemplateSettings::fncReadCommon(profile_);
    const bool preview = modMain::gblnPreview != 0;
    try {
        const ImagePack::ImageIndexEntry& first = modMain::gImageIndex.at(0);
        const QString path = modMain::fncExtractImage(first.Offset, first.Length);
        picMain->setPicture(gdi::Picture::fromImage(modPackFile::fncLoadPicture(path)));
    } catch (const std::exception& error) {
        // The first picture cannot be shown: nothing to run.
        if (!preview) {
            const auto* vbError = dynamic_cast<const vb::Err*>(&error);
            modMain::subReportError(
                vbError ? vbError->description() : QString::fromLocal8Bit(error.what()),
                profile_.firstPictureStep);
        }
        // Set without subEnd, so ended() is not emitted; the caller has to act on the false
        // result.
        ending_ = true;
        return false;
    }
    setBackColor(settings_.BgColor);
    tmrShow.setInterval(settings_.Transition * 1000);
    // A preview returns before the desktop snapshot, the sound and full screen.
    if (preview) {
        if (effect_ && profile_.effectRunsInPreview)
            effect_->subStartEffect(*this);
        else
            subEnableShowTimer();
        return true;
    }
    // The snapshot must come before subShowFullScreen, or the window itself would cover the
    // desktop being captured.
    if (settings_.UseDesktop == 1)
        modDeclare::subCaptureDesktop(*this);
    if (settings_.PlayMusic == 1)
        subLoadSound();
    subShowFullScreen();
    // An effect with its own loop may stay in this call until the run ends, so all other
    // preparation has to come before it.
    if (effect_)
        effect_->subStartEffect(*this);
    else
        subEnableShowTimer();
    return true;
}

void frmMain::subLoadSound() {
    if (profile_.soundResource.isEmpty())
        return;
    QFile resource(profile_.soundResource);
    if (!resource.open(QIODevice::ReadOnly))
        return;
    gbytSound = resource.readAll();
    // Without sound bytes the timer stays off. The first sound comes one interval after the start,
    // not at once.
    if (!gbytSound.isEmpty())
        timerSound.start();
}

void frmMain::subShowFullScreen() {
    // Placing the window on the primary screen first makes full screen apply to that screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    picMain->setFocus();
}

void frmMain::subEnableShowTimer() {
    if (modMain::gImageIndex.size() > 1)
        tmrShow.start();
}

void frmMain::Form_Resize() {
    try {
        modDeclare::subCenterPicture(picMain, this, profile_.centreMode);
    } catch (...) {
        // Errors while centring are ignored.
    }
}

void frmMain::subEnd() {
    // A second call, such as a close after a key, returns here, so the effect ends once and
    // ended() is emitted once.
    if (modMain::gblnPreview != 0 || ending_)
        return;
    // Set before the effect ends, so a looping effect sees it and calls back into subEnd return at
    // once.
    ending_ = true;
    if (effect_)
        effect_->subEndEffect(*this);
    tmrShow.stop();
    timerSound.stop();
    hide();
    emit ended();
}

void frmMain::setBackColor(std::int32_t oleColor) {
    backColor_ = oleColor;
    Cls();
}

void frmMain::setBackgroundPicture(const QImage& picture) {
    backgroundPicture_ = picture;
    Cls();
}

QImage frmMain::backgroundImage() const {
    // At least 1 by 1, because a QImage of no size is null and cannot be painted on. The picture
    // is drawn unscaled from the top left; the colour remains where it does not reach.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(colourOf(backColor_));
    if (!backgroundPicture_.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, backgroundPicture_);
    }
    return image;
}

QImage& frmMain::surface() {
    // A null image has size 0 by 0 and so never matches, which is how Cls forces a rebuild. A
    // resize does the same and drops what was drawn.
    if (surface_.size() != size().expandedTo(QSize(1, 1)))
        surface_ = backgroundImage();
    return surface_;
}

void frmMain::Cls() {
    surface_ = QImage();
    update();
}

void frmMain::tmrShow_Timer() {
    // An effect that calls this method itself later is asked again, and must then answer false for
    // the picture to change.
    if (effect_ && effect_->fncHoldsPictureChange(*this))
        return;
    if (profile_.yieldsBeforePictureChange)
        vb::DoEvents();
    // Events handled by DoEvents may have ended the run; no further picture may be shown then.
    if (ending_)
        return;
    modMain::fncShowNextImage();
    if (ending_)
        return;
    // Cleared before the effect is told, so that it draws on a fresh background.
    Cls();
    if (effect_ && (modMain::gblnPreview == 0 || profile_.effectRunsInPreview))
        effect_->subPictureChanged(*this);
}

void frmMain::timerSound_Timer() {
    sound::PlaySound(gbytSound, kSoundFlags);
}

void frmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface());
}

void frmMain::resizeEvent(QResizeEvent*) {
    Form_Resize();
}

void frmMain::mouseReleaseEvent(QMouseEvent*) {
    Form_Click();
}

void frmMain::keyPressEvent(QKeyEvent*) {
    Form_KeyDown();
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // In a preview subEnd does nothing, and refusing the event keeps the window open.
    if (modMain::gblnPreview != 0)
        event->ignore();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picMain) {
        if (event->type() == QEvent::MouseButtonRelease) {
            picMain_Click();
        } else if (event->type() == QEvent::KeyPress) {
            // The picture box reacts to typed characters only.
            if (!static_cast<QKeyEvent*>(event)->text().isEmpty())
                picMain_KeyPress();
            // Keys without text, such as Shift or the arrows, are swallowed too; passed on, they
            // could reach keyPressEvent and end the run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pixmoor::saver
