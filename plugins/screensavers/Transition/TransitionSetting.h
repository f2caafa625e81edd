#pragma once

#include "plugins/runtime/TemplateProfile.h"

class QComboBox;
class QLabel;

namespace pixmoor::saver {

class NumberBox;

// The region transition template's part of the settings dialog: the style list, the pause
// after each step and the number of steps, with the common controls laid out around them.
class TransitionSetting : public SettingExtension {
public:
    // The fifteen entries of the style list; an entry's position is its style index.
    static const char* const kStyleTexts[15];

    void subAddControls(frmSetting& dialog) override;
    void subLoad(frmSetting& dialog) override;
    void subSave(frmSetting& dialog) override;
    void subSaveAfterCommon(frmSetting& dialog) override;

    QComboBox* cboTransition = nullptr;
    NumberBox* speedBox = nullptr;
    NumberBox* countBox = nullptr;
};

// The profile of the template program "Transition.vxplugin".
const TemplateProfile& fncTransitionProfile();

}  // namespace pixmoor::saver
