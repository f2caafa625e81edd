#include "core/helpers/modExtendedListViewTreeView.h"

#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"

namespace pixmoor::modExtendedListViewTreeView {

void subListViewGridLines(ui::ListView* list, std::int32_t onOff) {
    if (!list)
        throw vb::Err(vb::vbErrObjectNotSet);
    // The switch is the style value under the grid-lines mask: its lowest bit decides.
    list->setGridLines((onOff & 1) != 0);
}

}  // namespace pixmoor::modExtendedListViewTreeView
