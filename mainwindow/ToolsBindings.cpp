/*
 * Fills the batch's RAW EXIF slot with a call into the side tools, so the batch code needs no
 * dependency on them.
 */
#include "mainwindow/ToolsBindings.h"

#include "batch/BatchServices.h"
#include "tools/modCImageX.h"

namespace pixmoor::ToolsBindings {

void subBindRawExifCopy(BatchServices& services) {
    services.subCopyRawExifToImageBox = [](graphicengine::GraphicEngine& engine, BatchImageBox& box,
                                           const QString& path) {
        modCImageX::subCopyRawExifToImageBox(engine, box, path);
    };
}

}  // namespace pixmoor::ToolsBindings
