#pragma once

#include "plugins/runtime/TemplateProfile.h"

namespace pixmoor::saver {
class NumberBox;
}

namespace pixmoor::saver::ripple {

// The ripple screensaver's part of the settings dialog: "Ripple speed" (1 .. 200) and
// "Ripple Frequency" (200 .. 2000), both committed when their text box loses the focus, each
// with its grey note. Stored values above the ranges show as their maximum.
class RippleSettingExtension : public SettingExtension {
public:
    NumberBox* speedBox = nullptr;
    NumberBox* countBox = nullptr;

    void subAddControls(frmSetting& dialog) override;
    void subLoad(frmSetting& dialog) override;
    void subSave(frmSetting& dialog) override;
};

}  // namespace pixmoor::saver::ripple
