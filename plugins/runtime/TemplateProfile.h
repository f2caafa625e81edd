#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace pixmoor::saver {

class frmSetting;
class ScreensaverEffect;

// The effect's part of the settings dialog: its own number boxes and keys, read before the
// common keys when the dialog loads and saved before them on Ok.
class SettingExtension {
public:
    virtual ~SettingExtension() = default;
    // Adds the effect's controls to the dialog (in the rows above "Transition (in sec)").
    virtual void subAddControls(frmSetting& dialog) = 0;
    // Reads the effect's keys into its controls.
    virtual void subLoad(frmSetting& dialog) = 0;
    // Saves the effect's keys from its controls.
    virtual void subSave(frmSetting& dialog) = 0;
    // Saves the effect's keys that come after the common keys on Ok.
    virtual void subSaveAfterCommon(frmSetting&) {}
};

// What makes one screensaver template different from the others; the runtime does the rest.
struct TemplateProfile {
    // The settings dialog's caption.
    QString settingCaption = QStringLiteral("Setting");
    // The template changes pictures on the "Transition" key (its dialog shows the field).
    bool hasTransition = true;
    // Defaults of the common keys where the template's window differs.
    std::int32_t defaultTransition = 5;
    // The dialog's "Transition" default where it differs from the window's.
    std::optional<std::int32_t> settingDefaultTransition;
    std::int32_t defaultUseDesktop = 1;
    // How the picture is placed: 0 centred, 1 centred with room below it.
    std::int16_t centreMode = 0;
    // The sound timer's interval.
    int soundIntervalMs = 1000;
    // The template clears the clipboard at every start, whatever the switch.
    bool clearsClipboardAtStart = false;
    // The picture timer lets waiting events run before it changes the picture.
    bool yieldsBeforePictureChange = false;
    // The template's sound: a Qt resource path to a WAVE file (empty: no sound).
    QString soundResource = QStringLiteral(":/SOUND/SOUND");
    // The effect of the show window (null: pictures only).
    std::function<std::unique_ptr<ScreensaverEffect>()> makeEffect;
    // The effect's part of the settings dialog (null: the common part only).
    std::function<std::unique_ptr<SettingExtension>()> makeSettingExtension;
    // A settings dialog of the template's own in place of the common one (null: the common
    // dialog). It loads when made, saves on its confirmation, and finishes like a QDialog.
    std::function<std::unique_ptr<QDialog>()> makeSettingDialog;
    // The settings dialog's inner size in twips, and whether it opens centred on the screen
    // (else where the window system puts new windows).
    int settingWidthTwips = 4575;
    int settingHeightTwips = 3855;
    bool settingCentred = true;
    // The effect also runs in a preview: it starts there (after the first picture) and hears
    // of every picture change.
    bool effectRunsInPreview = false;
    // The step number shown when the first picture cannot be shown.
    int firstPictureStep = 0;
};

}  // namespace pixmoor::saver
