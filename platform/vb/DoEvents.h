#pragma once

namespace pixmoor::vb {

// Lets every pending event of the user-interface thread run once (clicks on Cancel, repaints),
// as long loops do once per item. Does nothing without an application object, and on any
// thread but the user-interface thread (a worker of a batch has no events of its own).
void DoEvents();

}  // namespace pixmoor::vb
