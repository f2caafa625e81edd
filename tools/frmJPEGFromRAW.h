#pragma once

#include "platform/ui/FileListBox.h"
#include "platform/ui/ListItem.h"
#include "tools/ToolFormParts.h"

#include "tools/ToolDialog.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;

namespace pixmoor {

class NumberField;
namespace ui {
class ListView;
class ProgressBar;
}  // namespace ui

// "Extract embedded JPEGs from RAWs": writes the JPEG picture that each camera RAW file of a
// folder carries as a JPEG file of the same base name in an output folder, at the chosen
// quality, with the camera's EXIF added without encoding the picture again unless discarded.
// Works on the settings record gJPEGFromRAW, stored by Convert.
class frmJPEGFromRAW : public ToolDialog {
    Q_OBJECT
public:
    explicit frmJPEGFromRAW(QWidget* owner = nullptr);

    // Shows the dialog modally over `owner` (the main window's Tools entry).
    static void Show(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void subListSourceFiles();
    void subConvertRaw();

    void cmdSourceFolder_Click();
    void cmdFolder_Click();
    void cmdConvert_Click();

    QLineEdit* txtSourceFolder = nullptr;
    QPushButton* cmdSourceFolder = nullptr;
    ui::ListView* lv = nullptr;
    QWidget* frameOutput = nullptr;
    QFrame* picFrameJPG = nullptr;
    QSlider* sldJPGQuality = nullptr;
    QLineEdit* txtJPGQuality = nullptr;
    QScrollBar* txtJPGQualityD = nullptr;
    QCheckBox* chkDiscardEXIF = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdFolder = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdConvert = nullptr;
    ui::FileListBox fileSource;

private:
    // Extracts one row's picture; false when the row's target exists and is kept.
    void extractRow(const ui::ListItemPtr& row, const QString& target);

    NumberField* qualityField_ = nullptr;
    toolparts::RunFailures failures_;
};

}  // namespace pixmoor
