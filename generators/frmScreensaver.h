#pragma once

#include "generators/GeneratorDialog.h"

namespace pixmoor {

// "Generate screensaver(s)": screensaver programs (".scr") from the templates of
// plugins/screensavers/, settings "ScreenSaver". bSaveType 0 makes one from the previewed image,
// 1 one per basket image, 2 one holding every basket image.
class frmScreensaver : public GeneratorDialog {
    Q_OBJECT
public:
    explicit frmScreensaver(QWidget* owner = nullptr);
};

}  // namespace pixmoor
