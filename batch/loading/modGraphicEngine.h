#pragma once

#include "platform/graphicengine/GraphicEngine.h"

#include <memory>

// The program's one graphic engine object.
namespace pixmoor::modGraphicEngine {

// The engine, empty until first used and after it was released.
extern std::unique_ptr<graphicengine::GraphicEngine> gGraphicEngine;

// The engine, created when it is empty.
graphicengine::GraphicEngine& fncGraphicEngine();

// Releases the engine (shut-down, and after the RAW EXIF listing).
void subReleaseGraphicEngine();

}  // namespace pixmoor::modGraphicEngine
