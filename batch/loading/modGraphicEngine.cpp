#include "batch/loading/modGraphicEngine.h"

namespace pixmoor::modGraphicEngine {

std::unique_ptr<graphicengine::GraphicEngine> gGraphicEngine;

graphicengine::GraphicEngine& fncGraphicEngine() {
    if (!gGraphicEngine)
        gGraphicEngine = std::make_unique<graphicengine::GraphicEngine>();
    return *gGraphicEngine;
}

void subReleaseGraphicEngine() {
    gGraphicEngine.reset();
}

}  // namespace pixmoor::modGraphicEngine
