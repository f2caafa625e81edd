#pragma once

#include "platform/embed/ForeignWindow.h"

#include <QString>

namespace pixmoor::saver::mSSaver {

// The host window of a preview command line: the value of the longest tail of `command` that
// reads as a number (blanks around it, a sign and a decimal point allowed), rounded; so both
// "/p 1234" and "/p:1234" give 1234. 0 when no tail is a number or the number is no window id
// (negative, or beyond 32 bits).
embed::WindowId fncParentWindowFromCommand(const QString& command);

}  // namespace pixmoor::saver::mSSaver
