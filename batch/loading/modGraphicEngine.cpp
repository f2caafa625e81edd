/*
 * Hands out a graphic engine on demand: each worker thread gets a thread-local one, while other
 * callers share gGraphicEngine until it is released, which invalidates references to it handed out
 * before.
 */
#include "batch/loading/modGraphicEngine.h"

#include "core/jobs/WorkerPool.h"

namespace pixmoor::modGraphicEngine {

std::unique_ptr<graphicengine::GraphicEngine> gGraphicEngine;

graphicengine::GraphicEngine& fncGraphicEngine() {
    if (WorkerPool::onWorkerThread()) {
        thread_local std::unique_ptr<graphicengine::GraphicEngine> own;
        if (!own)
            own = std::make_unique<graphicengine::GraphicEngine>();
        return *own;
    }
    if (!gGraphicEngine)
        gGraphicEngine = std::make_unique<graphicengine::GraphicEngine>();
    return *gGraphicEngine;
}

void subReleaseGraphicEngine() {
    gGraphicEngine.reset();
}

}  // namespace pixmoor::modGraphicEngine
