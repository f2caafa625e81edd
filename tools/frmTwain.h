#pragma once

#include "tools/ToolDialog.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace pixmoor {

namespace ui {
class PictureBox;
}
class ToolImageBox;

// "Acquire": scans pages from a scanner (through the image box's scanning members, over SANE)
// into the image basket, or to disk as single-page files or as one multi-page TIFF or PDF file
// per acquisition. Its choices are the settings record gTwain, loaded at each opening and
// stored after an acquisition and by Exit. Shown modally by the main window.
class frmTwain : public ToolDialog {
    Q_OBJECT
public:
    explicit frmTwain(QWidget* owner = nullptr);
    ~frmTwain() override;

    // The tools menu's entry: the dialog loaded and shown modally over `owner`.
    static void subShow(QWidget* owner);

    // Extensions of the two format lists, in list order.
    static const std::array<const char*, 6> kSinglePageFormats;
    static const std::array<const char*, 2> kMultiPageFormats;

    void subLoadSettings();
    void subSaveSettings();
    // Loads an acquired temporary page into the main window's preview and adds its row.
    void subAddItemToBasket(const QString& file);
    // The file a page goes to on disk: single-page files carry the page number.
    QString fncTargetFile(std::int32_t page) const;

    void Form_Load();
    void cmdAcquire_Click();
    void cmdExit_Click();
    void cmdBrowse_Click();
    void cmdfit_Click();
    void mnuFit_Click(int index);
    void optAcquire_Click(int index);
    void optFile_Click(int index);
    void ImageBox1_OnAcquire();

    // The selected destination (0 basket, 1 disk) and file option (0 single, 1 multi-page).
    std::uint8_t bytDestination = 0;
    std::uint8_t bytFileOption = 0;

    std::array<QRadioButton*, 2> optAcquire{};
    QWidget* picSave = nullptr;
    std::array<QRadioButton*, 2> optFile{};
    QComboBox* cboSinglepage = nullptr;
    QComboBox* cboMultipage = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    std::unique_ptr<ToolImageBox> ImageBox1;
    QLabel* lblSize = nullptr;
    QPushButton* cmdfit = nullptr;
    ui::PictureBox* picFit = nullptr;
    QMenu* mnuFitMenu = nullptr;
    std::array<QAction*, 2> mnuFit{};
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdAcquire = nullptr;

private:
    void buildForm();
    QWidget* buildOptions();
    QWidget* buildPreview();
    // The page number of the running acquisition (1 for its first page).
    std::int32_t fncPageNumber();
    // Saves one page to disk, or skips it (with a message) when it would replace a file kept.
    void subSavePageToDisk(std::int32_t page);
    // True (after telling the user) when `file` exists and may not be replaced.
    bool fncKeepExisting(const QString& file) const;

    // The index of the ticked Fit entry.
    int intFitIndex_ = 0;
    // Set when the first page of a multi-page acquisition found its file kept: the rest of
    // the acquisition is skipped.
    bool blnSkipAcquisition_ = false;
};

}  // namespace pixmoor
