#pragma once

#include "batch/BatchImageBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QString>

// The batch writers of greetings and screensavers: one one-picture program per basket row,
// named and placed by the naming and destination keys of gGreeting or gScreenSaver, from the
// template `templatePath`.
namespace pixmoor::modCommonGlowtide {

// For each row: the work box is cleared and loaded with the row's file, the task basket runs
// on it in batch mode when ProcessTaskBasket is 1, the output name is built (tokens read the
// processed image; ".exe" here, ".scr" below), and the program is written unless it exists
// and Overwrite is not 1 (Overwrite 1 asks per existing file). The status window shows the
// progress; a stop request ends the run. True after a run that finished or was stopped, False
// after an unexpected error (reported). `picture` is not used.
bool fncSaveGreetingBatch(const QString& templatePath, ui::ListView& pages, ui::ListView& tasks,
                          BatchImageBox& box, ui::PictureBox& picture);
bool fncSaveScreensaverBatch(const QString& templatePath, ui::ListView& pages,
                             ui::ListView& tasks, BatchImageBox& box, ui::PictureBox& picture);

}  // namespace pixmoor::modCommonGlowtide
