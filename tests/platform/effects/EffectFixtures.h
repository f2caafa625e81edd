#pragma once

// Pictures the effect tests are made of.

#include <QImage>

namespace pixmoor::effects::test {

// A picture with what photos have: smooth gradients, hard edges, saturated and dark areas, and
// fine grain. The same for the same size.
QImage photoLike(int width, int height);

// One colour all over.
QImage flatPicture(int width, int height, QRgb colour);

}  // namespace pixmoor::effects::test
