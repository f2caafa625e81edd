#include "batch/dialogs/NumberField.h"

#include "core/helpers/modGenericFunctions.h"
#include "platform/ui/KeyPress.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace pixmoor {

NumberField::NumberField(QLineEdit* text, QScrollBar* spin, QSlider* slider, Options options)
    : QObject(text), text_(text), spin_(spin), slider_(slider), options_(std::move(options)) {
    spin_->setRange(options_.minimum, options_.maximum);
    if (slider_)
        slider_->setRange(options_.minimum, options_.maximum);
    if (options_.maxLength > 0)
        text_->setMaxLength(options_.maxLength);
    ui::onKeyPress(text_, [](std::int16_t& keyAscii) {
        modGenericFunctions::subNumericKeyFilter(keyAscii, -1);
    });
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, &NumberField::textEdited);
    connect(spin_, &QScrollBar::valueChanged, this, &NumberField::spinChanged);
    if (slider_)
        connect(slider_, &QSlider::valueChanged, this, &NumberField::sliderMoved);
}

bool NumberField::toInt16(const QString& text, std::int16_t* value) {
    try {
        *value = vb::CInt(text);
        return true;
    } catch (const vb::Err&) {
        return false;
    }
}

QHBoxLayout* NumberField::fncFieldRow(QLineEdit* text, QScrollBar* spin) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(text);
    row->addWidget(spin);
    row->addStretch();
    return row;
}

bool NumberField::spinTakes(const QString& text) {
    std::int16_t value = 0;
    if (!toInt16(text, &value) || value < spin_->minimum() || value > spin_->maximum())
        return false;
    spin_->setValue(value);
    return true;
}

void NumberField::setValue(int value) {
    if (slider_)
        slider_->setValue(value);
    spin_->setValue(value);
    showInText(value);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_) {
        if (event->type() == QEvent::FocusIn) {
            // After the line edit's own focus handling, which may select the whole text.
            QTimer::singleShot(0, text_, [this] { modGenericFunctions::subCaretToEnd(text_); });
        } else if (event->type() == QEvent::FocusOut) {
            focusLost();
        }
    }
    return QObject::eventFilter(watched, event);
}

void NumberField::textEdited(const QString& text) {
    if (text.isEmpty() && options_.emptyText)
        modGenericFunctions::subDefaultIfEmpty(text_, options_.emptyText());  // re-enters once
    else if (textChanged_)
        textChanged_(text);
}

void NumberField::focusLost() {
    const std::int16_t minimum = slider_ ? std::int16_t(slider_->minimum()) : options_.minimum;
    const std::int16_t maximum = slider_ ? std::int16_t(slider_->maximum()) : options_.maximum;
    modGenericFunctions::subClampValue(text_, minimum, maximum);
    std::int16_t value = 0;
    if (!toInt16(text_->text(), &value))
        return;
    spin_->setValue(value);
    if (slider_)
        slider_->setValue(value);
}

void NumberField::spinChanged(int value) {
    showInText(value);
    if (slider_)
        slider_->setValue(value);
}

void NumberField::sliderMoved(int value) {
    showInText(value);
    spin_->setValue(value);
    if (sliderChanged_)
        sliderChanged_(value);
}

void NumberField::showInText(int value) {
    // A text that already reads as the value ("050") is left as typed.
    std::int16_t current = 0;
    if (toInt16(text_->text(), &current) && current == value)
        return;
    text_->setText(QString::number(value));
}

}  // namespace pixmoor
