#pragma once

#include <cstdint>

namespace pixmoor::ui {
class ListView;
}

// Grid lines of list views.
namespace pixmoor::modExtendedListViewTreeView {

// Grid lines of `list` on for -1, off for 0; only the grid-lines style changes. Errors (no
// list: vb::Err 91) reach the caller.
void subListViewGridLines(ui::ListView* list, std::int32_t onOff);

}  // namespace pixmoor::modExtendedListViewTreeView
