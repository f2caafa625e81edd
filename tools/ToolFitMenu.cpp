/*
 * Builds a two-item popup menu and keeps its ticks in step with a button's caption. fncBuild fills
 * the caller's array with the actions that subTick reads, so the menu must be built before the
 * first tick. The menu owns the actions, so the array is valid only while the menu lives.
 */
#include "tools/ToolFitMenu.h"

#include "platform/gdi/Picture.h"
#include "platform/ui/PictureBox.h"
#include "tools/ToolPictures.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace pixmoor::ToolFitMenu {

QString fncCaption(int index) {
    return index == 1 ? QStringLiteral("Actual Size") : QStringLiteral("Best Fit");
}

ui::PictureBox* fncButtonPicture(QWidget* parent) {
    auto* picture = new ui::PictureBox(parent);
    picture->setAutoSize(true);
    picture->setPicture(gdi::Picture::fromImage(ToolPictures::fncZoomBestFitImage()));
    picture->hide();
    return picture;
}

QMenu* fncBuild(const QString& title, QWidget* parent, Items& items,
                const std::function<void(int)>& clicked) {
    auto* menu = new QMenu(title, parent);
    for (int i = 0; i < 2; ++i) {
        QAction* item = menu->addAction(fncCaption(i));
        item->setCheckable(true);
        // The index is captured by value, since the loop variable is gone when the click comes.
        QObject::connect(item, &QAction::triggered, menu, [clicked, i] { clicked(i); });
        items[std::size_t(i)] = item;
    }
    return menu;
}

void subTick(Items& items, int index, QPushButton* button, const QString& indent) {
    // A click toggles a checkable item by itself, so both ticks are set anew. setChecked does not
    // emit triggered, so `clicked` is not called again.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setChecked(int(i) == index);
    button->setText(indent + fncCaption(index));
}

void subPopup(QMenu* menu, QPushButton* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

}  // namespace pixmoor::ToolFitMenu
