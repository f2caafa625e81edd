#pragma once

namespace pixmoor::ui {

// Twips per screen pixel: 1440 divided by the screen's logical dots per inch (15 at 96 dpi).
int twipsPerPixel();
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

}  // namespace pixmoor::ui
