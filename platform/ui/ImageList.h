#pragma once

#include "platform/ui/ListImages.h"

#include <QObject>

namespace pixmoor::ui {

// A list of images of one size, keyed and indexed, that list views show as item icons.
// Not a widget: usable without any window.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent), images_(*this) {}

    // Size of every image in pixels; 0 until set or until the first image is added. Can only
    // be changed while the list is empty (Err 380 otherwise).
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    void setImageWidth(int width);
    void setImageHeight(int height);

    ListImages& listImages() { return images_; }
    const ListImages& listImages() const { return images_; }

signals:
    // The images changed (added, removed, cleared): views showing them repaint.
    void Changed();

private:
    friend class ListImages;
    void adoptSize(const QSize& size);

    int width_ = 0;
    int height_ = 0;
    ListImages images_;
};

}  // namespace pixmoor::ui
