/*
 * Keeps a line edit and a scroll bar on one number, with each side's changes carried to the other
 * by signals. Typed text reaches the bar only through subCommit, and the bar's value is then
 * written back as text. These writes raise further signals; committing_ and Qt's silence on
 * unchanged values end the loop.
 */
#include "plugins/runtime/NumberBox.h"

#include "core/helpers/modGenericFunctions.h"
#include "platform/ui/KeyPress.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace pixmoor::saver {

NumberBox::NumberBox(QLineEdit* text, QScrollBar* bar, bool commitsOnChange)
    : QObject(text), text_(text), bar_(bar), commitsOnChange_(commitsOnChange) {
    ui::onKeyPress(text_, [](std::int16_t& keyAscii) {
        modGenericFunctions::subNumericKeyFilter(keyAscii, -1);
    });
    // The filter and connections come before the first setText, so that text already passes
    // through text_Change.
    text_->installEventFilter(this);
    connect(bar_, &QScrollBar::valueChanged, this, &NumberBox::bar_Change);
    connect(text_, &QLineEdit::textChanged, this, &NumberBox::text_Change);
    text_->setText(QString::number(bar_->value()));
}

int NumberBox::Value() const {
    return bar_->value();
}

void NumberBox::setValue(int value) {
    // The bar limits the value first: 75 in a range of 1 to 60 becomes 60. An unchanged bar sends
    // no signal, so the text is set here too.
    bar_->setValue(value);
    text_->setText(QString::number(bar_->value()));
}

void NumberBox::bar_Change(int value) {
    text_->setText(QString::number(value));
}

void NumberBox::text_Change(const QString&) {
    if (committing_)
        return;
    modGenericFunctions::subDefaultIfEmpty(text_, QString::number(bar_->value()));
    if (commitsOnChange_)
        subCommit();
}

void NumberBox::subCommit() {
    // Clamping may rewrite the text; without the flag, text_Change would start a second commit
    // inside this one.
    committing_ = true;
    // Both ends are narrowed, so the bar's range must fit 16 bits.
    modGenericFunctions::subClampValue(text_, std::int16_t(bar_->minimum()),
                                       std::int16_t(bar_->maximum()));
    const std::int16_t value = modGenericFunctions::fncClampedValue(
        text_->text(), std::int16_t(bar_->minimum()), std::int16_t(bar_->maximum()));
    committing_ = false;
    bar_->setValue(value);
    // The scroll bar writes its value back, also when it did not change.
    if (text_->text() != QString::number(bar_->value()))
        text_->setText(QString::number(bar_->value()));
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_) {
        if (event->type() == QEvent::FocusIn)
            // After the line edit's own focus handling, which may select the whole text.
            QTimer::singleShot(0, text_, [this] { modGenericFunctions::subCaretToEnd(text_); });
        else if (event->type() == QEvent::FocusOut)
            subCommit();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pixmoor::saver
