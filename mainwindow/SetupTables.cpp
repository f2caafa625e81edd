#include "mainwindow/SetupTables.h"

#include "batch/BatchServices.h"

namespace pixmoor::SetupTables {

// Not part of the program yet: the metadata subsystem builds these tables.
void subInitMetadataTables() {}

// Not part of the program yet: the side tools build these tables.
void subInitRawExifTables() {}

// Not part of the program yet: the slot stays unbound, and a RAW item of a batch written as
// JPEG or TIFF stops the batch with a message.
void subBindRawExifCopy(BatchServices&) {}

}  // namespace pixmoor::SetupTables
