#include "plugins/slideshow/PictureButton.h"

#include <QMouseEvent>

namespace pixmoor::slideshow {

PictureButton::PictureButton(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    down_ = true;
    emit MouseDown();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !down_)
        return;
    down_ = false;
    emit MouseUp();
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second press is one more press of the button, not a double-click of the window.
    mousePressEvent(event);
}

}  // namespace pixmoor::slideshow
