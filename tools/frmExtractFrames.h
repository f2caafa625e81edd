#pragma once

#include <QString>
#include "tools/ToolDialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pixmoor {

namespace ui {
class ProgressBar;
}

// "Extract frames from multipage file": saves every page of a multi-page TIFF, every frame of
// an animated GIF or every image of an icon file as numbered image files (name, counter,
// format) in a folder, through the graphic engine. Works on the settings record
// gExtractMultipage, stored by Extract; the format is chosen afresh each time ("JPG").
class frmExtractFrames : public ToolDialog {
    Q_OBJECT
public:
    explicit frmExtractFrames(QWidget* owner = nullptr);

    // Shows the dialog modally over `owner` (the main window's Tools entry).
    static void Show(QWidget* owner);

    void Form_Load();
    // Reads the file's pages; true when it has two or more.
    bool fncLoadMultiPage(const QString& path);
    void subExtractFrames();

    void cmdBrowseFile_Click();
    void cmdBrowseFolder_Click();
    void cmdExtract_Click();

    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowseFile = nullptr;
    QLineEdit* txtTotalFrames = nullptr;
    QComboBox* cboFormat = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdBrowseFolder = nullptr;
    QLineEdit* txtGeneric = nullptr;
    QComboBox* cboGenericCount = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    QWidget* picPB = nullptr;
    QLabel* lblStatus = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExtract = nullptr;
    QPushButton* cmdExit = nullptr;

    // The page count of the file read last (0 before any) and its path ("" when none).
    std::int32_t lngPageCount = 0;
    QString strFilePath;

private:
    void subBuildFormatList(bool withIcon);

    QWidget* options_ = nullptr;
};

}  // namespace pixmoor
