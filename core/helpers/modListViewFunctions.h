#pragma once

#include <cstdint>

namespace pixmoor::ui {
class ListView;
}

// Extended styles of list views.
namespace pixmoor::modListViewFunctions {

// Full-row selection of `list`: on when `onOff` is -1, off for any other value; the list's
// other styles (grid lines among them) stay. True on success. On a failure the result is
// False, and with `showError` -1 a message box tells the error.
bool fncListViewFullRowSelect(ui::ListView* list, std::int16_t onOff, std::int16_t showError);

}  // namespace pixmoor::modListViewFunctions
