#pragma once

#include <QString>
#include "tools/ToolDialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace pixmoor {

class NumberField;
namespace ui {
class PictureBox;
class ProgressBar;
}  // namespace ui

// "Extract Frames from video": shows a video's facts and first frame, and saves a range of its
// frames (start, end, step) as numbered image files (name, counter, format, JPEG quality) in a
// folder, through the graphic engine. Works on the settings record gExtractVideoFrames,
// stored by Extract.
class frmVideoExtractFrames : public ToolDialog {
    Q_OBJECT
public:
    explicit frmVideoExtractFrames(QWidget* owner = nullptr);
    ~frmVideoExtractFrames() override;

    // Shows the dialog modally over `owner` (the main window's Tools entry).
    static void Show(QWidget* owner);

    void Form_Load();
    // Opens the video, shows its facts and first frame and sets the ranges; true when the
    // engine could read it.
    bool fncReadVideoFile(const QString& path);
    void subExtractFrames();

    void cboFormat_Click();
    void cmdBrowseVideoFile_Click();
    void cmdBrowseFolder_Click();
    void cmdExtract_Click();

    QLineEdit* txtVideoFile = nullptr;
    QPushButton* cmdBrowseVideoFile = nullptr;
    QLineEdit* txtVideoTotalFrames = nullptr;
    QLineEdit* txtVideoFrameRate = nullptr;
    QLineEdit* txtVideoWidth = nullptr;
    QLineEdit* txtVideoHeight = nullptr;
    QLineEdit* txtStarting = nullptr;
    QScrollBar* txtStartingD = nullptr;
    QLineEdit* txtEnding = nullptr;
    QScrollBar* txtEndingD = nullptr;
    QLineEdit* txtFrameStep = nullptr;
    QScrollBar* txtFrameStepD = nullptr;
    QComboBox* cboFormat = nullptr;
    QWidget* picFormat = nullptr;
    QLineEdit* txtJPGQuality = nullptr;
    QScrollBar* txtJPGQualityD = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdBrowseFolder = nullptr;
    QLineEdit* txtGeneric = nullptr;
    QComboBox* cboGenericCount = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    ui::PictureBox* picVideoContainer = nullptr;
    ui::PictureBox* picVideo = nullptr;
    QWidget* picPB = nullptr;
    QLabel* lblStatus = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExtract = nullptr;
    QPushButton* cmdExit = nullptr;

    // The facts of the video read last (0 before any) and the frame in hand during a run.
    std::int32_t lngTotalFrames = 0;
    std::int32_t lngFrameRate = 0;
    std::int32_t lngCurrentFrame = 0;

protected:
    // Closing the dialog closes the engine's video.
    void reject() override;

private:
    void subEnableRange(bool enabled);
    void subShowFirstFrame();
    // A range field's number, clamped into its spin button's range as leaving the field does.
    static std::int32_t fncRangeValue(const QLineEdit* text, const QScrollBar* spin);

    QString videoPath_;
    NumberField* startingField_ = nullptr;
    NumberField* endingField_ = nullptr;
    NumberField* stepField_ = nullptr;
    NumberField* qualityField_ = nullptr;
    QWidget* facts_ = nullptr;
    QWidget* range_ = nullptr;
    QWidget* output_ = nullptr;
};

}  // namespace pixmoor
