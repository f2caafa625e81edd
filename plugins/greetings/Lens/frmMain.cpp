/*
 * Shows the picture through a LensPicture, which is built in Form_Load once the picture is known.
 * Until then `lens_` is empty and pic() returns null. An ending asked for by the lens picture
 * comes back through `onEnd`, while keys and clicks that reach the window itself go to its own
 * handlers; both lead to subEnd.
 */
#include "plugins/greetings/Lens/frmMain.h"

#include "platform/effects/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "plugins/greetings/runtime/modMain.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pixmoor::greetings::LensGreeting {

frmMain::frmMain() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(effects::pixelOfOleColor(
                                           std::int32_t(0x80000006u))));
    setPalette(colours);
    picMain = new ui::PictureBox(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoSize(true);
    picMain->hide();
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    LensSize = 200;
    Magnify = 30.f;
    const QImage picture = modMain::fncLoadFirstPicture();
    picMain->setPicture(gdi::Picture::fromImage(picture));
    // The display box shows the picture plain; the lens comes with the first mouse move.
    lens_ = std::make_unique<saver::lens::LensPicture>(this, picture, LensSize, Magnify);
    // Keys that type no character, such as Shift, are meant to end this greeting too.
    lens_->TypedKeysOnly = false;
    lens_->onEnd = [this] { SubEnd(); };
    picMain->move(0, 0);
    lens_->pic->move(0, 0);
    // picMain goes first because the base class takes the picture's size from the first box.
    setPictureBoxes({picMain, lens_->pic});
    subSizeToPicture(picMain->size());
    lens_->pic->show();
    lens_->pic->setFocus();
}

void frmMain::keyPressEvent(QKeyEvent*) {
    SubEnd();
}

void frmMain::mouseReleaseEvent(QMouseEvent*) {
    SubEnd();
}

}  // namespace pixmoor::greetings::LensGreeting
