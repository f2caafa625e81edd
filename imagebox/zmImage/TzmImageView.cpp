/*
 * Puts the image control on screen as a Qt widget: it paints the picture and its outlines, shows
 * two scroll bars and passes mouse input on. The widget registers with the control as its site and
 * signs off when destroyed, so the control must outlive it. Sizes go to the control on each
 * resize; the resulting bar values come back through LayoutChanged, and syncing_ keeps them from
 * being taken for scrolling by the user. A mouse press fixes the part that receives the events
 * until all buttons are up.
 */
#include "imagebox/zmImage/TzmImageView.h"

#include "imagebox/zmImage/TicScrollBar.h"
#include "imagebox/zmImage/zmMouseState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace pixmoor::imagebox {

namespace {

// The dotted outline of a control without an image.
const QColor kEmptyOutline(0x44, 0x44, 0x44);

}  // namespace

TzmImageView::TzmImageView(TzmImage& control, QWidget* parent)
    : QWidget(parent),
      control_(control),
      horzBar_(new TicScrollBar(Qt::Horizontal, this)),
      vertBar_(new TicScrollBar(Qt::Vertical, this)) {
    // Qt then does not clear the widget before painting, so paintEvent has to fill the areas
    // beside the image itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the control would miss
    // plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    for (TicScrollBar* bar : {horzBar_, vertBar_}) {
        bar->hide();
        bar->OnMouseMove = [this](TShiftState shift, int x, int y) {
            control_.MouseMove(TzmMouseTarget::Control, shift, x, y);
        };
        bar->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
            control_.MouseDown(TzmMouseTarget::Control, button, shift, x, y);
        };
        bar->OnMouseUp = [this](TMouseButton button, TShiftState shift, int x, int y) {
            control_.MouseUp(TzmMouseTarget::Control, button, shift, x, y);
        };
        const bool horizontal = bar == horzBar_;
        // valueChanged also fires when ApplyBar sets a value. Without the syncing_ test, each
        // layout update would come back to the control as a scroll by the user.
        connect(bar, &QScrollBar::valueChanged, this, [this, horizontal](int value) {
            if (!syncing_)
                control_.UserScrolled(horizontal, value);
        });
    }
    // The site is set before the size, so that a layout change caused by the first size can
    // already reach this view. Both bars exist by then, as LayoutChanged needs them.
    control_.SetSite(this);
    control_.SetClientSize(width(), height());
}

TzmImageView::~TzmImageView() {
    control_.SetSite(nullptr);
}

QColor TzmImageView::BackgroundColor() const {
    return horzBar_->palette().color(QPalette::Window);
}

void TzmImageView::Invalidate() {
    update();
}

// repaint() paints before it returns, while update() in Invalidate only queues a paint and merges
// several requests into one.
void TzmImageView::PaintNow() {
    repaint();
}

void TzmImageView::TakeFocus() {
    setFocus();
}

void TzmImageView::ShowSelectCursor(bool cross) {
    if (cross)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

void TzmImageView::ApplyBar(TicScrollBar& widget, const TzmScrollBar& bar) {
    if (control_.DesignMode())
        widget.setGeometry(0, 0, 0, 0);
    else
        widget.setGeometry(bar.Left, bar.Top, bar.Width, bar.Height);
    // A Qt bar's maximum is the last start position, not the end of the content. With Min 0, Max
    // 1000 and PageSize 300 it runs from 0 to 700. If the page is larger than the content, the
    // range shrinks to Min alone.
    widget.setRange(bar.Min, std::max(bar.Min, bar.Max - bar.PageSize));
    widget.setPageStep(bar.PageSize);
    widget.setSingleStep(bar.SmallChange);
    // Set after the range, because Qt limits the value to the range in force at that moment.
    widget.setValue(bar.Position);
    widget.setEnabled(bar.Enabled);
    widget.setVisible(bar.Visible && !control_.DesignMode());
}

void TzmImageView::LayoutChanged() {
    // The old state is restored instead of false, so a nested call does not lift the guard of the
    // outer one.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    ApplyBar(*horzBar_, control_.HorzBar());
    ApplyBar(*vertBar_, control_.VertBar());
    syncing_ = wasSyncing;
    update();
}

void TzmImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    control_.SetClientSize(width(), height());
}

void TzmImageView::paintEvent(QPaintEvent*) {
    // While the layout is being worked out its values may not fit together, so what is on screen
    // stays until the next paint.
    if (control_.LayoutBusy())
        return;
    QPainter painter(this);
    const QColor background = BackgroundColor();
    if (!control_.ImageLoaded()) {
        painter.setPen(QPen(kEmptyOutline, 0, Qt::DotLine));
        painter.setBrush(background);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    PaintImage(painter);
    // The background right of and below what was drawn (and beside the visible bars).
    const QRect box = control_.PaintBox();
    const bool vertShown = control_.VertBar().Visible && !control_.DesignMode();
    const bool horzShown = control_.HorzBar().Visible && !control_.DesignMode();
    // The area already covered: the image box plus the width of a visible vertical bar. Only what
    // lies beyond it is filled.
    const int w = box.width() + (vertShown ? TzmImage::kScrollBarSize : 0);
    const int h = box.height() + (horzShown ? TzmImage::kScrollBarSize : 0);
    if (w < width())
        painter.fillRect(QRect(QPoint(w, 0), QPoint(width() - 1, height() - 1)), background);
    if (h < height())
        painter.fillRect(QRect(QPoint(0, h), QPoint(width() - 1, height() - 1)), background);
    // The square where the two bars meet belongs to neither of them.
    if (vertShown && horzShown)
        painter.fillRect(
            QRect(vertBar_->x(), horzBar_->y(), TzmImage::kScrollBarSize, TzmImage::kScrollBarSize),
            background);
}

void TzmImageView::PaintImage(QPainter& painter) {
    const QImage visible = control_.VisibleImage();
    if (visible.isNull())
        return;
    const QRect box = control_.PaintBox();
    // Drawn without scaling, so the control has to supply the visible part at its final screen
    // size.
    painter.drawImage(box.topLeft(), visible);
    // Outlines that invert what lies under them and never touch the image's own pixels.
    painter.save();
    painter.setClipRect(box);
    // The result is NOT source XOR destination: black inverts, so 0x30 becomes 0xCF, and white
    // changes nothing. Drawing over the same pixel twice brings the old value back, so shapes that
    // overlap cancel each other there.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    for (const TzmOverlayFigure& figure : control_.Overlay())
        PaintOverlayFigure(painter, figure);
    QRect outline;
    bool ellipse = false;
    if (control_.SelectionOutline(outline, ellipse))
        PaintOutline(painter, outline, ellipse);
    if (control_.RubberBand(outline, ellipse))
        PaintOutline(painter, outline, ellipse);
    painter.restore();
}

// A dotted black outline through the pixels of `outline`, with no fill.
void TzmImageView::PaintOutline(QPainter& painter, const QRect& outline, bool ellipse) {
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen Qt draws one pixel more than the given size, so 10 pixels of outline
    // need a width of 9.
    const QRect stroke(outline.topLeft(), QSize(outline.width() - 1, outline.height() - 1));
    if (ellipse)
        painter.drawEllipse(stroke);
    else
        painter.drawRect(stroke);
}

// A rectangle of the overlay with its own pen and brush: the brush over the inside, then the
// pen over the outline, each combined with the picture once.
void TzmImageView::PaintOverlayFigure(QPainter& painter, const TzmOverlayFigure& figure) {
    const QRect outline = control_.OverlayOutline(figure);
    if (outline.isEmpty())
        return;
    // Red is in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
    const auto colour = [](TColor c) {
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    // The fill leaves out the border pixels, because a pen drawn over them would combine with the
    // picture a second time. An outline 10 wide gets a fill of 8; at 2 or less there is no inside.
    if (figure.BrushStyle == bsSolid && outline.width() > 2 && outline.height() > 2)
        painter.fillRect(outline.adjusted(1, 1, -1, -1), colour(figure.BrushColor));
    if (figure.PenStyle == psClear)
        return;
    // Width 0 is a pen of one pixel at any scale, so the dash lengths below are pixels: {18, 6}
    // draws 18 and skips 6.
    QPen pen(colour(figure.PenColor), 0);
    switch (figure.PenStyle) {
        case psSolid:
        case psInsideFrame:
            break;
        case psDash:
            pen.setDashPattern({18, 6});
            break;
        case psDot:
            pen.setDashPattern({3, 3});
            break;
        case psDashDot:
            pen.setDashPattern({9, 6, 3, 6});
            break;
        default:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(outline.topLeft(), QSize(outline.width() - 1, outline.height() - 1)));
}

TzmMouseTarget TzmImageView::TargetAt(const QPoint& point) const {
    return control_.PaintBox().contains(point) ? TzmMouseTarget::PaintBox : TzmMouseTarget::Control;
}

void TzmImageView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // During a press the moves go to the part where it began, even when the pointer has left it.
    control_.MouseMove(pressed_ ? pressTarget_ : TargetAt(p),
                       zmMouseState::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TzmImageView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A second button pressed while the first is held keeps the first one's target.
    if (!pressed_) {
        pressed_ = true;
        pressTarget_ = TargetAt(p);
    }
    // Pressing another button before the left one is released disarms the click.
    clickArmed_ = event->button() == Qt::LeftButton;
    control_.MouseDown(pressTarget_, zmMouseState::ButtonOf(event->button()),
                       zmMouseState::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TzmImageView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const TzmMouseTarget target = pressed_ ? pressTarget_ : TargetAt(p);
    // buttons() no longer includes the button just released, so the press ends with the last one.
    // The target was read before this.
    if (event->buttons() == Qt::NoButton)
        pressed_ = false;
    // A left click is reported before the release, and only when the button comes up over
    // the part it went down on.
    if (event->button() == Qt::LeftButton && clickArmed_) {
        clickArmed_ = false;
        // For the control itself the whole widget counts, the paint box included.
        const QRect area = target == TzmMouseTarget::PaintBox ? control_.PaintBox() : rect();
        if (area.contains(p))
            control_.Click(target);
    }
    control_.MouseUp(target, zmMouseState::ButtonOf(event->button()),
                     zmMouseState::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TzmImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Qt sends this event in place of the second press, so the press state has to be set here too.
    if (!pressed_) {
        pressed_ = true;
        pressTarget_ = TargetAt(p);
    }
    // The release that follows a double click must not report another click.
    clickArmed_ = false;
    if (event->button() == Qt::LeftButton)
        control_.DblClick(pressTarget_);
    control_.MouseDown(
        pressTarget_, zmMouseState::ButtonOf(event->button()),
        TShiftState(zmMouseState::ShiftOf(event->modifiers(), event->buttons()) | ssDouble), p.x(),
        p.y());
}

}  // namespace pixmoor::imagebox
