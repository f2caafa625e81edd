#pragma once

#include <QWidget>

namespace pixmoor::saver {

// The band that shows the reflection: a child of the window that holds the reflected window,
// painted from the reflection's bitmap with its per-pixel alpha and a constant alpha over what
// lies below. Mouse input passes through it. It also watches the reflected window's events.
class ReflectionWindow : public QWidget {
public:
    explicit ReflectionWindow(QWidget* holder);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pixmoor::saver
