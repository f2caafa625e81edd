#include "mainwindow/ToolsBindings.h"

#include "batch/BatchServices.h"

namespace pixmoor::ToolsBindings {

void subBindRawExifCopy(BatchServices& services) {
    // Bound to modCImageX.subCopyRawExifToImageBox once the side tools have it.
    services.subCopyRawExifToImageBox = nullptr;
}

}  // namespace pixmoor::ToolsBindings
