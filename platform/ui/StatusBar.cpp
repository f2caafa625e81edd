/*
 * Builds a status bar from framed panels, each a hidden-until-needed icon label beside a text
 * label. Qt's parent chain owns the widgets, while panels_ owns the StatusPanel objects that point
 * to them. The frame's object name carries the panel key, which is how a mouse release caught by
 * the event filter becomes PanelClick.
 */
#include "platform/ui/StatusBar.h"

#include "platform/vb/Err.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace pixmoor::ui {
namespace {

// A panel asks for its width, or more when its text needs more, but, as a status bar's panels
// do, gives way when the window is narrower than all panels together.
class StatusPanelFrame : public QFrame {
public:
    StatusPanelFrame(int width, QWidget* parent) : QFrame(parent), width_(width) {}
    QSize sizeHint() const override {
        // The text label gives way (its size policy is Ignored), so its room is counted here.
        int content = 2 * frameWidth() + 4;
        // With a frame width of 1, a text 80 wide and the icon hidden, content is 2 + 4 + 80 + 3 =
        // 89, which wins over a width_ of 50.
        for (const QLabel* part : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (!part->isHidden())
                content += part->sizeHint().width() + 3;
        return {std::max(width_, content), QFrame::sizeHint().height()};
    }
    // The zero width is what lets the layout squeeze a panel below its size hint.
    QSize minimumSizeHint() const override { return {0, QFrame::minimumSizeHint().height()}; }

private:
    int width_;
};

}  // namespace

QString StatusPanel::Text() const {
    return label_->text();
}

void StatusPanel::setText(const QString& text) {
    label_->setText(text);
    // The frame's size hint depends on the text, so the layout must be told to ask for it again.
    label_->parentWidget()->updateGeometry();
}

QString StatusPanel::ToolTipText() const {
    return label_->toolTip();
}

void StatusPanel::setToolTipText(const QString& text) {
    label_->setToolTip(text);
}

void StatusPanel::setPicture(const gdi::PicturePtr& picture) {
    picture_ = picture;
    // The picture sits left of the text, as the bar's own icon place.
    const QPixmap pixmap = picture ? QPixmap::fromImage(picture->image()) : QPixmap();
    // Relies on the object name given in Add.
    auto* icon = label_->parentWidget()->findChild<QLabel*>(QStringLiteral("icon"));
    if (icon) {
        icon->setPixmap(pixmap);
        icon->setVisible(!pixmap.isNull());
    }
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

StatusPanel& StatusBar::Add(const QString& key, const QString& text, int minimumWidth,
                            bool stretch) {
    auto panel = std::make_unique<StatusPanel>();
    panel->key_ = key;
    auto* frame = new StatusPanelFrame(minimumWidth, this);
    frame->setObjectName(key);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(3);
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("icon"));
    icon->hide();
    row->addWidget(icon);
    panel->label_ = new QLabel(text, frame);
    // Plain text shows any markup in a panel text literally.
    panel->label_->setTextFormat(Qt::PlainText);
    panel->label_->setMinimumWidth(0);
    panel->label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(panel->label_, 1);
    // The labels leave mouse events unhandled, so clicks on them reach the frame and this filter
    // as well.
    frame->installEventFilter(this);
    addPermanentWidget(frame, stretch ? 1 : 0);
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    panels_.push_back(std::move(panel));
    return *panels_.back();
}

StatusPanel& StatusBar::Panels(const QString& key) {
    // With duplicate keys the panel added first is found.
    for (const auto& panel : panels_)
        if (panel->key_ == key)
            return *panel;
    throw vb::Err(35601, QStringLiteral("Element not found"));
}

StatusPanel& StatusBar::Panels(int index) {
    if (index < 1 || index > Count())
        throw vb::Err(vb::vbErrIndexOutOfBounds);
    return *panels_[std::size_t(index - 1)];
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        emit PanelClick(watched->objectName());
    // The event is passed on, so a click is observed here without being consumed.
    return QStatusBar::eventFilter(watched, event);
}

}  // namespace pixmoor::ui
