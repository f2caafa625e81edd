#pragma once

class QWidget;

namespace pixmoor::saver {

// The settings dialogs place their controls at their design positions (in twips). Where a
// label, check box, button or frame needs more room for its text than its design size gives at
// this platform's fonts, the control grows; the controls beside it on its row move right (with
// everything further right), the controls under it move down (with everything further down in
// its columns), and the form grows to hold them all.
void subGrowToTexts(QWidget* form);

}  // namespace pixmoor::saver
