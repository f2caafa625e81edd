#include "platform/ui/ProgressBar.h"

#include "platform/vb/Err.h"

namespace pixmoor::ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    apply();
}

void ProgressBar::setMin(int min) {
    if (min > max_ || value_ < min)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    min_ = min;
    apply();
}

void ProgressBar::setMax(int max) {
    if (max < min_)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    max_ = max;
    // A shorter range takes the value with it, so that a bar reused by the next job with
    // fewer items stays valid.
    if (value_ > max_)
        value_ = max_;
    apply();
}

void ProgressBar::setValue(int value) {
    if (value < min_ || value > max_)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    value_ = value;
    apply();
}

void ProgressBar::apply() {
    // Qt shows a busy animation for an empty range; an empty bar is what is meant here.
    if (min_ == max_)
        QProgressBar::setRange(0, 1);
    else
        QProgressBar::setRange(min_, max_);
    QProgressBar::setValue(min_ == max_ ? 0 : value_);
}

}  // namespace pixmoor::ui
