/*
 * Offers typed characters to a handler as codes before the control sees them, and swallows the key
 * if the handler leaves the code at 0. Each onKeyPress call adds one filter owned by the control,
 * and the filter's return value decides whether the event goes on.
 */
#include "platform/ui/KeyPress.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace pixmoor::ui {
namespace {

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QWidget* control, KeyPressHandler handler)
        : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Delete:
                // False lets the key through without asking the handler, even where the key
                // carries text, as Enter does.
                return false;
            default:
                break;
        }
        std::int16_t code = 0;
        // Backspace gets its code directly and does not depend on the key's text.
        if (key->key() == Qt::Key_Backspace) {
            code = 8;
        } else {
            const QString text = key->text();
            if (text.isEmpty())
                return false;
            code = std::int16_t(text.at(0).unicode());
        }
        handler_(code);
        return code == 0;  // a dropped character never reaches the control
    }

private:
    KeyPressHandler handler_;
};

}  // namespace

void onKeyPress(QWidget* control, KeyPressHandler handler) {
    control->installEventFilter(new KeyPressFilter(control, std::move(handler)));
}

}  // namespace pixmoor::ui
