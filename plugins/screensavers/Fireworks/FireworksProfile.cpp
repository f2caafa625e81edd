/*
 * Builds the template's profile once, on the first call, and hands out that same constant object
 * afterwards; effects and settings dialogs are made only when their factory functions are called,
 * a new one each time.
 */
#include "plugins/screensavers/Fireworks/FireworksProfile.h"

#include "plugins/screensavers/Fireworks/FireworksEffect.h"
#include "plugins/screensavers/Fireworks/frmSetting.h"

namespace pixmoor::fireworks {

const saver::TemplateProfile& fncFireworksProfile() {
    static const saver::TemplateProfile profile = [] {
        saver::TemplateProfile p;
        p.settingCaption = QStringLiteral("Setting - Fireworks");
        p.defaultTransition = 3;
        p.defaultUseDesktop = 0;
        p.soundIntervalMs = 3000;
        p.makeEffect = [] { return std::make_unique<FireworksEffect>(); };
        p.makeSettingDialog = [] { return std::make_unique<frmSetting>(); };
        return p;
    }();
    return profile;
}

}  // namespace pixmoor::fireworks
