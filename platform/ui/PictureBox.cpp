/*
 * Keeps an off-screen image that is built on demand: setters and Cls only discard it or schedule a
 * repaint, and surface() rebuilds it when its size no longer matches the box. Painting and Image()
 * both go through surface(), so they show the same content.
 */
#include "platform/ui/PictureBox.h"

#include <QPainter>

namespace pixmoor::ui {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), backColor_(palette().color(QPalette::Button)) {}

void PictureBox::setPicture(const gdi::PicturePtr& picture) {
    picture_ = picture;
    if (autoSize_ && picture_)
        resize(picture_->image().size());
    // A null surface makes surface() start afresh; otherwise the old drawing would be laid over
    // the new picture.
    surface_ = QImage();
    update();
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && picture_)
        resize(picture_->image().size());
}

void PictureBox::setBackColor(const QColor& colour) {
    backColor_ = colour;
    Cls();
}

void PictureBox::Cls() {
    surface_ = QImage();
    update();
}

void PictureBox::redraw(QImage& target) const {
    target.fill(backColor_);
    if (picture_) {
        QPainter painter(&target);
        painter.drawImage(0, 0, picture_->image());
    }
}

QImage& PictureBox::surface() {
    // At least 1 by 1, since QPainter cannot draw on a null image.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (surface_.size() != wanted) {
        QImage resized(wanted, QImage::Format_RGB32);
        redraw(resized);
        if (!surface_.isNull()) {
            // The drawing made so far stays, clipped to the new size.
            QPainter painter(&resized);
            painter.drawImage(0, 0, surface_);
        }
        surface_ = std::move(resized);
    }
    return surface_;
}

gdi::PicturePtr PictureBox::Image() {
    // The deep copy keeps later drawing on the surface out of the returned picture.
    return gdi::Picture::fromImage(surface().copy());
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface());
}

}  // namespace pixmoor::ui
