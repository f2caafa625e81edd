#pragma once

#include <QString>

namespace pixmoor::app {

// The file name (without folder) of the running program, as the system started it.
QString fncProgramFileName();

// True when another process of this user runs a program file of the same file name as this
// one (in any folder), as the one-instance rule of small programs compares them.
bool fncAnotherInstanceRunning();

}  // namespace pixmoor::app
