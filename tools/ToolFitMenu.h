#pragma once

#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace pixmoor {

namespace ui {
class PictureBox;
}  // namespace ui

// The "Best Fit" / "Actual Size" menu that a side tool's picture button opens, and the hidden
// picture that paints the button.
namespace ToolFitMenu {

using Items = std::array<QAction*, 2>;

// The caption of item 0 "Best Fit" or 1 "Actual Size".
QString fncCaption(int index);
// A hidden picture box, sized to its picture, holding the best-fit picture.
ui::PictureBox* fncButtonPicture(QWidget* parent);
// The menu `title` with the two checkable items, each calling `clicked` with its index.
QMenu* fncBuild(const QString& title, QWidget* parent, Items& items,
                const std::function<void(int)>& clicked);
// Ticks item `index` alone and sets the button's caption to `indent` + its caption.
void subTick(Items& items, int index, QPushButton* button, const QString& indent);
// Opens the menu below the button, at its left edge.
void subPopup(QMenu* menu, QPushButton* button);

}  // namespace ToolFitMenu
}  // namespace pixmoor
