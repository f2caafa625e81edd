/*
 * Adds the ripple speed and frequency boxes to the common settings dialog and moves its other
 * controls to make room. subAddControls creates the two number boxes, so it has to run before
 * subLoad fills them and subSave writes them back.
 */
#include "plugins/screensavers/Ripple/frmSetting_Ripple.h"

#include "platform/ui/CommandButton.h"
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Ripple/RippleSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace pixmoor::saver::ripple {
namespace {

using namespace RippleSettings;

// The dialog becomes the label's parent and deletes it. Labels share the left edge 120 and the
// height 255; a note is shown in grey.
void addRippleLabel(frmSetting& dialog, const char* text, int top, int width, bool note) {
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    if (note)
        label->setStyleSheet(QStringLiteral("color: #808080"));
    dialog.subPlace(label, 120, top, width, 255);
}

}  // namespace

void RippleSettingExtension::subAddControls(frmSetting& dialog) {
    // A fixed dialog window rather than a tool window.
    dialog.setWindowFlag(Qt::Tool, false);
    dialog.setWindowFlag(Qt::Dialog, true);
    addRippleLabel(dialog, "Ripple speed", 120, 1455, false);
    addRippleLabel(dialog, "lesser= greater speed", 300, 1695, true);
    speedBox = dialog.fncAddNumberBox(2160, 120, 615, 255, 330, kSpeedMin, kSpeedMax, false);
    speedBox->textBox()->setObjectName(QStringLiteral("tSpeed"));
    speedBox->scrollBar()->setObjectName(QStringLiteral("vSpeed"));
    addRippleLabel(dialog, "Ripple Frequency", 600, 1335, false);
    addRippleLabel(dialog, "lesser= greater frequency", 780, 1935, true);
    countBox = dialog.fncAddNumberBox(2160, 600, 615, 255, 330, kCountMin, kCountMax, false);
    countBox->textBox()->setObjectName(QStringLiteral("tCount"));
    countBox->scrollBar()->setObjectName(QStringLiteral("vCount"));
    // The common number box and colour button take the same columns; the buttons move right.
    dialog.subPlace(dialog.tTransition, 2160, 1110, 615, 330);
    // The scroll bar starts at 2760, just before the text box ends at 2160 + 615 = 2775, so the
    // two join without a gap.
    dialog.subPlace(dialog.vTransition, 2760, 1110, 255, 330);
    dialog.subPlace(dialog.cmdbg, 2160, 1560, 855, 375);
    // The buttons end at 3480 + 1335 = 4815, which needs the wider dialog of 4935 set in the
    // ripple profile.
    dialog.subPlace(dialog.cmdOk, 3480, 120, 1335, 375);
    dialog.subPlace(dialog.cmdCancel, 3480, 600, 1335, 375);
}

void RippleSettingExtension::subLoad(frmSetting&) {
    // The full 32-bit range is passed so that the limits are applied by the clamps below: a stored
    // speed of 500 shows as 200 and one of -5 as 1.
    constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    const std::int32_t speed =
        TemplateSettings::fncGetNumber(kRippleSpeed, kDefaultSpeed, kNone, kAll);
    const std::int32_t count =
        TemplateSettings::fncGetNumber(kRippleCount, kDefaultCount, kNone, kAll);
    // Values above the ranges are lowered to their maximum; the scroll bars hold no value
    // below their minimum.
    speedBox->setValue(std::clamp(speed, kSpeedMin, kSpeedMax));
    countBox->setValue(std::clamp(count, kCountMin, kCountMax));
}

// Writes what the boxes hold, so a stored count of 5000, shown as 2000, is saved as 2000 even if
// the user changed nothing.
void RippleSettingExtension::subSave(frmSetting&) {
    TemplateSettings::subSaveSetting(kRippleSpeed, QString::number(speedBox->Value()));
    TemplateSettings::subSaveSetting(kRippleCount, QString::number(countBox->Value()));
}

}  // namespace pixmoor::saver::ripple
