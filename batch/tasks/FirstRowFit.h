#pragma once

#include "batch/BatchImageBox.h"
#include "platform/ui/ListView.h"

#include <QSize>

// Lets a batch load an image at a reduced size when the task basket only shrinks it at once.
namespace pixmoor::FirstRowFit {

// The box of a first task row that fits the image into a box (Resize with p1 true and both
// bounds above 0) while `box` resamples; empty for any other first row, for a row whose
// parameters do not convert, and with resampling off.
QSize fncFitBox(ui::ListView& tasks, const BatchImageBox& box);

}  // namespace pixmoor::FirstRowFit
