/*
 * Installs the batch services, then binds the tools' RAW EXIF copy through `batchServices()` too.
 */
#include "mainwindow/BatchSession.h"

#include "batch/BatchServices.h"
#include "mainwindow/ToolsBindings.h"

namespace pixmoor::BatchSession {

void subBindServices() {
    installBatchServices(batchServices());
    ToolsBindings::subBindRawExifCopy(batchServices());
}

}  // namespace pixmoor::BatchSession
