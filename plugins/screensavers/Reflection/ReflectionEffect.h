#pragma once

#include "plugins/runtime/ScreensaverEffect.h"
#include "plugins/runtime/TemplateProfile.h"

namespace pixmoor::saver {

// The show window's part of the reflection template: the reflection is attached to the picture
// box when the full-screen show starts and detached when it ends. When it cannot be attached
// the message "Could not initialize the reflection." is shown and the pictures do not change.
class ReflectionEffect : public ScreensaverEffect {
public:
    ~ReflectionEffect() override;
    void subStartEffect(frmMain& window) override;
    void subEndEffect(frmMain& window) override;

private:
    bool attached_ = false;
};

// The reflection template's part of the settings dialog: only the layout differs, and its OK
// is not the default button.
class ReflectionSetting : public SettingExtension {
public:
    void subAddControls(frmSetting& dialog) override;
    void subLoad(frmSetting&) override {}
    void subSave(frmSetting&) override {}
};

// The profile of the template program "Reflection.vxplugin".
const TemplateProfile& fncReflectionProfile();

}  // namespace pixmoor::saver
