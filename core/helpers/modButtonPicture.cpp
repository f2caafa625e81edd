#include "core/helpers/modButtonPicture.h"

#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace pixmoor::modButtonPicture {
namespace {

constexpr const char* kProcProperty = "lpPROC";
constexpr const char* kPictureProperty = "PctOBJ";

// Stands in for the replaced window procedure: sends every event of the button through
// fncButtonWndProc first.
class ButtonHook : public QObject {
public:
    ButtonHook(QPushButton* button, ui::PictureBox* pictureBox)
        : QObject(button), pictureBox(pictureBox), button_(button) {}

    // Borrowed; a picture box that goes first leaves a plain button.
    const QPointer<ui::PictureBox> pictureBox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_)
            return fncButtonWndProc(button_, event);
        return false;
    }

private:
    QPushButton* button_;
};

// The face of the button as its own painting draws it.
QStyleOptionButton buttonOption(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->menu())
        option.features |= QStyleOptionButton::HasMenu;
    if (button->autoDefault() || button->isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->isDown())
        option.state |= QStyle::State_Sunken;
    if (button->isChecked())
        option.state |= QStyle::State_On;
    if (!button->isFlat() && !button->isDown())
        option.state |= QStyle::State_Raised;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return option;
}

}  // namespace

void subSetButtonPicture(QPushButton* button, ui::PictureBox* pictureBox) {
    if (!button || !pictureBox)
        return;
    // The button's font, whatever unit its size is given in: the caption is measured in it.
    pictureBox->setFont(button->font());
    pictureBox->setAutoSize(true);
    pictureBox->hide();
    pictureBox->setBackColor(Qt::white);

    // The face's inner width: the style draws the caption inside the button's frame, so the
    // padded caption is measured against that, not against the whole button.
    QStyleOptionButton face = buttonOption(button);
    face.rect = button->rect();
    const int w = button->style()->subElementRect(QStyle::SE_PushButtonContents, &face, button).width();
    const int margin = button->text().contains('&') ? 5 : 11;
    const QFontMetrics metrics(pictureBox->font());
    QString caption = button->text();
    for (int i = 0; i < w; ++i) {
        caption.prepend(' ');
        if (metrics.horizontalAdvance(caption) >= w - margin)
            break;
    }
    button->setText(caption);

    subRemoveButtonPicture(button);  // one hook at a time
    auto* hook = new ButtonHook(button, pictureBox);
    button->installEventFilter(hook);
    button->setProperty(kProcProperty, QVariant::fromValue<QObject*>(hook));
    button->setProperty(kPictureProperty, QVariant::fromValue<QObject*>(pictureBox));
    button->update();
}

void subRemoveButtonPicture(QPushButton* button) {
    if (!button)
        return;
    if (QObject* hook = button->property(kProcProperty).value<QObject*>()) {
        button->removeEventFilter(hook);
        delete hook;
    }
    button->setProperty(kProcProperty, QVariant());
    button->setProperty(kPictureProperty, QVariant());
    button->update();
}

bool fncButtonWndProc(QPushButton* button, QEvent* event) {
    if (!button || event->type() != QEvent::Paint)
        return false;
    const auto* hook = static_cast<ButtonHook*>(button->property(kProcProperty).value<QObject*>());
    ui::PictureBox* pictureBox = hook ? hook->pictureBox.data() : nullptr;
    if (!pictureBox)
        return false;

    // The button's own face goes into a memory image...
    const QRect client = button->rect();
    QImage face(client.size(), QImage::Format_RGB32);
    face.fill(button->palette().color(button->backgroundRole()));
    {
        // A painter on an image starts with the application's font, not the button's.
        QPainter painter(&face);
        painter.setFont(button->font());
        const QStyleOptionButton option = buttonOption(button);
        button->style()->drawControl(QStyle::CE_PushButton, &option, &painter, button);
    }

    // ...the picture is ANDed onto it at the left, centred vertically...
    const int h = pictureBox->Picture() ? pictureBox->Picture()->image().height() : 0;
    const int y = static_cast<int>(vb::roundHalfEven(client.height() / 2.0 - h / 2.0));
    const QImage& picture = pictureBox->surface();
    const QRect source = QRect(0, 0, client.width() - 7, client.height()) & picture.rect();
    if (!source.isEmpty()) {
        QPainter combine(&face);
        combine.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        combine.drawImage(QPoint(5, y), picture, source);
    }

    // ...and the result goes to the screen in one copy.
    QPainter screen(button);
    screen.drawImage(0, 0, face);
    return true;
}

}  // namespace pixmoor::modButtonPicture
