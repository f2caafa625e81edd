#pragma once

#include "plugins/runtime/TemplateProfile.h"

class QCheckBox;

namespace pixmoor::saver {
class NumberBox;
}

namespace pixmoor::saver::lens {

// The lens screensaver's part of the settings dialog: the lens size (20 .. 300) and
// magnification (5 .. 100), both committed when their text box loses the focus, and the
// "Automove" check box. Stored values above the ranges show as their maximum.
class LensSettingExtension : public SettingExtension {
public:
    NumberBox* sizeBox = nullptr;
    NumberBox* magnifyBox = nullptr;
    QCheckBox* ChkAutomove = nullptr;

    void subAddControls(frmSetting& dialog) override;
    void subLoad(frmSetting& dialog) override;
    void subSave(frmSetting& dialog) override;
};

}  // namespace pixmoor::saver::lens
