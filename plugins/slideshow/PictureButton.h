#pragma once

#include <QLabel>

namespace pixmoor::slideshow {

// A picture used as a button: it shows one face and reports the mouse going down and up on
// it, and a click (down and up on the same button).
class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent);

signals:
    void MouseDown();
    void MouseUp();
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool down_ = false;
};

}  // namespace pixmoor::slideshow
