#pragma once

#include <QImage>

namespace pixmoor::saver::sprites {

// The hidden work pictures of the sprite effect: the sprite sheet, the clean background (the
// show window without sprites) and the buffer each frame is composed in.
struct WorkPage {
    QImage Master;
    QImage CleanScreen;
    QImage WorkScr;
};

}  // namespace pixmoor::saver::sprites
