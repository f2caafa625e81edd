#pragma once

namespace pixmoor {

struct BatchServices;

// Binds the slots of the batch services that the loading pipeline implements: LoadPic to
// modBitmapPro.LoadPic, ResizePicture to the image session alive at the time of the call (the
// main window's `gdip`; vb::Err 91 when there is none), gGraphicEngine to the program's one
// engine, SaveJPEG2000FromBitmap to modBitmapPro's and fncSavePicture to modFreeImage's.
void installLoadingServices(BatchServices& services);

}  // namespace pixmoor
