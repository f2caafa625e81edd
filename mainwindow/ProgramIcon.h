#pragma once

#include <QIcon>

namespace pixmoor {

// The program's own icon (the one of its desktop entry) at every size it is drawn in; the
// main window, the program's other windows and the About box show it.
QIcon programIcon();

}  // namespace pixmoor
