#pragma once

#include "imagebox/zmImage/TzmImage.h"

#include <QScrollBar>

namespace pixmoor::imagebox {

// A scroll bar that also reports mouse moves, presses and releases over itself to its
// control, in control coordinates: a vertical bar adds its left edge to X, a horizontal bar
// its top edge to Y.
class TicScrollBar : public QScrollBar {
public:
    TicScrollBar(Qt::Orientation orientation, QWidget* parent);

    TMouseMoveEvent OnMouseMove;
    TMouseButtonEvent OnMouseDown;
    TMouseButtonEvent OnMouseUp;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint ToControl(const QMouseEvent& event) const;
};

}  // namespace pixmoor::imagebox
