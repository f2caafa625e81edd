#pragma once

#include "platform/ui/ListView.h"

#include <QSize>

// Lets a batch load an image at a reduced size when the task basket only shrinks it at once.
namespace pixmoor::FirstRowFit {

// The box of a first task row that fits the image into a box (Resize with p1 true and both
// bounds above 0); empty for any other first row and for a row whose parameters do not
// convert. The work box decides from the file's size and its Resample whether the fit
// filters, and reads the full image when it does not.
QSize fncFitBox(ui::ListView& tasks);

}  // namespace pixmoor::FirstRowFit
