/*
 * Adds a speed row and a count row to the settings dialog, with texts, keys, defaults and the
 * largest count taken from template_, so one class can serve different sprite templates.
 * subAddControls creates both boxes and has to run before subLoad fills them or subSave stores
 * them. subLoad reads with the same limits as CodePage::subReadSettings, so dialog and effect
 * agree on the values.
 */
#include "plugins/screensavers/Sprites/SpriteSettings.h"

#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace pixmoor::saver::sprites {
namespace {

// Both rows start at 1. A maxLength of 0 or less leaves Qt's own text limit, and the name "Speed"
// yields the object names tSpeed and vSpeed.
NumberBox* addSpriteBox(frmSetting& dialog, int top, int maximum, int initial, bool commitsOnChange,
                        int maxLength, const char* name) {
    NumberBox* box = dialog.fncAddNumberBox(1920, top, 615, 255, 330, 1, maximum, commitsOnChange);
    box->setValue(initial);
    if (maxLength > 0)
        box->textBox()->setMaxLength(maxLength);
    box->textBox()->setObjectName(QStringLiteral("t") + QLatin1String(name));
    box->scrollBar()->setObjectName(QStringLiteral("v") + QLatin1String(name));
    return box;
}

}  // namespace

void SpriteSettings::subAddControls(frmSetting& dialog) {
    Label1 = new QLabel(QString::fromLatin1(template_.speedLabel), &dialog);
    dialog.subPlace(Label1, 120, 120, 1455, 255);
    speedBox =
        addSpriteBox(dialog, 120, kSpeedMax, kSpeedMax, true, template_.maxTextLength, "Speed");
    Label2 = new QLabel(QString::fromLatin1(template_.countLabel), &dialog);
    dialog.subPlace(Label2, 120, 600, 1335, 255);
    // The smallest count stands here until subLoad runs.
    countBox = addSpriteBox(dialog, 600, template_.maxCount, kCountMin,
                            template_.countCommitsOnChange, template_.maxTextLength, "Count");
}

void SpriteSettings::subLoad(frmSetting&) {
    using TemplateSettings::fncGetNumber;
    speedBox->setValue(
        fncGetNumber(template_.speedKey, template_.speedDefault, kSpeedMin, kSpeedMax));
    countBox->setValue(
        fncGetNumber(template_.countKey, template_.countDefault, kCountMin, template_.maxCount));
}

void SpriteSettings::subSave(frmSetting&) {
    TemplateSettings::subSaveSetting(template_.speedKey, QString::number(speedBox->Value()));
    TemplateSettings::subSaveSetting(template_.countKey, QString::number(countBox->Value()));
}

}  // namespace pixmoor::saver::sprites
