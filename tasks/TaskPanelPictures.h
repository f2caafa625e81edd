#pragma once

#include <QPixmap>

// The small pictures of the task panels: what each frame, mask and shadow looks like, the text
// orientations and alignments, and the eyedropper of the colour pickers.
namespace pixmoor::TaskPanelPictures {

// Frame style 0..7, mask 0..7 and shadow 0..7 (the shadow styles 8..15) on a sample picture.
QPixmap fncFrame(int index);
QPixmap fncMask(int index);
QPixmap fncShadow(int index);
// 0 horizontal, 1 vertical text; 0 left, 1 centred, 2 right aligned lines.
QPixmap fncTextOrientation(int index);
QPixmap fncTextAlignment(int index);
QPixmap fncPicker(int index = 0);

}  // namespace pixmoor::TaskPanelPictures
