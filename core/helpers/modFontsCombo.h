#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

class QComboBox;

// Combo boxes listing the installed fonts.
namespace pixmoor::modFontsCombo {

// The names collected by the last enumeration: gstrFontNames[1..glngFontCount] in the order
// found (index 0 stays empty), and gblnFontTrueType parallel to it (-1 for a scalable outline
// font, 0 otherwise).
extern std::int32_t glngFontCount;
extern QVector<QString> gstrFontNames;
extern QVector<std::int16_t> gblnFontTrueType;

// Fills `combo` with the installed font families, each once, sorted, and shows the first.
// `families` chooses the family enumeration (True, the main window's font list) or the font
// enumeration (False); both name every typeface once. False when the fonts cannot be listed
// (no screen, or none found: the latter after the message "Failed to get font info").
bool fncFillFontsCombo(QComboBox* combo, bool families);

// The callbacks of the two enumerations: each collects one face name with its TrueType flag
// (font type bit 4) and returns 1 to go on.
std::int32_t fncEnumFontsProc(const QString& faceName, std::int32_t fontType);
std::int32_t fncEnumFontFamiliesProc(const QString& faceName, std::int32_t fontType);

// The TrueType bit of a font type.
constexpr std::int32_t kTrueTypeFontType = 4;

}  // namespace pixmoor::modFontsCombo
