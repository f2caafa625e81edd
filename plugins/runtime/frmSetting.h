#pragma once

#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateProfile.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace pixmoor::ui {
class CommandButton;
}

namespace pixmoor::saver {

// The settings dialog of a screensaver template ("/C"): the picture change time, the background
// colour, the desktop as background and the sound, plus the effect's own number boxes. Ok saves
// every key and ends the run; Cancel and the close box end it without saving.
class frmSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmSetting(const TemplateProfile& profile);
    ~frmSetting() override;

    QLabel* Label6 = nullptr;
    QLineEdit* tTransition = nullptr;
    QScrollBar* vTransition = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    ui::CommandButton* cmdbg = nullptr;
    QCheckBox* chkPlayMusic = nullptr;
    QCheckBox* chkUseDesktop = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    NumberBox* transitionBox = nullptr;

    // Places a control at a position given in twips, as the dialog's layout is given.
    void subPlace(QWidget* control, int left, int top, int width, int height);
    // A number box (text box and scroll bar) for an effect's setting, placed in twips.
    NumberBox* fncAddNumberBox(int left, int top, int textWidth, int barWidth, int height,
                               int minimum, int maximum, bool commitsOnChange);

    void Form_Load();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdbg_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void subBuild();

    std::unique_ptr<SettingExtension> extension_;
    std::int32_t defaultTransition_ = 5;
    bool hasTransition_ = true;
    bool finished_ = false;
};

}  // namespace pixmoor::saver
