#pragma once

#include "plugins/runtime/TemplateProfile.h"
#include "plugins/screensavers/Sprites/tSprite.h"

class QLabel;

namespace pixmoor::saver {
class NumberBox;
}

namespace pixmoor::saver::sprites {

// The sprite templates' rows of the settings dialog: the pause after each frame ("speed") and
// the number of sprites, each a number box, saved in that order before the common keys.
class SpriteSettings : public SettingExtension {
public:
    explicit SpriteSettings(const SpriteTemplate& sprites) : template_(sprites) {}

    void subAddControls(frmSetting& dialog) override;
    void subLoad(frmSetting& dialog) override;
    void subSave(frmSetting& dialog) override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    NumberBox* speedBox = nullptr;
    NumberBox* countBox = nullptr;

private:
    const SpriteTemplate& template_;
};

}  // namespace pixmoor::saver::sprites
