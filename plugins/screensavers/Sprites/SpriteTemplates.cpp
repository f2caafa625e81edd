/*
 * Builds both template profiles from one shared base, so that each public function sets only what
 * differs for its template, such as the default picture interval.
 */
#include "plugins/screensavers/Sprites/SpriteTemplates.h"

#include "plugins/screensavers/Sprites/CodePage.h"
#include "plugins/screensavers/Sprites/SpriteSettings.h"

namespace pixmoor::saver::sprites {
namespace {

TemplateProfile spriteProfile(const SpriteTemplate& sprites) {
    TemplateProfile profile;
    // Both sprite templates carry the figures' caption.
    profile.settingCaption = QStringLiteral("Setting - Sleighjump");
    // The lambdas keep a reference, not a copy, and can run after this function has returned.
    // `sprites` must therefore have static storage, as kSleighjump and kOrbleap do.
    profile.makeEffect = [&sprites] { return std::make_unique<CodePage>(sprites); };
    profile.makeSettingExtension = [&sprites] { return std::make_unique<SpriteSettings>(sprites); };
    return profile;
}

}  // namespace

TemplateProfile fncSleighjumpProfile() {
    TemplateProfile profile = spriteProfile(kSleighjump);
    profile.defaultTransition = 5;
    profile.clearsClipboardAtStart = true;
    return profile;
}

TemplateProfile fncOrbleapProfile() {
    TemplateProfile profile = spriteProfile(kOrbleap);
    profile.defaultTransition = 3;
    profile.settingDefaultTransition = 5;
    profile.yieldsBeforePictureChange = true;
    return profile;
}

}  // namespace pixmoor::saver::sprites
