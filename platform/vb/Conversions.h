#pragma once

#include <QString>

#include <cstdint>

namespace pixmoor::vb {

// The runtime's conversions, as the settings store and the procedures use them.
//
// From text: blanks around the text are ignored; a number is an optional sign, digits with
// at most one decimal separator ("." or ","; both are accepted so that values stored under any
// regional setting read back), and an optional exponent ("E", "e", "D" or "d" with an optional
// sign). Anything else, including an empty text, throws Err 13 (type mismatch). Integer
// targets round to the nearest whole number, halves to the even one (7.5 -> 8, 6.5 -> 6,
// -2.5 -> -2), and only then check the range: a result outside it throws Err 6 (overflow).
// A Boolean accepts "True"/"False" in any letter case or a number (0 is False).
bool CBool(const QString& text);
std::uint8_t CByte(const QString& text);
std::int16_t CInt(const QString& text);
std::int32_t CLng(const QString& text);
float CSng(const QString& text);
double CDbl(const QString& text);

// From a number, with the same rounding and range rules (a NaN or infinity is an overflow).
bool CBool(double value);
std::uint8_t CByte(double value);
std::int16_t CInt(double value);
std::int32_t CLng(double value);
float CSng(double value);

// Round half to even, the rounding of every integer conversion.
double roundHalfEven(double value);

// To text: "True"/"False"; integers in decimal; floating point with up to 7 (Single) or 15
// (Double) significant digits, "." as decimal separator, exponent form ("1E+20", "1.5E-10")
// for very large or very small magnitudes.
QString CStr(bool value);
QString CStr(std::int32_t value);
QString CStr(float value);
QString CStr(double value);

}  // namespace pixmoor::vb
