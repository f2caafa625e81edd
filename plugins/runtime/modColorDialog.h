#pragma once

#include <cstdint>

class QWidget;

namespace pixmoor::saver::modColorDialog {

// The result of the colour dialog: the colour (0x00BBGGRR, 0 when cancelled) and -1 when the
// user cancelled, else 0.
struct tColorResult {
    std::int32_t Color = 0;
    std::int16_t Cancelled = 0;
};

// The colour dialog, centred over `owner` (mode -1) or on the screen (any other mode). It opens
// on the colour chosen last in this run (black at first); its 16 custom colours start
// near-white and keep the user's changes for the rest of the run.
tColorResult fncShowColorDialog(QWidget* owner, std::int16_t centreMode);

}  // namespace pixmoor::saver::modColorDialog
