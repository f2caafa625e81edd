/*
 * Connects a plain QWidget to the lens engine without subclassing it: an event filter on the box
 * does its painting, mouse and key handling. The engine composes a frame, then the box is updated
 * and pending events run so that the frame reaches the screen. Painting just copies the engine's
 * finished work buffer.
 */
#include "plugins/screensavers/Lens/LensPicture.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/DoEvents.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pixmoor::saver::lens {

LensPicture::LensPicture(QWidget* parent, const QImage& firstPicture, std::int32_t lensSize,
                         float magnify)
    : engine_(std::make_unique<LensEngine>(firstPicture.width(), firstPicture.height(), lensSize,
                                           magnify)) {
    pic = new QWidget(parent);
    pic->setObjectName(QStringLiteral("pic"));
    // The work buffer has the box's size and covers it fully, so Qt need not clear the background
    // before each paint.
    pic->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held down.
    pic->setMouseTracking(true);
    pic->setFocusPolicy(Qt::StrongFocus);
    pic->resize(engine_->Width(), engine_->Height());
    pic->installEventFilter(this);
    engine_->subInitializeLens(firstPicture);
}

LensPicture::~LensPicture() = default;

void LensPicture::subInitializeLens(const QImage& picture) {
    engine_->subInitializeLens(picture);
    pic->update();
}

void LensPicture::subShow() {
    pic->update();
    // The engine is no longer busy here, so a mouse move or timer tick handled in this call can
    // draw a further frame before it returns.
    vb::DoEvents();
}

void LensPicture::subDrawLens(std::int32_t column, std::int32_t row) {
    engine_->subDrawLens(column, row);
    subShow();
}

void LensPicture::subAutoMove() {
    if (engine_->subAutoMoveStep())
        subShow();
}

void LensPicture::pic_MouseMove(const QPointF& position) {
    if (engine_->Busy() || !FollowsMouse)
        return;
    // Widget y counts down from the top while the engine's rows count up: in a box 600 high, y =
    // 150 is row 450.
    subDrawLens(std::int32_t(vb::roundHalfEven(position.x())),
                std::int32_t(vb::roundHalfEven(pic->height() - position.y())));
}

bool LensPicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != pic)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(pic);
            painter.drawImage(0, 0, engine_->WorkBits());
            return true;
        }
        case QEvent::MouseMove:
            pic_MouseMove(static_cast<QMouseEvent*>(event)->position());
            return true;
        case QEvent::MouseButtonRelease:
            if (onEnd)
                onEnd();
            return true;
        case QEvent::KeyPress:
            // A key such as Shift has an empty text, so it does not end the run while
            // TypedKeysOnly is set.
            if (onEnd && (!TypedKeysOnly || !static_cast<QKeyEvent*>(event)->text().isEmpty()))
                onEnd();
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace pixmoor::saver::lens
