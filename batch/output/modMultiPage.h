#pragma once

#include "batch/BatchImageBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"

#include <QString>

#include <cstdint>

// Multi-page documents from the image basket: a new TIFF or PDF of every basket image, or the
// basket images inserted into an existing TIFF or PDF (the file itself or a new copy). Each
// row is loaded into the work box (the box's own readers, else the loading pipeline through
// the picture box), optionally passed through the task basket, and stored as a page.
namespace pixmoor::modMultiPage {

// Writes one new document of every basket row: kind 0 a TIFF, any other kind a PDF. The
// compression is the index of the TIFF compression list ("None", "Packbits", "CCITT Group 4
// Fax", "CCITT Group 3 Fax", "LZW", "JPEG", "Deflate"); process tasks 1 applies the task basket.
// `filePath` receives the name written (".tif" or ".pdf" appended when its extension is
// another). An existing file is replaced only once the new one is complete. True when the
// document was written or the user stopped the job; also for an empty basket.
bool fncSaveToMultiPage(std::uint8_t kind, ui::ListView& basket, ui::ListView& tasks,
                        BatchImageBox& box, QString& filePath, ui::ProgressBar& progress,
                        ui::PictureBox& picture, std::int16_t compression, std::int16_t colorDepth,
                        std::uint8_t processTasks);

// Inserts every basket row as a page of the TIFF or PDF document at `filePath`: output mode 0
// into the document itself, 1 into a new copy ("_new" or "_" and a number before the
// extension, never an existing file); append mode 0 as pages 1, 2, ... at the beginning, 1
// after the last page. The document is changed only when the job ends well (or is stopped).
// A file that is neither TIFF nor PDF is refused with the job's message. True when the job
// ran to its end or was stopped; also for an empty basket.
bool fncAppendToMultiPage(ui::ListView& basket, ui::ListView& tasks, BatchImageBox& box,
                          ui::ProgressBar& progress, const QString& filePath,
                          ui::PictureBox& picture, std::uint8_t outputMode, std::uint8_t appendMode,
                          std::int16_t compression, std::int16_t colorDepth,
                          std::uint8_t processTasks);

// The copy of output mode "New File": `path` with "_new" before the extension, or "_" and a
// random number from 0 to 9998 when that name is taken; never the name of an existing file
// (vb::Err 75 when no free name turns up).
QString fncCopyName(const QString& path, const QString& extension);

// Writes `document` as the TIFF or PDF document `source` (the same file, or the copy of output
// mode "New File") with the box's current image inserted as one more page: the first page with
// append mode 0, after the last page with 1 (a missing source gives a one-page document). The
// type follows the extension of `document` ("tif" or "tiff": TIFF). TIFF pages get the
// panel's compression (the index of fncSaveToMultiPage) and `software` as their "Software"
// attribute. The document is replaced only by the complete new one; vb::Err 75 when it cannot
// be written (a read-only document included), the box's own errors as they come.
void fncInsertImage(BatchImageBox& box, const QString& source, const QString& document,
                    std::uint8_t appendMode, std::int16_t compression, const QString& software);

}  // namespace pixmoor::modMultiPage
