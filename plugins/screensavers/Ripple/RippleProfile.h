#pragma once

#include "plugins/runtime/TemplateProfile.h"

namespace pixmoor::saver::ripple {

// The ripple screensaver template: water ripples on the pictures, and its part of the settings dialog.
const TemplateProfile& fncRippleProfile();

}  // namespace pixmoor::saver::ripple
