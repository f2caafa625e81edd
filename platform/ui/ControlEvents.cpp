/*
 * Turns Qt events of a widget into the button, shift and key codes that form handlers expect. Each
 * public function wraps its handler in a lambda that picks out the events it needs, and install
 * hangs that lambda on the control as an event filter. The filters only watch and never consume an
 * event. Handlers run before the control's own handling, except in onMouseUp, which defers its
 * call.
 */
#include "platform/ui/ControlEvents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pixmoor::ui {
namespace {

std::int16_t fncButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

// The codes are bits that add up: Shift with Alt gives 1 + 4 = 5.
std::int16_t fncShiftCode(Qt::KeyboardModifiers modifiers) {
    return std::int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                        (modifiers & Qt::ControlModifier ? 2 : 0) |
                        (modifiers & Qt::AltModifier ? 4 : 0));
}

// The control is the filter's parent, so Qt deletes the filter along with it and no caller has to
// remove it.
class ControlEventFilter : public QObject {
public:
    using Handler = std::function<void(QWidget& control, QEvent& event)>;
    ControlEventFilter(QWidget* control, Handler handler)
        : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* control = qobject_cast<QWidget*>(watched))
            handler_(*control, *event);
        // The base returns false, which lets the event go on to filters installed earlier and to
        // the control.
        return QObject::eventFilter(watched, event);
    }

private:
    Handler handler_;
};

// The code of a key as KeyUp reports it; 0 for a key without one.
std::int16_t fncKeyCode(int key) {
    // Qt's codes for digits and letters are the ASCII ones, 48 to 57 and 65 to 90, so they pass
    // unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return std::int16_t(key);
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return std::int16_t(112 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}

// The character a key types as KeyPress reports it; 0 for a key that types none.
std::int16_t fncKeyAscii(const QKeyEvent& key) {
    // Tested before Ctrl, so Ctrl+Enter also gives 13.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return 13;
    if (key.modifiers() & Qt::ControlModifier) {
        // Ctrl+C gives 67 - 65 + 1 = 3. Ctrl with a key that is no letter gives 0, Backspace and
        // Escape included, because their tests come later.
        if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
            return std::int16_t(key.key() - Qt::Key_A + 1);
        return 0;
    }
    if (key.key() == Qt::Key_Backspace)
        return 8;
    if (key.key() == Qt::Key_Escape)
        return 27;
    const QString text = key.text();
    // Only the first UTF-16 unit counts, and control characters such as Tab (9) give 0.
    return text.isEmpty() || text.at(0).unicode() < 32 ? 0 : std::int16_t(text.at(0).unicode());
}

void install(QWidget* control, ControlEventFilter::Handler handler) {
    control->installEventFilter(new ControlEventFilter(control, std::move(handler)));
}

}  // namespace

void onMouseUp(QWidget* control, MouseUpHandler handler) {
    install(control, [handler = std::move(handler)](QWidget& widget, QEvent& event) {
        if (event.type() != QEvent::MouseButtonRelease)
            return;
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        // The values are copied out because the event is gone when the timer fires. The widget is
        // the timer's context, so the call is dropped if the control is destroyed first.
        const std::int16_t button = fncButtonCode(mouse.button());
        const std::int16_t shift = fncShiftCode(mouse.modifiers());
        const QPoint at = mouse.position().toPoint();
        // After the control's own handling of the release.
        QTimer::singleShot(0, &widget, [handler, button, shift, at] {
            handler(button, shift, at.x(), at.y());
        });
    });
}

void onClick(QWidget* control, std::function<void()> handler) {
    // Press and release arrive in separate calls of a const lambda, so the flag that links them
    // lives on the heap, shared by any copies of the lambda.
    auto pressed = std::make_shared<bool>(false);
    install(control, [handler = std::move(handler), pressed](QWidget& widget, QEvent& event) {
        if (event.type() == QEvent::MouseButtonPress) {
            *pressed = static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
        } else if (event.type() == QEvent::MouseButtonRelease && *pressed) {
            *pressed = false;
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            // The flag is already cleared here, so a release outside the control, or of another
            // button first, cancels the click.
            if (mouse.button() == Qt::LeftButton && widget.rect().contains(mouse.position().toPoint()))
                handler();
        }
    });
}

void onGotFocus(QWidget* control, std::function<void()> handler) {
    install(control, [handler = std::move(handler)](QWidget&, QEvent& event) {
        if (event.type() == QEvent::FocusIn)
            handler();
    });
}

void onEnabledChange(QWidget* control, std::function<void(bool enabled)> handler) {
    install(control, [handler = std::move(handler)](QWidget& widget, QEvent& event) {
        // Qt sends this event after the state has changed, so isEnabled gives the new one. It can
        // also come from a parent being enabled or disabled.
        if (event.type() == QEvent::EnabledChange)
            handler(widget.isEnabled());
    });
}

void onLostFocus(QWidget* control, std::function<void()> handler) {
    install(control, [handler = std::move(handler)](QWidget&, QEvent& event) {
        if (event.type() != QEvent::FocusOut)
            return;
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            handler();
    });
}

void onKeyUp(QWidget* control, KeyUpHandler handler) {
    install(control, [handler = std::move(handler)](QWidget&, QEvent& event) {
        if (event.type() != QEvent::KeyRelease)
            return;
        const auto& key = static_cast<const QKeyEvent&>(event);
        // A held key repeats its press and release; only the final release counts.
        if (key.isAutoRepeat())
            return;
        if (const std::int16_t code = fncKeyCode(key.key()))
            handler(code, fncShiftCode(key.modifiers()));
    });
}

void onCharacterKey(QWidget* control, std::function<void(std::int16_t keyAscii)> handler) {
    install(control, [handler = std::move(handler)](QWidget&, QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return;
        // Repeats of a held key are reported too, unlike in onKeyUp.
        if (const std::int16_t code = fncKeyAscii(static_cast<const QKeyEvent&>(event)))
            handler(code);
    });
}

}  // namespace pixmoor::ui
