#pragma once

#include "batch/dialogs/FormatOptionPanels.h"
#include "batch/dialogs/NamingPanels.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pixmoor {

// "Output images in batch": the modal dialog that sets up the batch conversion of the image
// basket (output format and its options, naming scheme, destination folder, overwriting,
// metadata import, task basket). It loads gSaveSingle and gSaveSingle.tSetting when it opens
// and stores them on "Save", which also sets gSaveSingle.save to True: the caller runs the
// batch only then. "E&xit", Escape and the window's close box set save to False.
class frmSaveSinglePage : public QDialog, public FormatOptionPanels, public NamingPanels {
    Q_OBJECT
public:
    // `basketCount` is the number of images the batch will write: a typed counter must leave
    // room for all of their numbers.
    explicit frmSaveSinglePage(QWidget* owner = nullptr, int basketCount = 1);

    // Fills the lists and loads every control from the settings records (run when made).
    void subSetup();

    void cboFormat_Click();
    void cboICOSize_Click();
    void chkImportIPTC_Click();
    void chkImportEXIF_Click();
    void cmdImportIPTC_Click();
    void cmdImportEXIF_Click();
    void cmdStarConversion_Click();
    void cmdCancel_Click();

    // Header
    QLabel* lblTitle = nullptr;
    QLabel* lblCaption = nullptr;
    // File format
    QComboBox* cboFormat = nullptr;
    QWidget* picColorDepth = nullptr;
    QComboBox* cboColorFormat = nullptr;
    // Metadata import
    QWidget* picIPTC = nullptr;
    QCheckBox* chkImportIPTC = nullptr;
    QLineEdit* txtImportIPTC = nullptr;
    QPushButton* cmdImportIPTC = nullptr;
    QWidget* picEXIF = nullptr;
    QCheckBox* chkImportEXIF = nullptr;
    QLineEdit* txtImportEXIF = nullptr;
    QPushButton* cmdImportEXIF = nullptr;
    // Bottom row
    QCheckBox* chkProcessEditingList = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdStarConversion = nullptr;

    // The texts of the three lists of the colour-depth codes 0..6.
    static const std::array<const char*, 7> kColorDepths;

protected:
    // Escape and the close box leave the dialog as "E&xit" does.
    void reject() override;

private:
    void subFillColorDepthList(const std::array<bool, 7>& codes);
    void subStoreColorDepth();
    void subStorePanelOptions();

    QWidget* buildFormatGroup();
    QWidget* buildMetadataGroup();
    void wireEvents();

    int basketCount_;
};

}  // namespace pixmoor
