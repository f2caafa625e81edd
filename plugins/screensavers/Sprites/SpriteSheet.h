#pragma once

#include "plugins/screensavers/Sprites/tSprite.h"

#include <QImage>

namespace pixmoor::saver::sprites {

// The sprite sheet of a template: three cells of its cell size in the top row (a jumping figure
// in three poses, or three balls), drawn on black, and below them their masks, white where the
// cell is transparent and black where it is opaque, as the AND/OR blits need them.
QImage fncMakeSpriteSheet(const SpriteTemplate& sprites);

}  // namespace pixmoor::saver::sprites
