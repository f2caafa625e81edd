/*
 * Adds this template's rows to the settings dialog, fills them from the stored numbers and writes
 * them back, and supplies the profile that joins the dialog part to the show effect.
 * subAddControls has to run before loading or saving, because both use the control pointers it
 * sets. Saving is split in two: speed and count go first, and the style has its own later call.
 */
#include "plugins/screensavers/Transition/TransitionSetting.h"

#include "platform/ui/CommandButton.h"
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Transition/TransitionEffect.h"
#include "plugins/screensavers/Transition/TransitionKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace pixmoor::saver {
namespace {

// The dialog becomes the label's parent and deletes it, so callers may ignore the returned
// pointer.
QLabel* addTransitionLabel(frmSetting& dialog, const char* text, int left, int top, int width) {
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    dialog.subPlace(label, left, top, width, 255);
    return label;
}

// The limits come from the same key that fncRead uses, so the box and the stored value share one
// range.
NumberBox* addTransitionBox(frmSetting& dialog, const TransitionKeys::NumberKey& key, int top,
                            const char* textName, const char* barName) {
    NumberBox* box =
        dialog.fncAddNumberBox(1800, top, 615, 255, 330, key.minimum, key.maximum, false);
    box->textBox()->setObjectName(QString::fromLatin1(textName));
    box->scrollBar()->setObjectName(QString::fromLatin1(barName));
    return box;
}

// The value is not checked here; fncRead brings it into the key's range when it is next read.
void saveTransitionNumber(const TransitionKeys::NumberKey& key, int value) {
    TemplateSettings::subSaveSetting(QString::fromLatin1(key.key), QString::number(value));
}

}  // namespace

// The order matters because the position is what gets stored: moving an entry would change the
// meaning of saved settings. Positions 12 and 13 have to stay the curtain styles and 14 has to
// stay modTransition::kInSequence.
const char* const TransitionSetting::kStyleTexts[15] = {
    "Appear From Left",    "Appear From Right",    "Appear From Top",    "Appear From Bottom",
    "Generate Left-Top",   "Generate Left-Bottom", "Generate Right-Top", "Generate Right-Bottom",
    "Strech Horizontally", "Strech Vertically",    "Zoom Out",           "Fold Out",
    "Curtain Horizontal",  "Curtain Vertical",     "In Sequence",
};

void TransitionSetting::subAddControls(frmSetting& dialog) {
    addTransitionLabel(dialog, "Transition style", 120, 120, 1695);
    cboTransition = new QComboBox(&dialog);
    cboTransition->setObjectName(QStringLiteral("cboTransition"));
    cboTransition->setEditable(false);
    dialog.subPlace(cboTransition, 1800, 120, 2655, 315);
    addTransitionLabel(dialog, "Transition speed", 120, 600, 1455);
    speedBox = addTransitionBox(dialog, TransitionKeys::kSpeed, 600, "tSpeed", "vSpeed");
    addTransitionLabel(dialog, "Transition Count", 120, 1080, 1335);
    countBox = addTransitionBox(dialog, TransitionKeys::kCount, 1080, "tCount", "vCount");
    // The common controls sit below this template's own.
    dialog.subPlace(dialog.Label6, 120, 1560, 1695, 255);
    dialog.subPlace(dialog.tTransition, 1800, 1590, 615, 330);
    dialog.subPlace(dialog.vTransition, 2400, 1590, 255, 330);
    dialog.subPlace(dialog.Label7, 120, 1770, 1695, 255);
    dialog.subPlace(dialog.Label8, 120, 2160, 1695, 255);
    dialog.subPlace(dialog.cmdbg, 1800, 2040, 855, 375);
    dialog.subPlace(dialog.chkPlayMusic, 120, 2640, 2655, 255);
    dialog.subPlace(dialog.chkUseDesktop, 120, 2880, 2415, 255);
    dialog.subPlace(dialog.cmdOk, 3120, 3360, 1335, 375);
    dialog.subPlace(dialog.cmdCancel, 3120, 3840, 1335, 375);
    dialog.subPlace(dialog.Image1, 120, 3480, 1980, 630);
    dialog.subPlace(dialog.Label4, 360, 4080, 1695, 255);
}

void TransitionSetting::subLoad(frmSetting&) {
    // Clearing first keeps a repeated load from listing every style twice.
    cboTransition->clear();
    for (const char* text : kStyleTexts)
        cboTransition->addItem(QString::fromLatin1(text));
    // The list has to be filled before this, since an empty combo box would stay at index -1.
    // fncRead yields 0 to 14, which matches the fifteen entries.
    cboTransition->setCurrentIndex(TransitionKeys::fncRead(TransitionKeys::kStyle));
    speedBox->setValue(TransitionKeys::fncRead(TransitionKeys::kSpeed));
    countBox->setValue(TransitionKeys::fncRead(TransitionKeys::kCount));
}

void TransitionSetting::subSave(frmSetting&) {
    saveTransitionNumber(TransitionKeys::kSpeed, speedBox->Value());
    saveTransitionNumber(TransitionKeys::kCount, countBox->Value());
}

void TransitionSetting::subSaveAfterCommon(frmSetting&) {
    // The list index is the style number itself, so "Zoom Out" is stored as 10.
    saveTransitionNumber(TransitionKeys::kStyle, cboTransition->currentIndex());
}

const TemplateProfile& fncTransitionProfile() {
    // Built once, on the first call, and then shared; the returned reference stays valid while the
    // program runs.
    static const TemplateProfile profile = [] {
        TemplateProfile p;
        p.settingCaption = QStringLiteral("Setting - Transition Effects");
        p.defaultTransition = TransitionKeys::kDefaultTransition;
        p.settingWidthTwips = 4635;
        p.settingHeightTwips = 4455;
        p.effectRunsInPreview = true;
        p.firstPictureStep = 100;
        // Each call makes a new object that belongs to the caller.
        p.makeEffect = [] { return std::make_unique<TransitionEffect>(); };
        p.makeSettingExtension = [] { return std::make_unique<TransitionSetting>(); };
        return p;
    }();
    return profile;
}

}  // namespace pixmoor::saver
