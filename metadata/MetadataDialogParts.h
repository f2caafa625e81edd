#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace pixmoor {

class ucDateTimePicker;

// What the metadata dialogs share: the attribute dialogs' window style, value area (a
// multi-line text box over a date picker with its "mm/dd/yyyy" hint) and OK and Cancel
// buttons, the date values they build, and the placing of every metadata dialog.
namespace MetadataDialogParts {

// Fixed dialog border, no control box, not in the task bar; caption and font Tahoma 8.25.
void subStyleDialog(QDialog& dialog, const QString& caption);

struct ValueArea {
    QLabel* lblValue = nullptr;
    QPlainTextEdit* txtValue = nullptr;
    ucDateTimePicker* ucDateTime = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// The value area and the buttons below `top` (the attribute row) in `dialog`, which gets its
// fixed size; the picker shows dates as "d mmm yyyy".
ValueArea fncBuildValueArea(QDialog& dialog, QWidget* top);

// A date value as the dialogs build it: the picker's day "m/d/yyyy", a blank and `time`; and
// the current time of day "h:mm:ss AM/PM".
QString fncDateValue(const ucDateTimePicker& picker, const QString& time);
QString fncTimeNow();

// Centres the dialog on its owner (or on the screen without one).
void subCentre(QDialog& dialog, bool onScreen);

}  // namespace MetadataDialogParts

}  // namespace pixmoor
