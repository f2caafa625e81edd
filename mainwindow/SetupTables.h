#pragma once

namespace pixmoor {
struct BatchServices;
}

// The tables of other subsystems that the main window's set-up builds (its steps 8 and 9)
// and the batch slot that goes with them, bound here in one place to the modules that own
// them. A module that is not part of the program yet leaves its step empty.
namespace pixmoor::SetupTables {

// The metadata name tables (modMetadata.subInitMetadataTables).
void subInitMetadataTables();
// The RAW EXIF tag tables (modCImageX.subInitRawExifTables).
void subInitRawExifTables();
// The RAW EXIF copy of the batch (modCImageX.subCopyRawExifToImageBox).
void subBindRawExifCopy(BatchServices& services);

}  // namespace pixmoor::SetupTables
