#pragma once

// The procedures the batch pipeline calls that lie outside it (its own services and the side
// tools' RAW EXIF copy), bound as the program binds them. The main window calls it when it
// loads, and the batch benchmark does the same, so that it runs what users run.
namespace pixmoor::BatchSession {

// Binds every batch service slot (installBatchServices) and the RAW EXIF copy of the tools.
void subBindServices();

}  // namespace pixmoor::BatchSession
