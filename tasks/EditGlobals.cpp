#include "tasks/EditGlobals.h"

namespace pixmoor {

TaskEntry gCurrentTask;

}  // namespace pixmoor
