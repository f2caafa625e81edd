#include "core/errors/modMain.h"

#include "platform/vb/DoEvents.h"

namespace pixmoor::modMain {

std::int16_t gblnStopProcess = 0;

bool fncStopRequested() {
    vb::DoEvents();
    if (gblnStopProcess != -1)
        return false;
    gblnStopProcess = 0;
    return true;
}

}  // namespace pixmoor::modMain
