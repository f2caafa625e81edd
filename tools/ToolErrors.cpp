/*
 * Rethrows the exception in hand to sort it by type: an image box failure becomes a message,
 * everything else goes to the global handler.
 */
#include "tools/ToolErrors.h"

#include "batch/BatchImageBox.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

namespace pixmoor::ToolErrors {

void subReportWriteError(std::int32_t line, const QString& routine) {
    try {
        throw;
    } catch (const vb::Err& e) {
        if (e.number() == kImageBoxFailure) {
            vb::MsgBox(modSaveToAllFormat::kPermissionMessage, vb::vbInformation);
            return;
        }
    } catch (...) {
    }
    // The inner handlers have ended here, so the current exception is again the caller's.
    modGlobalErrorHandling::subHandleCurrentException(line, routine);
}

}  // namespace pixmoor::ToolErrors
