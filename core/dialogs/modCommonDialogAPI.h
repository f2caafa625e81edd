#pragma once

#include <QString>

#include <cstdint>

class QFont;
class QObject;
class QWidget;

namespace pixmoor::ui {
class CommandButton;
}

// The colour and font dialogs, each centred on the screen or over its owner when it first
// shows, and the helper of the program's colour buttons.
namespace pixmoor::modCommonDialogAPI {

// Result of fncShowColor.
struct tSelectedColor {
    std::int32_t lngColor = 0;      // 0x00BBGGRR; 0 when cancelled
    std::int16_t blnCanceled = 0;   // 0 after OK, -1 when cancelled
};

// Result of fncShowFont; after Cancel every field but blnCanceled is 0 or empty.
struct tSelectedFont {
    QString strFontName;
    std::int16_t blnCanceled = 0;
    std::int16_t blnBold = 0;       // -1 when the weight is above 400 (normal)
    std::int16_t blnItalic = 0;
    std::int16_t intSize = 0;       // points: tenths of a point / 10, halves to even
    std::int16_t blnUnderline = 0;
    std::int16_t blnStrikeout = 0;
    std::int32_t lngColor = 0;      // 0x00BBGGRR
};

// The dialog being centred and the window it is centred over.
extern QObject* glngCBTHook;
extern QWidget* glngCenterOwner;

// The colour dialog: starts with the colour of the last successful call (black at first); the
// 16 custom colours start near-white and keep what the user defines for the rest of the run.
// centreMode -1 centres it over `owner`, any other value on the screen.
tSelectedColor fncShowColor(QWidget* owner, std::int16_t centreMode);

// The font dialog: starts from `faceName` at the size of the last successful call (10 points
// at first), with underline, strike-out and a text colour (aqua at every call).
tSelectedFont fncShowFont(QWidget* owner, const QString& faceName, std::int16_t centreMode);

// The result record of a font and colour chosen in the font dialog.
tSelectedFont fncSelectedFont(const QFont& font, std::int32_t colour);

// Centring procedures, run once when the dialog first shows: on the screen, or over
// glngCenterOwner (on the screen when there is none).
void fncCenterOnScreenProc(QWidget* dialog);
void fncCenterOnOwnerProc(QWidget* dialog);

// Shows the colour dialog over `owner`; a chosen colour becomes the button's BackColor and
// gives True. Cancel gives False and leaves the button as it was.
bool fncShowColorDialog(QWidget* owner, ui::CommandButton* button);

}  // namespace pixmoor::modCommonDialogAPI
