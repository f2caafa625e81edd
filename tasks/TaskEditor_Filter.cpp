// The effect preview: the effect task drawn by the effects library from the panel's slider and
// colour button, through the same call as a batch makes for a stored row.
#include "tasks/TaskEditor.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/modCommonPixmoorEffects.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/Err.h"
#include "tasks/EditGlobals.h"

#include <QSlider>

namespace pixmoor {

void TaskEditor::subApplyFilter() {
    try {
        MainWindowBaskets& w = frmMainBaskets();
        if (!w.ibMain || !w.pTemp || !w.pDest)
            throw vb::Err(vb::vbErrObjectNotSet);
        // The image stays as it is when the call cannot be made (an argument out of range) or
        // nothing was drawn.
        modCommonPixmoor::subApplyEffect(gCurrentTask.functionID, *w.ibMain, *w.pTemp, *w.pDest,
                                         sldFilters->value(), picCropBackColor->BackColor());
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, "FrmMain.subApplyFilter");
    }
}

}  // namespace pixmoor
