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

}  // namespace pixmoor::ui
