#pragma once

#include "generators/GeneratorDialog.h"

namespace pixmoor {

// "Generate Greeting image(s)": greeting programs (".exe") from the templates of
// plugins/greetings/, settings "Greeting". bSaveType 0 makes one from the previewed image, any
// other value one per basket image.
class frmGreetings : public GeneratorDialog {
    Q_OBJECT
public:
    explicit frmGreetings(QWidget* owner = nullptr);
};

}  // namespace pixmoor
