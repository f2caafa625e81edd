/*
 * Adds the speed row to the settings dialog, carries its value to and from the stored settings,
 * and builds the profile that ties the effect and this dialog extension together. subAddControls
 * creates speedBox, so it has to run before subLoad or subSave. Key and limits come from Sliding,
 * which reads the setting with the same ones.
 */
#include "plugins/screensavers/Sliding/SlidingSettings.h"

#include "platform/ui/CommandButton.h"
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Sliding/Sliding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace pixmoor::saver::sliding {

void SlidingSettings::subAddControls(frmSetting& dialog) {
    Label1 = new QLabel(QStringLiteral("Scrolling speed"), &dialog);
    dialog.subPlace(Label1, 120, 240, 1455, 255);
    speedBox = dialog.fncAddNumberBox(1560, 240, 615, 255, 330, Sliding::kSpeedMin,
                                      Sliding::kSpeedMax, false);
    // A starting value; subLoad replaces it with the stored speed.
    speedBox->setValue(Sliding::kSpeedMax);
    speedBox->textBox()->setObjectName(QStringLiteral("tSpeed"));
    speedBox->scrollBar()->setObjectName(QStringLiteral("vSpeed"));
    dialog.subPlace(dialog.Label8, 120, 840, 1695, 255);
    dialog.subPlace(dialog.cmdbg, 1560, 720, 855, 375);
    dialog.subPlace(dialog.chkUseDesktop, 120, 1320, 3015, 255);
    dialog.subPlace(dialog.chkPlayMusic, 120, 1560, 3135, 255);
    dialog.subPlace(dialog.Image1, 120, 2040, 1980, 630);
    dialog.subPlace(dialog.Label4, 360, 2640, 1695, 255);
    dialog.cmdOk->setText(QStringLiteral("OK"));
    // Both flags have to go: Qt turns autoDefault on for a push button whose parent is a QDialog,
    // and such a button can still answer Enter when default is off.
    dialog.cmdOk->setDefault(false);
    dialog.cmdOk->setAutoDefault(false);
}

void SlidingSettings::subLoad(frmSetting&) {
    speedBox->setValue(TemplateSettings::fncGetNumber(Sliding::kSpeedKey, 1, Sliding::kSpeedMin,
                                                      Sliding::kSpeedMax));
}

void SlidingSettings::subSave(frmSetting&) {
    TemplateSettings::subSaveSetting(Sliding::kSpeedKey, QString::number(speedBox->Value()));
}

TemplateProfile fncSlidingProfile() {
    TemplateProfile profile;
    profile.settingCaption = QStringLiteral("Setting - Sliding");
    profile.settingWidthTwips = 4575;
    profile.settingHeightTwips = 2985;
    profile.settingCentred = false;
    profile.hasTransition = false;
    profile.effectRunsInPreview = true;
    profile.soundIntervalMs = 500;
    // Each call makes a new object and hands its ownership to the caller.
    profile.makeEffect = [] { return std::make_unique<Sliding>(); };
    profile.makeSettingExtension = [] { return std::make_unique<SlidingSettings>(); };
    return profile;
}

}  // namespace pixmoor::saver::sliding
