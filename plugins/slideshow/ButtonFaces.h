#pragma once

#include <QPixmap>
#include <QSize>

namespace pixmoor::slideshow {

// The faces of the viewer's buttons, drawn at their button's size: the normal face and the
// pressed one.
enum class ButtonKind { Previous, Play, Next, Pause, Exit };
QPixmap fncButtonFace(ButtonKind kind, const QSize& size, bool pressed);

}  // namespace pixmoor::slideshow
