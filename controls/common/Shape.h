#pragma once

#include <QColor>
#include <QWidget>

namespace pixmoor {

// A rectangle outline drawn over its container's other children: one pixel of BorderColor
// along the widget's edges, nothing inside. The mouse passes through it.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    QColor BorderColor() const { return borderColor_; }
    void setBorderColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor borderColor_ = Qt::black;
};

}  // namespace pixmoor
