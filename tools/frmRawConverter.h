#pragma once

#include "platform/ui/FileListBox.h"
#include "platform/ui/ListItem.h"
#include "tools/ToolFormParts.h"

#include "tools/ToolDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace pixmoor {

class NumberField;
namespace ui {
class ListView;
class ProgressBar;
}  // namespace ui

// "Batch Raw Converter": develops every camera RAW file of a folder with the dialog's own
// development values and writes it as a TIFF or JPEG file of the same base name in an output
// folder, with the camera's EXIF unless discarded and the program as EXIF "Software". Works on
// the settings record gRaw (Convert stores every control, Reset the development values).
class frmRawConverter : public ToolDialog {
    Q_OBJECT
public:
    explicit frmRawConverter(QWidget* owner = nullptr);

    // Shows the dialog modally over `owner` (the main window's Tools entry).
    static void Show(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void subListSourceFiles();
    void subConvertRaw();

    void cboFormat_Click();
    void cmdSourceFolder_Click();
    void cmdConvertedFolder_Click();
    void cmdDefaultRaw_Click();
    void cmdConvert_Click();

    QGroupBox* frameRaw = nullptr;
    QLineEdit* txtSourceFolder = nullptr;
    QPushButton* cmdSourceFolder = nullptr;
    QPushButton* cmdDefaultRaw = nullptr;
    QComboBox* cboAutoBW = nullptr;
    QComboBox* cboDocumentMode = nullptr;
    QComboBox* cboHalfSize = nullptr;
    QComboBox* cboRedM = nullptr;
    QComboBox* cboBlueM = nullptr;
    QLineEdit* txtBlackPoint = nullptr;
    QScrollBar* txtBlackPointD = nullptr;
    QLineEdit* txtBrightness = nullptr;
    QScrollBar* txtBrightnessD = nullptr;
    QLineEdit* txtBFDomain = nullptr;
    QScrollBar* txtBFDomainD = nullptr;
    QLineEdit* txtBFRange = nullptr;
    QScrollBar* txtBFRangeD = nullptr;
    QLineEdit* txtInteropolationQuality = nullptr;
    QScrollBar* txtInteropolationQualityD = nullptr;

    QGroupBox* frameOutput = nullptr;
    QComboBox* cboFormat = nullptr;
    QFrame* picFrameJPG = nullptr;
    QSlider* sldJPGQuality = nullptr;
    QLineEdit* txtJPGQuality = nullptr;
    QScrollBar* txtJPGQualityD = nullptr;
    std::array<QRadioButton*, 2> optJPGEncoding{};
    QFrame* picFrameTiff = nullptr;
    QComboBox* cboTIFFCompression = nullptr;
    QLineEdit* txtConvertedFolder = nullptr;
    QPushButton* cmdConvertedFolder = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    QCheckBox* chkDiscardEXIF = nullptr;

    ui::ListView* lv = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdConvert = nullptr;
    ui::FileListBox fileSource;

private:
    QGroupBox* buildRawGroup();
    QGroupBox* buildOutputGroup();
    void showDevelopmentValues();
    void convertRow(const ui::ListItemPtr& row);

    std::array<NumberField*, 5> rawFields_{};
    NumberField* qualityField_ = nullptr;
    toolparts::RunFailures failures_;
};

}  // namespace pixmoor
