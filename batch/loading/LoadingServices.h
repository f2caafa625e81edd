#pragma once

namespace pixmoor {

struct BatchServices;

// Binds the loading slots of the batch services to the loading pipeline: LoadPic to
// modBitmapPro.LoadPic and ResizePicture to the image session alive at the time of the call
// (the main window's `gdip`; vb::Err 91 when there is none). The main window calls it at
// start-up.
void installLoadingServices(BatchServices& services);

}  // namespace pixmoor
