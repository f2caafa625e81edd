#pragma once

#include "batch/tasks/TaskCatalogue.h"

namespace pixmoor {

// The task being edited: its id (0 = none), its list name in lower case and the parameters
// that Preview reads from the panel. Shared by the main window, its task menus and the task
// panels.
extern TaskEntry gCurrentTask;

}  // namespace pixmoor
