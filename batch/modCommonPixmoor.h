#pragma once

#include "batch/BatchImageBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"

#include <QString>

#include <cstdint>

// The batch output of image documents: every row of the image basket is loaded into the work
// image box, passed through the task basket, named by the naming scheme and written in the
// chosen output format, as the SaveSingle settings (gSaveSingle) say.
namespace pixmoor::modCommonPixmoor {

// Runs the batch over the basket rows in list order. Loading: the box's own readers for
// their extensions, the loading pipeline (through `picture`) for every other file and for a
// file the box fails to read; a row nothing can read is skipped. Between rows the message
// loop runs once and a stop request ends the run. Two failed writes end the run before the
// next write. True when the loop ran to its end or the user stopped it; False when failures
// or an error ended it, in which case the user is told how many images were written and why.
// What the items could not do fully is told once, at the end (RunReport).
//
// The rows are worked on side by side by fncBatchWorkers workers (work boxes made from `box`),
// with everything the user sees and every file written as the rows one after the other on
// `box` would give: output names and counters, the progress, the messages and their order, the
// failure count, the stop request (no row starts after it; rows under way are dropped whole)
// and the bytes of every file.
bool fncSaveSinglePage(ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                       ui::ProgressBar& progress, ui::PictureBox& picture);

// The workers of a run of `items` rows: fncJobWorkers (the SaveSingle setting iWorkers), or 1
// (the rows one after the other on the calling thread) when `box` cannot make work boxes.
int fncBatchWorkers(std::int64_t items, const BatchImageBox& box);

// Failed writes after which a run ends.
inline constexpr std::int64_t kFailureLimit = 2;

// The output folder of a row: the destination folder of the settings (with a trailing "/"),
// or the folder of the row's file.
QString fncOutputFolder(const QString& sourcePath);

// The output file name of a row (no folder) by the naming scheme of the settings, for the
// 1-based basket position; every part is one file-name component. Throws vb::Err for a
// counter text that is no number and for a name that is no single file-name component.
QString fncOutputName(BatchImageBox& box, const QString& sourcePath, const QString& displayName,
                      const QString& extension, std::int64_t position);

}  // namespace pixmoor::modCommonPixmoor
