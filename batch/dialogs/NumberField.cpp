/*
 * Keeps a text box, a spin button and an optional slider on one number by reacting to their Qt
 * signals and to the focus events of the text box. Typing by itself only reaches the text handler;
 * the bars follow when the owner calls spinTakes, or when the focus leaves and the text has been
 * clamped. A bar that moves rewrites the text and pushes its value into the other bar. These
 * circular updates end because a Qt bar emits valueChanged only for a new value and showInText
 * skips a text that already reads as the number.
 */
#include "batch/dialogs/NumberField.h"

#include "core/helpers/modGenericFunctions.h"
#include "platform/ui/KeyPress.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace pixmoor {

namespace {

constexpr int kTextWidth = 34;
constexpr int kSpinWidth = 16;
constexpr int kFieldHeight = 20;

}  // namespace

// Parented to the text box, so the field is destroyed with it. The ranges are set before the
// signals are connected: a bar whose value is moved by its new range does not write into the text.
NumberField::NumberField(QLineEdit* text, QScrollBar* spin, QSlider* slider, Options options)
    : QObject(text), text_(text), spin_(spin), slider_(slider), options_(std::move(options)) {
    spin_->setRange(options_.minimum, options_.maximum);
    if (slider_)
        slider_->setRange(options_.minimum, options_.maximum);
    if (options_.maxLength > 0)
        text_->setMaxLength(options_.maxLength);
    ui::onKeyPress(text_, [allowed = options_.allowedCharacter](std::int16_t& keyAscii) {
        modGenericFunctions::subNumericKeyFilter(keyAscii, allowed);
    });
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, &NumberField::textEdited);
    connect(spin_, &QScrollBar::valueChanged, this, &NumberField::spinChanged);
    if (slider_)
        connect(slider_, &QSlider::valueChanged, this, &NumberField::sliderMoved);
}

QLineEdit* NumberField::newText(QWidget* parent) {
    auto* text = new QLineEdit(parent);
    text->setAlignment(Qt::AlignRight);
    text->setFixedSize(kTextWidth, kFieldHeight);
    return text;
}

QScrollBar* NumberField::newSpin(QWidget* parent, int pageStep) {
    auto* spin = new QScrollBar(Qt::Vertical, parent);
    spin->setInvertedAppearance(true);
    spin->setPageStep(pageStep);
    spin->setFixedSize(kSpinWidth, kFieldHeight);
    return spin;
}

QWidget* NumberField::newPair(QWidget* parent, QLineEdit* text, QScrollBar* spin) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    text->setParent(box);
    spin->setParent(box);
    layout->addWidget(text);
    layout->addWidget(spin);
    // As high as its fields: a row that holds it cannot squeeze them.
    box->setFixedHeight(kFieldHeight);
    return box;
}

bool NumberField::toInt32(const QString& text, std::int32_t* value) {
    try {
        *value = vb::CLng(text);
        return true;
    } catch (const vb::Err&) {
        return false;
    }
}

// The width decides what counts as a number: 40000 is read by a wide field and refused by a 16-bit
// one, where CInt overflows.
bool NumberField::readValue(const QString& text, std::int32_t* value) const {
    if (options_.wide)
        return toInt32(text, value);
    std::int16_t narrow = 0;
    if (!toInt16(text, &narrow))
        return false;
    *value = narrow;
    return true;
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
    std::int32_t value = 0;
    if (!readValue(text, &value) || value < spin_->minimum() || value > spin_->maximum())
        return false;
    // Reaches spinChanged, but the text that was just read is kept, so the caret does not jump
    // while the user types.
    spin_->setValue(value);
    return true;
}

void NumberField::setValue(int value) {
    if (slider_)
        slider_->setValue(value);
    spin_->setValue(value);
    // Needed when the bars already stand at the value and stay silent, as for a 0 loaded into
    // fresh bars at 0 whose text is still empty.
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
    // Putting the default back changes the text again, so the handler sees the default and not the
    // empty text. Without emptyText the empty text itself is passed on.
    if (text.isEmpty() && options_.emptyText)
        modGenericFunctions::subDefaultIfEmpty(text_, options_.emptyText());  // re-enters once
    else if (textChanged_)
        textChanged_(text);
}

void NumberField::focusLost() {
    const std::int32_t minimum = slider_ ? slider_->minimum() : spin_->minimum();
    const std::int32_t maximum = slider_ ? slider_->maximum() : spin_->maximum();
    if (options_.wide) {
        std::int32_t typed = 0;
        const bool readable = toInt32(text_->text(), &typed);
        // With a range of 1 to 500, 9999 becomes 500 and -3 becomes 1, while a text that is no
        // 32-bit number becomes the maximum.
        const std::int32_t clamped = !readable ? maximum : std::clamp(typed, minimum, maximum);
        if (!readable || typed != clamped)
            text_->setText(QString::number(clamped));
    } else {
        modGenericFunctions::subClampValue(text_, std::int16_t(minimum), std::int16_t(maximum));
    }
    std::int32_t value = 0;
    if (!readValue(text_->text(), &value))
        return;
    spin_->setValue(value);
    if (slider_)
        slider_->setValue(value);
}

void NumberField::spinChanged(int value) {
    showInText(value);
    // The slider answers through sliderMoved, so a spin click from 50 to 51 also calls the slider
    // handler with 51.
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
    std::int32_t current = 0;
    if (readValue(text_->text(), &current) && current == value)
        return;
    text_->setText(QString::number(value));
}

}  // namespace pixmoor
