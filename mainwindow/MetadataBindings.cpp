#include "mainwindow/MetadataBindings.h"

namespace pixmoor::MetadataBindings {

// Bound to modMetadata.ReadFileEXIFInfo once the metadata subsystem has it.
void ReadFileEXIFInfo(BatchImageBox&, ui::ListView&, const QString&) {}

// Bound to modMetadata.ReadFileIPTCInfo once the metadata subsystem has it.
void ReadFileIPTCInfo(BatchImageBox&, ui::ListView&, const QString&) {}

}  // namespace pixmoor::MetadataBindings
