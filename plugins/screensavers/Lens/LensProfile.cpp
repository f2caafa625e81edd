/*
 * Describes the lens template to the runtime. The profile is built once, on the first call, and
 * shared afterwards; its two factories make a new effect or settings extension each time they are
 * called.
 */
#include "plugins/screensavers/Lens/LensProfile.h"

#include "plugins/screensavers/Lens/LensEffect.h"
#include "plugins/screensavers/Lens/frmSetting_Lens.h"

namespace pixmoor::saver::lens {

const TemplateProfile& fncLensProfile() {
    static const TemplateProfile profile = [] {
        TemplateProfile p;
        p.settingCaption = QStringLiteral("Setting - Lens Screensaver");
        p.makeEffect = [] { return std::make_unique<LensEffect>(); };
        p.makeSettingExtension = [] { return std::make_unique<LensSettingExtension>(); };
        return p;
    }();
    return profile;
}

}  // namespace pixmoor::saver::lens
