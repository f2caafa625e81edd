/*
 * Adds the lens size, magnification and auto-move controls to the common settings dialog and moves
 * their values to and from the stored settings. subAddControls has to run first, since loading and
 * saving use the control pointers it sets. Loading fits stored values into the ranges of the
 * boxes, and saving writes what the boxes then hold.
 */
#include "plugins/screensavers/Lens/frmSetting_Lens.h"

#include "platform/vb/Conversions.h"
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Lens/LensSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace pixmoor::saver::lens {
namespace {

using namespace LensSettings;

QLabel* addLensLabel(frmSetting& dialog, const char* text, int left, int top, int width) {
    // The dialog is the label's parent and deletes it, so callers may drop the returned pointer.
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    dialog.subPlace(label, left, top, width, 255);
    return label;
}

}  // namespace

void LensSettingExtension::subAddControls(frmSetting& dialog) {
    addLensLabel(dialog, "Size of the lens", 120, 120, 1575);
    sizeBox = dialog.fncAddNumberBox(1920, 120, 615, 255, 330, kSizeMin, kSizeMax, false);
    sizeBox->textBox()->setObjectName(QStringLiteral("tSize"));
    sizeBox->scrollBar()->setObjectName(QStringLiteral("vSize"));
    addLensLabel(dialog, "Magnification of the lens", 120, 600, 1815);
    magnifyBox = dialog.fncAddNumberBox(1920, 600, 615, 255, 330, kMagnifyMin, kMagnifyMax, false);
    magnifyBox->textBox()->setObjectName(QStringLiteral("tMagnify"));
    magnifyBox->scrollBar()->setObjectName(QStringLiteral("vMagnify"));
    ChkAutomove = new QCheckBox(QStringLiteral("Automove"), &dialog);
    ChkAutomove->setObjectName(QStringLiteral("ChkAutomove"));
    ChkAutomove->setChecked(true);
    dialog.subPlace(ChkAutomove, 120, 2160, 1575, 255);
    // The common controls below the check box move down one row; the buttons go bottom right.
    dialog.subPlace(dialog.chkPlayMusic, 120, 2400, 2655, 255);
    dialog.subPlace(dialog.chkUseDesktop, 120, 2640, 2415, 255);
    dialog.subPlace(dialog.Image1, 120, 3000, 1980, 630);
    dialog.subPlace(dialog.Label4, 360, 3600, 1695, 255);
    dialog.subPlace(dialog.cmdOk, 3120, 2880, 1335, 375);
    dialog.subPlace(dialog.cmdCancel, 3120, 3360, 1335, 375);
}

void LensSettingExtension::subLoad(frmSetting&) {
    // The full integer range lets the stored numbers through unchanged; the limits are applied
    // below, when the boxes are set.
    constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    const std::int32_t size = TemplateSettings::fncGetNumber(kLensSize, kDefaultSize, kNone, kAll);
    const float magnify = fncStoredMagnify();
    // Only 1 ticks the box, matching the show window, which starts its timer for 1 alone.
    ChkAutomove->setChecked(
        TemplateSettings::fncGetNumber(kLensAutoMove, kDefaultAutoMove, kNone, kAll) == 1);
    // Values above the ranges are lowered to their maximum; the scroll bars hold no value
    // below their minimum.
    sizeBox->setValue(std::clamp(size, kSizeMin, kSizeMax));
    // Clamping comes first, so CInt only sees 5 .. 100 and cannot overflow on a huge stored
    // number. The box holds whole numbers: a stored 30.4 shows as 30.
    magnifyBox->setValue(vb::CInt(std::clamp(magnify, float(kMagnifyMin), float(kMagnifyMax))));
}

// Saving writes the fitted values even if the user changed nothing: a stored size of 500 was
// loaded as 300, and 300 replaces it here. A fraction in the magnification is lost in the same
// way.
void LensSettingExtension::subSave(frmSetting&) {
    TemplateSettings::subSaveSetting(kLensSize, QString::number(sizeBox->Value()));
    TemplateSettings::subSaveSetting(kLensMagnify, QString::number(magnifyBox->Value()));
    TemplateSettings::subSaveSetting(
        kLensAutoMove, ChkAutomove->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace pixmoor::saver::lens
