#pragma once

#include "platform/graphicengine/GraphicEngine.h"

#include <memory>

// The program's graphic engine object.
namespace pixmoor::modGraphicEngine {

// The engine of the user-interface thread, empty until first used and after it was released.
extern std::unique_ptr<graphicengine::GraphicEngine> gGraphicEngine;

// The engine, created when it is empty. On a worker thread of a job that runs items side by
// side it is that thread's own engine (an engine holds the image it works on), made on the
// thread's first use and kept as long as the thread.
graphicengine::GraphicEngine& fncGraphicEngine();

// Releases the engine of the user-interface thread (shut-down, and after the RAW EXIF listing).
void subReleaseGraphicEngine();

}  // namespace pixmoor::modGraphicEngine
