#pragma once

#include "platform/gdi/Picture.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QScrollBar;
class QWidget;

// The helpers behind every number field of the program, and hand panning of a large picture
// inside its scroll bars.
//
// A number field wires its events so: key press -> subNumericKeyFilter (extra character 45 "-"
// for fields that take negative values, -1 for all others); focus gained -> subCaretToEnd;
// text changed -> subDefaultIfEmpty with the field's default text; focus lost ->
// subClampValue with the field's range (then a spin bar beside the field takes its number).
namespace pixmoor::modGenericFunctions {

// Lets through the extra character, the digits "0".."9" and Backspace (8); every other key
// code becomes 0, so the character is not entered.
void subNumericKeyFilter(std::int16_t& keyAscii, std::int16_t allowedCharacter);

// Puts the caret after the last character, with no selection.
void subCaretToEnd(QLineEdit* textBox);

// An empty text becomes `defaultText`, all of it selected so the next key replaces it; a text
// that is not empty stays.
void subDefaultIfEmpty(QLineEdit* textBox, const QString& defaultText);

// Keeps the field's number within minimum..maximum: the text is read as a 16-bit integer
// (rounded, halves to even); above the maximum, or not readable as a 16-bit integer (empty, a
// lone "-", a minus inside the digits, out of -32768..32767), it becomes the maximum; below
// the minimum, the minimum. A number in range keeps its text as typed.
void subClampValue(QLineEdit* textBox, std::int16_t minimum, std::int16_t maximum);

// The number subClampValue leaves in a field holding `text`.
std::int16_t fncClampedValue(const QString& text, std::int16_t minimum, std::int16_t maximum);

// Panning state, one operation at a time in the whole program: the start point (the mouse
// position divided by the screen's twips per pixel) and -1 while panning, 0 otherwise.
extern float gsngPanStartX;
extern float gsngPanStartY;
extern std::int16_t gblnPanning;

// Mouse down on an image box: the whole application shows `pointer` as its mouse pointer (the
// pointer stays as it is when there is no picture) and panning starts from (x, y), the box's
// own pixel coordinates. The image box is not used.
void subPanStart(QWidget* imageBox, const gdi::PicturePtr& pointer, std::int32_t x, std::int32_t y);

// Mouse move while panning: each enabled bar moves by the distance from the start point to
// the converted mouse position; a value outside a bar's range leaves that bar where it was.
// Does nothing while no panning runs. The image box is not used.
void subPanMove(QWidget* imageBox, std::int32_t x, std::int32_t y, QScrollBar* horizontal,
                QScrollBar* vertical);

// Mouse up: the mouse pointer is the default again and panning ends.
void subPanStop(QWidget* imageBox);

}  // namespace pixmoor::modGenericFunctions
