#pragma once

namespace pixmoor {
struct BatchServices;
}

// The batch slots whose procedures belong to the side tools, which lie above the batch
// pipeline: the main window binds them at start-up, here in one place.
namespace pixmoor::ToolsBindings {

// Binds modCImageX.subCopyRawExifToImageBox, the RAW EXIF copy of a batch item written as
// JPEG or TIFF.
void subBindRawExifCopy(BatchServices& services);

}  // namespace pixmoor::ToolsBindings
