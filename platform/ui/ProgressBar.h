#pragma once

#include <QProgressBar>

namespace pixmoor::ui {

// The progress bar control: Min, Max and Value, shown or hidden by jobs.
// Value must lie within Min .. Max and Max must not be below Min (Err 380 otherwise).
// Min equal to Max is allowed (an empty list of items) and shows an empty bar.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int Min() const { return min_; }
    void setMin(int min);
    int Max() const { return max_; }
    void setMax(int max);
    int Value() const { return value_; }
    void setValue(int value);

    // Whether the bar itself is set visible (true also while its window is hidden).
    bool Visible() const { return !isHidden(); }

private:
    void apply();

    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

}  // namespace pixmoor::ui
