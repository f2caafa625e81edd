#pragma once

class QEvent;
class QPushButton;

namespace pixmoor::ui {
class PictureBox;
}

// Command buttons that show a picture at their left. The picture comes from a hidden picture
// box of the same form; white in it counts as transparent (the picture is combined with the
// button face by AND). The caption is padded with leading blanks so that it ends up at the
// button's right.
namespace pixmoor::modButtonPicture {

// Turns `button` into a picture button showing `pictureBox`'s picture. The picture box takes
// the button's font, sizes itself to its picture, hides and turns white. The button keeps the
// picture box in its property "PctOBJ" and its painting hook in "lpPROC"; the picture box is
// borrowed and must outlive the subclassing (the form that owns both removes it at unload).
void subSetButtonPicture(QPushButton* button, ui::PictureBox* pictureBox);

// Undoes subSetButtonPicture: the button paints as a plain button again and both properties
// are removed. The padded caption stays.
void subRemoveButtonPicture(QPushButton* button);

// The painting hook of a picture button, called for each of its events before the button
// handles it: a paint event is answered here (the button's own face with the picture combined
// at (5, centred)) and true is returned; every other event is left to the button (false).
bool fncButtonWndProc(QPushButton* button, QEvent* event);

}  // namespace pixmoor::modButtonPicture
