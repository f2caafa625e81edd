#pragma once

#include "controls/common/AmbientProperties.h"
#include "controls/common/PropertyBag.h"

#include <QPointer>
#include <QWidget>

namespace pixmoor {

// A bar that divides the control's rectangle between two panes of the host window. The bar's
// position is a whole percentage of the control's height (horizontal bar) or width (vertical
// bar), so the division keeps its proportion when the control is resized. Every length of the
// interface (sizes, positions, SplitterWidth, mouse coordinates) is in twips, the host's unit;
// the panes become children of the control and are placed in its client area.
class Splitter : public QWidget {
    Q_OBJECT
public:
    // A rectangle in twips.
    struct TwipsRect {
        double Left = 0;
        double Top = 0;
        double Width = 0;
        double Height = 0;
        bool operator==(const TwipsRect&) const = default;
    };

    explicit Splitter(QWidget* parent = nullptr);

    // Life cycle: defaults of a new instance, and the saved properties of the host window.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag, const AmbientProperties& ambient = {});
    void WriteProperties(PropertyBag& bag) const;

    // Moves the bar to the ghost's rectangle and, in run mode, places the two panes.
    void Refresh();

    bool Enabled() const;
    void setEnabled(bool enabled);  // the bar's own enabled state
    QWidget* LeftOrTopControl() const { return leftOrTop_; }
    void setLeftOrTopControl(QWidget* pane);
    QWidget* RightOrBottomControl() const { return rightOrBottom_; }
    void setRightOrBottomControl(QWidget* pane);
    qint32 Orientation() const { return orientation_; }  // 1: horizontal bar
    void setOrientation(qint32 n);
    qint32 SplitterPosition() const { return position_; }
    void setSplitterPosition(qint32 p);
    qint32 SplitterMax() const { return max_; }
    void setSplitterMax(qint32 p);
    qint32 SplitterMin() const { return min_; }
    void setSplitterMin(qint32 p);
    quint32 SplitterColor() const { return color_; }  // 0x00BBGGRR or a system colour
    void setSplitterColor(quint32 c);
    qint32 SplitterWidth() const { return width_; }
    void setSplitterWidth(qint32 w);

    // The control's client size in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The bar (picSplitter) and the drag ghost (picMover), in twips.
    TwipsRect barRect() const { return bar_; }
    TwipsRect moverRect() const { return mover_; }
    bool isDragging() const { return moverVisible_; }

    // Mouse handling of the bar: Button 1 left, 2 right, 4 middle (0 on a move without a
    // button); X and Y in twips relative to the bar. The bar's Qt mouse events come here.
    void picSplitter_MouseDown(int Button, int Shift, double X, double Y);
    void picSplitter_MouseMove(int Button, int Shift, double X, double Y);
    void picSplitter_MouseUp(int Button, int Shift, double X, double Y);

signals:
    void Resize();
    void SplitComplete();
    void SplitMove();
    void SplitBegin();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool horizontal() const { return orientation_ == 1; }
    void placeMoverAtPosition();
    void setBar(const TwipsRect& r);
    void setMover(const TwipsRect& r);
    void applyColor();
    void adopt(QWidget* pane);
    // Moves a pane to a rectangle given in twips; false when the pane is gone.
    bool movePane(const QPointer<QWidget>& pane, bool wasSet, const TwipsRect& r);
    QRect toPixels(const TwipsRect& r) const;

    QWidget* picSplitter_;
    QWidget* picMover_;
    QPointer<QWidget> leftOrTop_;
    QPointer<QWidget> rightOrBottom_;
    bool leftOrTopSet_ = false;
    bool rightOrBottomSet_ = false;
    bool runMode_ = true;
    qint32 orientation_ = 0;
    qint32 position_ = 50;
    qint32 max_ = 90;
    qint32 min_ = 10;
    quint32 color_ = 0x8000000F;
    qint32 width_ = 70;
    TwipsRect bar_;
    TwipsRect mover_;
    bool moverVisible_ = false;
};

}  // namespace pixmoor
