/*
 * Ties the mirror image to the show window and lays out the template's settings dialog. The
 * profile supplies factories for both parts. subStartEffect attaches the reflection to the picture
 * box and turns on the show timer only if that worked; subEndEffect detaches it. The destructor
 * covers an effect destroyed while its reflection is still attached.
 */
#include "plugins/screensavers/Reflection/ReflectionEffect.h"

#include "platform/gdi/HandleRegistry.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Reflection/Reflection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace pixmoor::saver {

// The reflection is shared state, so an effect whose Attach failed leaves it alone here.
ReflectionEffect::~ReflectionEffect() {
    if (attached_)
        Reflection::Detach();
}

void ReflectionEffect::subStartEffect(frmMain& window) {
    try {
        Reflection::Attach(gdi::HandleRegistry::windowHandle(window.picMain));
    } catch (const vb::Err& error) {
        // The show goes on without a reflection and without changing pictures.
        vb::MsgBox(QStringLiteral("Could not initialize the reflection.\r\n") + error.description(),
                   vb::vbOKOnly, TemplateSettings::fncApplicationName());
        return;
    }
    // Reached only when Attach did not throw, so the flag stands for an attachment made by this
    // object.
    attached_ = true;
    window.subEnableShowTimer();
}

void ReflectionEffect::subEndEffect(frmMain&) {
    Reflection::Detach();
    attached_ = false;
}

void ReflectionSetting::subAddControls(frmSetting& dialog) {
    dialog.subPlace(dialog.Label6, 120, 120, 1695, 255);
    dialog.subPlace(dialog.tTransition, 1920, 150, 615, 330);
    dialog.subPlace(dialog.vTransition, 2520, 150, 255, 330);
    dialog.subPlace(dialog.Label7, 120, 330, 1695, 255);
    dialog.subPlace(dialog.Label8, 120, 720, 1695, 255);
    dialog.subPlace(dialog.cmdbg, 1920, 600, 855, 375);
    dialog.subPlace(dialog.chkUseDesktop, 120, 1080, 3015, 255);
    dialog.subPlace(dialog.chkPlayMusic, 120, 1320, 3135, 255);
    dialog.cmdOk->setText(QStringLiteral("OK"));
    dialog.cmdOk->setDefault(false);
    // Both flags are cleared because an auto-default button in a Qt dialog can become the default
    // again when it takes the focus.
    dialog.cmdOk->setAutoDefault(false);
    // The button column ends at 3240 + 1335 = 4575, within the width of 4845 set in the profile;
    // change them together.
    dialog.subPlace(dialog.cmdOk, 3240, 120, 1335, 375);
    dialog.subPlace(dialog.cmdCancel, 3240, 600, 1335, 375);
    dialog.subPlace(dialog.Image1, 120, 1800, 1980, 630);
    dialog.subPlace(dialog.Label4, 360, 2400, 1695, 255);
}

const TemplateProfile& fncReflectionProfile() {
    // Built on the first call and shared afterwards, while each factory call makes a new object
    // that the caller owns.
    static const TemplateProfile profile = [] {
        TemplateProfile p;
        p.settingCaption = QStringLiteral("Setting - Reflection");
        p.centreMode = 1;
        p.settingWidthTwips = 4845;
        p.settingHeightTwips = 2760;
        p.settingCentred = false;
        p.makeEffect = [] { return std::make_unique<ReflectionEffect>(); };
        p.makeSettingExtension = [] { return std::make_unique<ReflectionSetting>(); };
        return p;
    }();
    return profile;
}

}  // namespace pixmoor::saver
