#pragma once

class QWidget;

namespace pixmoor {

// Host windows measure in twips: 1440 to the logical inch, so 15 to the pixel at 96 dpi.
double twipsPerPixelX(const QWidget* w);
double twipsPerPixelY(const QWidget* w);

}  // namespace pixmoor
