/*
 * Keeps user input from the application's widgets, except those of one window and of the active
 * modal dialog. The filter sits on the application object from construction to destruction, so its
 * lifetime is the length of the block.
 */
#include "core/jobs/JobInputGuard.h"

#include <QApplication>
#include <QEvent>

namespace pixmoor {
namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

JobInputGuard::JobInputGuard(QWidget* window) : window_(window) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QCoreApplication::instance()->installEventFilter(this);
}

JobInputGuard::~JobInputGuard() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool JobInputGuard::allowed(const QWidget* target) const {
    const QWidget* top = target->window();
    // The pointer clears itself if the window is destroyed; from then on only a modal dialog gets
    // input.
    if (window_ && top == window_->window())
        return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && (top == modal || modal->isAncestorOf(target));
}

bool JobInputGuard::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands input to a window object before the widget; that first delivery passes, and the one
    // to the widget is judged.
    if (!isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    if (allowed(static_cast<QWidget*>(watched)))
        return false;
    // A close event counts as accepted unless ignored, so without this the window would still
    // close.
    event->ignore();
    return true;
}

}  // namespace pixmoor
