/*
 * Lets the scroll bar handle each mouse event first and then passes it to the matching callback,
 * if one is set. Positions go through ToControl, and buttons and modifiers through zmMouseState.
 */
#include "imagebox/zmImage/TicScrollBar.h"

#include "imagebox/zmImage/zmMouseState.h"

#include <QMouseEvent>

namespace pixmoor::imagebox {

TicScrollBar::TicScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

// A vertical bar at x = 284 turns the local point (5, 40) into (289, 40); the other axis is passed
// on unshifted.
QPoint TicScrollBar::ToControl(const QMouseEvent& event) const {
    const QPoint p = event.position().toPoint();
    return orientation() == Qt::Vertical ? QPoint(p.x() + x(), p.y()) : QPoint(p.x(), p.y() + y());
}

void TicScrollBar::mouseMoveEvent(QMouseEvent* event) {
    QScrollBar::mouseMoveEvent(event);
    if (OnMouseMove) {
        const QPoint p = ToControl(*event);
        OnMouseMove(zmMouseState::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

void TicScrollBar::mousePressEvent(QMouseEvent* event) {
    QScrollBar::mousePressEvent(event);
    if (OnMouseDown) {
        const QPoint p = ToControl(*event);
        OnMouseDown(zmMouseState::ButtonOf(event->button()),
                    zmMouseState::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

// In a release event Qt's buttons() no longer contains the released button, so the first argument
// is what identifies it.
void TicScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    if (OnMouseUp) {
        const QPoint p = ToControl(*event);
        OnMouseUp(zmMouseState::ButtonOf(event->button()),
                  zmMouseState::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

}  // namespace pixmoor::imagebox
