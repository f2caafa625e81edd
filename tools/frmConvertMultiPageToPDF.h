#pragma once

#include "platform/ui/FileListBox.h"

#include "tools/ToolDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pixmoor {

namespace ui {
class ListView;
class ProgressBar;
}  // namespace ui

// "Convert Multipage TIFF to PDF in batch": every TIFF file of a folder becomes a PDF file of
// the same base name in an output folder, all its pages in one document, through the graphic
// engine. Each row shows the state of its file in the last run. Works on the settings record
// gTIFF2PDF, stored by Convert.
class frmConvertMultiPageToPDF : public ToolDialog {
    Q_OBJECT
public:
    explicit frmConvertMultiPageToPDF(QWidget* owner = nullptr);

    // Shows the dialog modally over `owner` (the main window's Tools entry and basket button).
    static void Show(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void subListSourceFiles();
    void subConvert();

    void cmdSourceFolder_Click();
    void cmdConvertedFolder_Click();
    void cmdConvert_Click();

    QLineEdit* txtSourceFolder = nullptr;
    QPushButton* cmdSourceFolder = nullptr;
    QLineEdit* txtConvertedFolder = nullptr;
    QPushButton* cmdConvertedFolder = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    ui::ListView* lv = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdConvert = nullptr;
    ui::FileListBox FileSource;

private:
};

}  // namespace pixmoor
