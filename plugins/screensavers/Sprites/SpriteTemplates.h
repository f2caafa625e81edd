#pragma once

#include "plugins/runtime/TemplateProfile.h"

namespace pixmoor::saver::sprites {

// The two sprite templates: figures (Sleighjump) and balls (Orbleap).
TemplateProfile fncSleighjumpProfile();
TemplateProfile fncOrbleapProfile();

}  // namespace pixmoor::saver::sprites
