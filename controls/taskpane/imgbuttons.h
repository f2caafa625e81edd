#pragma once

#include <QImage>

namespace pixmoor {

// The chevron strip of the task pane's own looks: 68 x 34 pixels, 2 rows by 4 columns of
// 17 x 17 cells, each a round button bearing two stacked chevrons. Row 0 in the Metallic
// colours, row 1 in the HomeStead colours; columns: special group collapsed (pointing down,
// white on a dark button) and expanded (pointing up), normal group collapsed (dark on a white
// button) and expanded. Each cell's corners carry the colour of the header end it sits on.
const QImage& imgbuttons();

}  // namespace pixmoor
