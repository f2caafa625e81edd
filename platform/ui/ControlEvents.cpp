#include "platform/ui/ControlEvents.h"

#include <QEvent>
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

std::int16_t fncShiftCode(Qt::KeyboardModifiers modifiers) {
    return std::int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                        (modifiers & Qt::ControlModifier ? 2 : 0) |
                        (modifiers & Qt::AltModifier ? 4 : 0));
}

class ControlEventFilter : public QObject {
public:
    using Handler = std::function<void(QWidget& control, QEvent& event)>;
    ControlEventFilter(QWidget* control, Handler handler)
        : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* control = qobject_cast<QWidget*>(watched))
            handler_(*control, *event);
        return QObject::eventFilter(watched, event);
    }

private:
    Handler handler_;
};

void install(QWidget* control, ControlEventFilter::Handler handler) {
    control->installEventFilter(new ControlEventFilter(control, std::move(handler)));
}

}  // namespace

void onMouseUp(QWidget* control, MouseUpHandler handler) {
    install(control, [handler = std::move(handler)](QWidget& widget, QEvent& event) {
        if (event.type() != QEvent::MouseButtonRelease)
            return;
        const auto& mouse = static_cast<const QMouseEvent&>(event);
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
    auto pressed = std::make_shared<bool>(false);
    install(control, [handler = std::move(handler), pressed](QWidget& widget, QEvent& event) {
        if (event.type() == QEvent::MouseButtonPress) {
            *pressed = static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
        } else if (event.type() == QEvent::MouseButtonRelease && *pressed) {
            *pressed = false;
            const auto& mouse = static_cast<const QMouseEvent&>(event);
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
        if (event.type() == QEvent::EnabledChange)
            handler(widget.isEnabled());
    });
}

}  // namespace pixmoor::ui
