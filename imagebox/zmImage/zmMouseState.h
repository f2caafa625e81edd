#pragma once

#include "imagebox/zmImage/TzmImage.h"

#include <Qt>

// Mouse buttons and shift states of the toolkit's events in the image control's terms.
namespace pixmoor::imagebox::zmMouseState {

TMouseButton ButtonOf(Qt::MouseButton button);
// Keys held (Shift, Ctrl, Alt) and buttons down.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace pixmoor::imagebox::zmMouseState
