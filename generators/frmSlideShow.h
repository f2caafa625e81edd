#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;

namespace pixmoor {

class NumberField;

namespace ui {
class CommandButton;
}

// "Generate Slide show": background colour, interval, JPEG quality and the task basket of the
// slide-show program. Generate stores them in gSlideShow, fills modScreensaver::gSlideOptions,
// hides the dialog and runs modScreensaver::MkSlideShow, then closes. Shown modally by the
// main window (constructor, then exec()) when the image basket has rows.
class frmSlideShow : public QDialog {
    Q_OBJECT
public:
    explicit frmSlideShow(QWidget* owner = nullptr);

    void subLoadSettings();
    void cmdPageBackgroundColor_Click();
    void cmdCancel_Click();
    void cmdCreate_Click();

    ui::CommandButton* cmdPageBackgroundColor = nullptr;
    QLineEdit* txtInterval = nullptr;
    QScrollBar* vsInterval = nullptr;
    QSlider* sldQuality = nullptr;
    QLabel* lblQuality = nullptr;
    QCheckBox* chkProcessEditingList = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCreate = nullptr;

private:
    QWidget* buildOptions();
    // The interval in the box, brought into 1..9.
    std::int16_t fncInterval() const;

    NumberField* interval_ = nullptr;
};

}  // namespace pixmoor
