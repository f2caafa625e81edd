/*
 * Switches the full-row selection of a list view and turns a Visual Basic error, a null list among
 * them, into a False result.
 */
#include "core/helpers/modListViewFunctions.h"

#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

namespace pixmoor::modListViewFunctions {

bool fncListViewFullRowSelect(ui::ListView* list, std::int16_t onOff, std::int16_t showError) {
    try {
        if (!list)
            throw vb::Err(vb::vbErrObjectNotSet);
        // Only -1, Visual Basic's True, switches it on; a C++ style 1 switches it off.
        list->setFullRowSelect(onOff == -1);
        return true;
    } catch (const vb::Err& e) {
        if (showError == -1)
            vb::MsgBox("Error" + QString::number(e.number()) + "\t" + e.description(),
                       vb::vbInformation, "Error in Function : fncListViewFullRowSelect");
        return false;
    }
}

}  // namespace pixmoor::modListViewFunctions
