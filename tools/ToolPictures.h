#pragma once

#include <QImage>

// The small pictures of the side tools' preview controls, drawn once: the colour picker (its
// button and its mouse pointer), the hand of panning and the best-fit zoom button.
namespace pixmoor::ToolPictures {

QImage fncPickerImage();
QImage fncHandImage();
QImage fncZoomBestFitImage();

}  // namespace pixmoor::ToolPictures
