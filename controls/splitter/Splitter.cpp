/*
 * Keeps a bar between two panes and lets the user drag it by way of a grey ghost. The stored
 * percentage is turned into the ghost's rectangle, and Refresh copies that rectangle to the bar
 * and fits the panes around it. Code that changes the layout must therefore set the ghost before
 * calling Refresh, or the old place returns. During a drag only the ghost and the percentage
 * change; the bar and panes follow on release. Rectangles stay in twips as doubles and become
 * pixels only when a widget is placed.
 */
#include "controls/splitter/Splitter.h"

#include "controls/theme/ThemeProvider.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"

#include <QEvent>
#include <QMouseEvent>

#include <cmath>

namespace pixmoor {

namespace {

// The values add up when several buttons are held: left and right together give 3.
int vbButton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

// Shift counts 1, Ctrl 2 and Alt 4, so Ctrl with Alt gives 6.
int vbShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Int() of the host language: the integer part towards minus infinity.
qint32 intPart(double v) {
    // Rounding down differs from a plain cast below zero: -2.5 becomes -3, not -2.
    return qint32(std::floor(v));
}

}  // namespace

Splitter::Splitter(QWidget* parent) : QWidget(parent) {
    picSplitter_ = new QWidget(this);
    picSplitter_->setObjectName(QStringLiteral("picSplitter"));
    picSplitter_->setAutoFillBackground(true);
    // Only the bar is filtered. Qt keeps sending mouse events to the pressed widget, so the bar
    // receives the whole drag even though the ghost lies above it.
    picSplitter_->installEventFilter(this);
    picMover_ = new QWidget(this);
    picMover_->setObjectName(QStringLiteral("picMover"));
    picMover_->setAutoFillBackground(true);
    QPalette ghost = picMover_->palette();
    ghost.setColor(QPalette::Window, QColor(128, 128, 128));
    picMover_->setPalette(ghost);
    picMover_->hide();
    connect(static_cast<ThemeNotifier*>(ThemeProvider::notifier()), &ThemeNotifier::themeChanged,
            this, &Splitter::applyColor);
    // Must come after both child widgets exist, since it colours and places them.
    InitProperties();
}

// Assigns the members directly instead of through the setters, whose clamping would compare
// against limits not yet set. setOrientation then places bar and ghost from the finished values.
void Splitter::InitProperties() {
    position_ = 50;
    orientation_ = 0;
    max_ = 90;
    min_ = 10;
    color_ = 0x8000000F;
    width_ = 70;
    applyColor();
    setOrientation(orientation_);
}

double Splitter::ScaleWidth() const {
    return width() * ui::twipsPerPixel();
}
double Splitter::ScaleHeight() const {
    return height() * ui::twipsPerPixel();
}

QRect Splitter::toPixels(const TwipsRect& r) const {
    // Edges are converted one by one so that neighbouring rectangles meet without a gap.
    const double tpp = ui::twipsPerPixel();
    // At 15 twips per pixel, a bar from 100 to 170 runs from pixel 7 to 11 and is 4 wide. Rounding
    // its width of 70 alone would give 5 and overlap a pane starting at 170.
    const int left = int(std::lround(r.Left / tpp));
    const int top = int(std::lround(r.Top / tpp));
    const int right = int(std::lround((r.Left + r.Width) / tpp));
    const int bottom = int(std::lround((r.Top + r.Height) / tpp));
    // A pane squeezed below zero becomes empty instead of getting a negative size.
    return QRect(left, top, qMax(0, right - left), qMax(0, bottom - top));
}

void Splitter::setBar(const TwipsRect& r) {
    bar_ = r;
    picSplitter_->setGeometry(toPixels(r));
}

void Splitter::setMover(const TwipsRect& r) {
    mover_ = r;
    picMover_->setGeometry(toPixels(r));
}

// The percentage marks the near edge of the bar, not its middle. A control 6000 twips wide at 50
// percent puts the ghost's left edge at 3000.
void Splitter::placeMoverAtPosition() {
    const double h = ScaleHeight();
    const double w = ScaleWidth();
    if (horizontal())
        setMover({0, double(intPart(h * position_ / 100.0)), w, double(width_)});
    else
        setMover({double(intPart(w * position_ / 100.0)), 0, double(width_), h});
}

// The flag tells a pane that was never assigned, which is simply skipped, from one that has been
// destroyed, which the QPointer reports as null.
bool Splitter::movePane(const QPointer<QWidget>& pane, bool wasSet, const TwipsRect& r) {
    if (!wasSet)
        return true;
    if (!pane)
        return false;  // the pane was destroyed: nothing usable to move
    pane->setGeometry(toPixels(r));
    return true;
}

void Splitter::Refresh() {
    setBar(mover_);
    // Outside run mode only the bar moves; the panes keep their geometry.
    if (!runMode_)
        return;
    const double innerW = ScaleWidth();
    const double innerH = ScaleHeight();
    if (horizontal()) {
        // A destroyed first pane ends the layout here, so the second one stays where it was.
        if (!movePane(leftOrTop_, leftOrTopSet_, {0, 0, innerW, bar_.Top}))
            return;
        if (!rightOrBottomSet_)
            return;
        // The second pane takes what remains behind the bar. With a height of 6000, the bar at
        // 3000 and a width of 70, it starts at 3070 and is 2930 high.
        movePane(rightOrBottom_, true, {0, bar_.Top + width_, innerW, innerH - bar_.Top - width_});
    } else {
        if (!movePane(leftOrTop_, leftOrTopSet_, {0, 0, bar_.Left, innerH}))
            return;
        if (!rightOrBottomSet_)
            return;
        movePane(rightOrBottom_, true,
                 {bar_.Left + width_, 0, innerW - bar_.Left - width_, innerH});
    }
}

bool Splitter::Enabled() const {
    return picSplitter_->isEnabled();
}

// A disabled bar also starts no drag, because eventFilter leaves its mouse events alone.
void Splitter::setEnabled(bool enabled) {
    picSplitter_->setEnabled(enabled);
}

void Splitter::adopt(QWidget* pane) {
    if (pane && pane->parentWidget() != this) {
        // setParent hides a widget, so its state is noted beforehand; a pane that was hidden on
        // purpose stays hidden.
        const bool wasHidden = pane->isHidden();
        pane->setParent(this);
        if (!wasHidden)
            pane->show();
    }
    // A newly adopted child lies on top of its siblings, so the bar is lifted above it again, and
    // the ghost above the bar during a drag.
    picSplitter_->raise();
    if (moverVisible_)
        picMover_->raise();
}

void Splitter::setLeftOrTopControl(QWidget* pane) {
    leftOrTop_ = pane;
    // Null empties the slot, and Refresh then passes over it and carries on with the other pane.
    leftOrTopSet_ = pane != nullptr;
    adopt(pane);
    Refresh();
}

void Splitter::setRightOrBottomControl(QWidget* pane) {
    rightOrBottom_ = pane;
    rightOrBottomSet_ = pane != nullptr;
    adopt(pane);
    Refresh();
}

void Splitter::setOrientation(qint32 n) {
    orientation_ = n;
    // Only 1 means a horizontal bar; any other number is treated as vertical.
    picSplitter_->setCursor(n == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    const double h = ScaleHeight();
    const double w = ScaleWidth();
    if (horizontal())
        setBar({0, double(intPart(h * position_ / 100.0)), w, double(width_)});
    else
        setBar({double(intPart(w * position_ / 100.0)), 0, double(width_), h});
    // The ghost must match, because the next Refresh copies it back over the bar.
    setMover(bar_);
}

// Values outside the limits are moved to the nearest one: with 10 and 90, a request for 95 gives
// 90 and one for 5 gives 10.
void Splitter::setSplitterPosition(qint32 p) {
    if (p > max_)
        p = max_;
    if (p < min_)
        p = min_;
    position_ = p;
    placeMoverAtPosition();
    Refresh();
}

void Splitter::setSplitterMax(qint32 p) {
    if (p < 0)
        p = 1;
    if (p > 100)
        p = 99;
    // The maximum is kept above the minimum: with a minimum of 10, asking for 5 gives 11.
    if (p < min_)
        p = min_ + 1;
    max_ = p;
    placeMoverAtPosition();
    Refresh();
}

void Splitter::setSplitterMin(qint32 p) {
    if (p > 100)
        p = 99;
    if (p < 0)
        p = 1;
    // The counterpart of the rule for the maximum: with a maximum of 90, asking for 95 gives 89.
    if (p > max_)
        p = max_ - 1;
    min_ = p;
    placeMoverAtPosition();
    Refresh();
}

void Splitter::setSplitterColor(quint32 c) {
    color_ = c;
    applyColor();
}

// color_ keeps the value as given and is translated anew each time, so a system colour follows the
// desktop.
void Splitter::applyColor() {
    QPalette pal = picSplitter_->palette();
    pal.setColor(QPalette::Window, ThemeProvider::current().translateColor(color_));
    picSplitter_->setPalette(pal);
}

void Splitter::setSplitterWidth(qint32 w) {
    width_ = w;
    TwipsRect b = bar_;
    b.Width = w;
    setBar(b);
    placeMoverAtPosition();
    Refresh();
}

void Splitter::ReadProperties(const PropertyBag& bag, const AmbientProperties& ambient) {
    // Set first, because the setters below call Refresh, which places panes only in run mode.
    runMode_ = ambient.UserMode;
    picSplitter_->setEnabled(bag.ReadProperty("Enabled", true).toBool());
    // Looks the pane up by object name among all descendants of the top-level window. An empty
    // name, an unknown one, or a splitter that is itself the window gives null, and the slot is
    // then left as it was.
    auto findPane = [this](const QString& name) -> QWidget* {
        if (name.isEmpty())
            return nullptr;
        QWidget* host = window();
        return host == this ? nullptr : host->findChild<QWidget*>(name);
    };
    if (QWidget* pane = findPane(bag.ReadProperty("LeftOrTopControl").toString())) {
        leftOrTop_ = pane;
        leftOrTopSet_ = true;
        adopt(pane);
    }
    if (QWidget* pane = findPane(bag.ReadProperty("RightOrBottomControl").toString())) {
        rightOrBottom_ = pane;
        rightOrBottomSet_ = true;
        adopt(pane);
    }
    setSplitterColor(bag.ReadProperty("SplitterColor", 0x8000000Fu).toUInt());
    setSplitterWidth(bag.ReadProperty("SplitterWidth", 70).toInt());
    // Both limits must be read before the position, which is clamped to them. With a saved maximum
    // of 98 and position of 95, reading the position first would cut it to 90.
    setSplitterMax(bag.ReadProperty("SplitterMax", 90).toInt());
    setSplitterMin(bag.ReadProperty("SplitterMin", 10).toInt());
    setSplitterPosition(bag.ReadProperty("SplitterPosition", 50).toInt());
    setOrientation(bag.ReadProperty("Orientation", 0).toInt());
    applyColor();
    TwipsRect b = bar_;
    b.Width = width_;
    setBar(b);
}

// Panes are saved by object name, and a destroyed or unset one as an empty name. The defaults
// given here must agree with those in ReadProperties.
void Splitter::WriteProperties(PropertyBag& bag) const {
    auto paneName = [](const QPointer<QWidget>& pane) {
        return pane ? pane->objectName() : QString();
    };
    bag.WriteProperty("Enabled", Enabled(), true);
    bag.WriteProperty("LeftOrTopControl", paneName(leftOrTop_), QString());
    bag.WriteProperty("Orientation", orientation_, 0);
    bag.WriteProperty("RightOrBottomControl", paneName(rightOrBottom_), QString());
    bag.WriteProperty("SplitterPosition", position_, 50);
    bag.WriteProperty("SplitterMax", max_, 90);
    bag.WriteProperty("SplitterMin", min_, 10);
    bag.WriteProperty("SplitterColor", color_, 0x8000000Fu);
    bag.WriteProperty("SplitterWidth", width_, 70);
}

void Splitter::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Listeners run before the new layout, so barRect still gives the old rectangle to them.
    emit Resize();
    placeMoverAtPosition();
    Refresh();
}

void Splitter::changeEvent(QEvent* e) {
    // applyColor changes the palette of the bar, not of this control, so it does not bring the
    // event back here.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        applyColor();
    QWidget::changeEvent(e);
}

// The ghost starts exactly on the bar, and any mouse button begins the drag.
void Splitter::picSplitter_MouseDown(int, int, double, double) {
    setMover(bar_);
    moverVisible_ = true;
    picMover_->show();
    picMover_->raise();
    emit SplitBegin();
}

void Splitter::picSplitter_MouseMove(int Button, int, double X, double Y) {
    if (Button == 0 || !moverVisible_)
        return;
    const double extent = horizontal() ? ScaleHeight() : ScaleWidth();
    const double offset = horizontal() ? Y : X;
    // The bar stays put during a drag, so its start plus the offset within it gives the place in
    // the control.
    const double barStart = horizontal() ? bar_.Top : bar_.Left;
    const double c = vb::roundHalfEven(barStart + offset);
    // Both limits are exclusive: with 6000 twips and limits of 10 and 90, c must lie between 600
    // and 5400. Beyond them the ghost keeps its last place, yet SplitMove is still sent. A c of
    // 1500 gives 100 / (6000 / 1500), a position of 25.
    if (intPart(extent * min_ / 100.0) < c && c < intPart(extent * max_ / 100.0)) {
        if (horizontal())
            setMover({0, barStart + offset, ScaleWidth(), double(width_)});
        else
            setMover({barStart + offset, 0, double(width_), ScaleHeight()});
        // Computed in exactly this order, as the stored positions always were.
        position_ = intPart(100.0 / (extent / c));
    }
    emit SplitMove();
}

void Splitter::picSplitter_MouseUp(int, int, double, double) {
    if (!moverVisible_)
        return;
    // The bar takes the exact drop place, while position_ holds only whole percents. Dropped at
    // 1530 of 6000 it stores 25, so the next resize to the same size would put it at 1500.
    setBar(mover_);
    // Cleared before the signal, so isDragging is already false for its listeners.
    moverVisible_ = false;
    picMover_->hide();
    Refresh();
    emit SplitComplete();
}

bool Splitter::eventFilter(QObject* watched, QEvent* e) {
    if (watched != picSplitter_ || !picSplitter_->isEnabled())
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            const double x = me->position().x() * ui::twipsPerPixel();
            const double y = me->position().y() * ui::twipsPerPixel();
            const int shift = vbShift(me->modifiers());
            // Press and release pass the button that changed; a move passes the buttons held,
            // which is how a move without a button arrives as 0.
            if (e->type() == QEvent::MouseButtonPress)
                picSplitter_MouseDown(vbButton(me->button()), shift, x, y);
            else if (e->type() == QEvent::MouseMove)
                picSplitter_MouseMove(vbButton(me->buttons()), shift, x, y);
            else
                picSplitter_MouseUp(vbButton(me->button()), shift, x, y);
            return true;
        }
        default:
            return QWidget::eventFilter(watched, e);
    }
}

}  // namespace pixmoor
