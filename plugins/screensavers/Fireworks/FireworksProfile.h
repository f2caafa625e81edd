#pragma once

#include "plugins/runtime/TemplateProfile.h"

namespace pixmoor::fireworks {

// The fireworks screensaver template: its effect, its own settings dialog, and the show
// window's defaults ("Transition" 3, no desktop background, the sound every 3 seconds).
const saver::TemplateProfile& fncFireworksProfile();

}  // namespace pixmoor::fireworks
