#pragma once

#include "plugins/greetings/runtime/GreetingWindow.h"
#include "plugins/screensavers/Lens/LensPicture.h"

#include <memory>

namespace pixmoor::ui {
class PictureBox;
}

namespace pixmoor::greetings::LensGreeting {

// The window of the lens greeting: the picture, and a magnifying lens (side 200, parameter 30)
// that follows the mouse from its first move. A click or any key ends the greeting. It plays
// no sound.
class frmMain final : public GreetingWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    void Form_Load() override;
    void SubEnd() { subEnd(); }

    // The hidden unaltered picture, and the display box the lens is drawn on.
    ui::PictureBox* picMain = nullptr;
    saver::lens::LensPicture* lens() const { return lens_.get(); }
    QWidget* pic() const { return lens_ ? lens_->pic : nullptr; }

    std::int32_t LensSize = 200;
    float Magnify = 30.f;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<saver::lens::LensPicture> lens_;
};

}  // namespace pixmoor::greetings::LensGreeting
