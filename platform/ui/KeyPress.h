#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace pixmoor::ui {

// The KeyPress event of a text control: every typed character reaches `handler` as its
// character code (KeyAscii: 8 Backspace, 22 Ctrl+V, 48 "0"...) before the control sees it;
// a handler that sets the code to 0 drops the character. Keys that type nothing (arrows,
// Delete) and the dialog keys Enter, Escape and Tab are not characters here and pass. For an
// editable combo box pass its line edit. The filter lives as long as `control`.
using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;
void onKeyPress(QWidget* control, KeyPressHandler handler);

}  // namespace pixmoor::ui
