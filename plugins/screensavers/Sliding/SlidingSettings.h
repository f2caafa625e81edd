#pragma once

#include "plugins/runtime/TemplateProfile.h"

class QLabel;

namespace pixmoor::saver {
class NumberBox;
}

namespace pixmoor::saver::sliding {

// The sliding template's settings dialog: "Scrolling speed" (1 to 10) in place of the picture
// change time, the common controls in their own places, and an "OK" that Enter does not press.
// The speed is saved first.
class SlidingSettings : public SettingExtension {
public:
    void subAddControls(frmSetting& dialog) override;
    void subLoad(frmSetting& dialog) override;
    void subSave(frmSetting& dialog) override;

    QLabel* Label1 = nullptr;
    NumberBox* speedBox = nullptr;
};

// The sliding template.
TemplateProfile fncSlidingProfile();

}  // namespace pixmoor::saver::sliding
