/*
 * Builds the ripple template's profile on the first call and returns the same object afterwards.
 * It sets the caption, the dialog width and the two factories, and leaves the other fields at
 * TemplateProfile's defaults.
 */
#include "plugins/screensavers/Ripple/RippleProfile.h"

#include "plugins/screensavers/Ripple/RippleEffect.h"
#include "plugins/screensavers/Ripple/frmSetting_Ripple.h"

namespace pixmoor::saver::ripple {

const TemplateProfile& fncRippleProfile() {
    static const TemplateProfile profile = [] {
        TemplateProfile p;
        p.settingCaption = QStringLiteral("Setting - Ripple");
        // Its buttons stand further right than the common dialog's.
        p.settingWidthTwips = 4935;
        p.makeEffect = [] { return std::make_unique<RippleEffect>(); };
        p.makeSettingExtension = [] { return std::make_unique<RippleSettingExtension>(); };
        return p;
    }();
    return profile;
}

}  // namespace pixmoor::saver::ripple
