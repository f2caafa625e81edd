#pragma once

#include <QString>

#include <cstdint>

namespace pixmoor {
class BatchImageBox;
}

// Saving through the DevIL library, and the preview save.
namespace pixmoor::modSaveBitmap {

// DevIL's image type of SGI files (IL_SGI).
inline constexpr std::uint32_t kILSgi = 0x042C;

// Loads `source` with DevIL and writes it as `target` in the DevIL image type `type`; the
// source is deleted afterwards whatever happened. An existing target is replaced only by a
// complete new file. True when the target was written; False when DevIL could not read the
// source or write the target.
bool fncReencodeWithDevIL(const QString& source, const QString& target, std::uint32_t type);

// The filter of the preview save's file dialog: every type the preview writer writes.
extern const QString kPreviewFilter;

// Saves the previewed image in any output format: asks for the name in a Save dialog with the
// format option panels (frmDialogExtension, whose changes stay in gSavePreview also after
// Cancel), then writes a copy of the preview made in `work` with
// modSaveToAllFormat.fncSavePreview, so the preview itself keeps its colours and size. A
// cancelled dialog writes nothing; a failed write shows "The file could not be saved!".
void fncSavePreviewToFile_Dialog(BatchImageBox& preview, BatchImageBox& work);

}  // namespace pixmoor::modSaveBitmap
