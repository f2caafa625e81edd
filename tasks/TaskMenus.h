#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The task menus of the hidden menu form: which task a click on an item chooses, and the steps
// every one of their click handlers runs.
namespace pixmoor::TaskMenus {

// The menu arrays whose items choose a task ("mnuAdjust", "mnuBlur", ... "mnuEnhancement").
const QStringList& fncTaskMenuArrays();

// The task chosen by a click on the item `caption` of the menu array `array`: the caption is
// looked up in lower case (the Metallic items also trimmed) in that array's own table; without
// a match the result is `current`.
std::int32_t fncTaskForCaption(const QString& array, const QString& caption, std::int32_t current);

// What a click handler reaches of the main window.
struct MenuSteps {
    std::function<std::int32_t()> glngEditMode;
    std::function<void()> CmdPreviewEdit_Click;
    std::function<void()> subLoadFilters;
};

// The click on an item: edit mode first when the window is not in it, then the chosen task
// becomes gCurrentTask's id and its panel is loaded.
void subMenuClick(const QString& array, const QString& caption, const MenuSteps& steps);

}  // namespace pixmoor::TaskMenus
