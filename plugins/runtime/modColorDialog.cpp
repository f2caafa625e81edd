/*
 * Passes the call on to the common colour dialog and reduces its answer to a colour and a cancel
 * flag, whatever colour came with a cancel.
 */
#include "plugins/runtime/modColorDialog.h"

#include "core/dialogs/modCommonDialogAPI.h"

namespace pixmoor::saver::modColorDialog {

tColorResult fncShowColorDialog(QWidget* owner, std::int16_t centreMode) {
    const modCommonDialogAPI::tSelectedColor chosen =
        modCommonDialogAPI::fncShowColor(owner, centreMode);
    tColorResult result;
    result.Cancelled = chosen.blnCanceled;
    result.Color = chosen.blnCanceled ? 0 : chosen.lngColor;
    return result;
}

}  // namespace pixmoor::saver::modColorDialog
