#pragma once

#include "plugins/runtime/TemplateProfile.h"

namespace pixmoor::saver::lens {

// The lens screensaver template: a magnifying lens over the pictures, and its part of the settings dialog.
const TemplateProfile& fncLensProfile();

}  // namespace pixmoor::saver::lens
