/*
 * Translates Qt's mouse and keyboard values into the image control's own types, through two
 * functions that keep no state.
 */
#include "imagebox/zmImage/zmMouseState.h"

namespace pixmoor::imagebox::zmMouseState {

TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return mbLeft;
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        default:
            // Extra buttons, such as back and forward, and NoButton all end up here.
            return mbOther;
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // Flags are combined with OR, so several keys and buttons can be reported together; other
    // modifiers, such as Meta, are dropped.
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

}  // namespace pixmoor::imagebox::zmMouseState
