#pragma once

#include "platform/gdi/Picture.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace pixmoor::ui {

// The picture box control: holds a picture, a tag text and a persistent drawing surface the
// size of the box (the picture drawn at the top left on the back colour, then whatever was
// drawn on the surface). Works the same while hidden, as the program's hidden work pictures do.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The picture (nullptr for none). With AutoSize the box takes the picture's size. Setting
    // a picture redraws the surface from it.
    const gdi::PicturePtr& Picture() const { return picture_; }
    void setPicture(const gdi::PicturePtr& picture);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    const QString& Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    const QColor& BackColor() const { return backColor_; }
    void setBackColor(const QColor& colour);

    // Clears the drawing: the surface shows only the back colour and the picture again.
    void Cls();

    // The persistent drawing surface, at the box's current size, to draw on with QPainter.
    QImage& surface();
    // A new picture of the surface as it is now (the box's Image).
    gdi::PicturePtr Image();
    // Repaints the box from its surface.
    void Refresh() { update(); }

    bool Visible() const { return !isHidden(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw(QImage& target) const;

    gdi::PicturePtr picture_;
    QImage surface_;
    QString tag_;
    QColor backColor_;
    bool autoSize_ = false;
};

}  // namespace pixmoor::ui
