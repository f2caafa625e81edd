#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace pixmoor::ui {

// Mouse and focus events of a control as forms handle them, for controls whose Qt class has no
// signal for them. Each filter lives as long as `control`.

// The MouseUp event: `button` 1 left, 2 right, 4 middle; `shift` 1 Shift, 2 Ctrl, 4 Alt; x and y
// in pixels of `control`. It runs after the control has handled the release itself (a list's
// item click comes first, as in the original control).
using MouseUpHandler = std::function<void(std::int16_t button, std::int16_t shift, int x, int y)>;
void onMouseUp(QWidget* control, MouseUpHandler handler);

// The Click event of a control without a clicked signal: a left press and release over it.
void onClick(QWidget* control, std::function<void()> handler);

// The GotFocus event.
void onGotFocus(QWidget* control, std::function<void()> handler);

// A change of the control's Enabled state, with the new state.
void onEnabledChange(QWidget* control, std::function<void(bool enabled)> handler);

// The LostFocus event: the focus moved to another control. Opening a popup menu or activating
// another window is no loss of focus.
void onLostFocus(QWidget* control, std::function<void()> handler);

// The KeyUp event: `keyCode` the key's code (8 Backspace, 13 Enter, 27 Escape, 33..40 the page,
// end, home and arrow keys, 45 Insert, 46 Delete, 48..57 digits, 65..90 letters, 112..123 F1
// to F12), `shift` as for MouseUp. Keys without a code are not reported.
using KeyUpHandler = std::function<void(std::int16_t keyCode, std::int16_t shift)>;
void onKeyUp(QWidget* control, KeyUpHandler handler);

// The KeyPress event of a control that is no text box (a list): each key that types a
// character, Enter as 13 and Ctrl with a letter as that letter's control character (Ctrl+A is
// 1). The handler runs before the control handles the key itself.
void onCharacterKey(QWidget* control, std::function<void(std::int16_t keyAscii)> handler);

}  // namespace pixmoor::ui
