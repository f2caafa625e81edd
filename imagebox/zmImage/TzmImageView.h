#pragma once

#include "imagebox/zmImage/TzmImage.h"

#include <QWidget>

namespace pixmoor::imagebox {

class TicScrollBar;

// The window of an image control: paints the control's paint box (the visible part of the
// image at its zoom, with the selection outline), the background beside it or the dotted
// empty look, and holds the two scroll bars; it feeds the control its size, the user's
// scrolling and the mouse. The control must outlive its view.
class TzmImageView : public QWidget, private TzmImageSite {
public:
    explicit TzmImageView(TzmImage& control, QWidget* parent = nullptr);
    ~TzmImageView() override;

    TzmImage& Control() { return control_; }
    TicScrollBar* HorzBar() const { return horzBar_; }
    TicScrollBar* VertBar() const { return vertBar_; }
    // The colour beside the image and of the empty look: the scroll bars' background.
    QColor BackgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Invalidate() override;
    void PaintNow() override;
    void LayoutChanged() override;
    void TakeFocus() override;
    void ShowSelectCursor(bool cross) override;
    void ApplyBar(TicScrollBar& widget, const TzmScrollBar& bar);
    TzmMouseTarget TargetAt(const QPoint& point) const;
    void PaintImage(QPainter& painter);
    static void PaintOutline(QPainter& painter, const QRect& outline, bool ellipse);
    void PaintOverlayFigure(QPainter& painter, const TzmOverlayFigure& figure);

    TzmImage& control_;
    TicScrollBar* horzBar_;
    TicScrollBar* vertBar_;
    bool syncing_ = false;
    // The part that took the last press keeps the mouse until the release.
    bool pressed_ = false;
    TzmMouseTarget pressTarget_ = TzmMouseTarget::Control;
    bool clickArmed_ = false;
};

}  // namespace pixmoor::imagebox
