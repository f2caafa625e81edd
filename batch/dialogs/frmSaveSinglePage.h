#pragma once

#include "batch/dialogs/FormatOptionPanels.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pixmoor {

// "Output images in batch": the modal dialog that sets up the batch conversion of the image
// basket (output format and its options, naming scheme, destination folder, overwriting,
// metadata import, task basket). It loads gSaveSingle and gSaveSingle.tSetting when it opens
// and stores them on "Save", which also sets gSaveSingle.save to True: the caller runs the
// batch only then. "E&xit", Escape and the window's close box set save to False.
class frmSaveSinglePage : public QDialog, public FormatOptionPanels {
    Q_OBJECT
public:
    // `basketCount` is the number of images the batch will write: a typed counter must leave
    // room for all of their numbers.
    explicit frmSaveSinglePage(QWidget* owner = nullptr, int basketCount = 1);

    // Fills the lists and loads every control from the settings records (run when made).
    void subSetup();

    void cboFormat_Click();
    void cboICOSize_Click();
    void OptName_Click(int index);
    void optDestinationFolder_Click(int index);
    void chkImportIPTC_Click();
    void chkImportEXIF_Click();
    void cmdBrowseFolder_Click();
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
    // Output naming scheme
    std::array<QRadioButton*, 3> OptName{};
    QComboBox* cboRenamePrefix = nullptr;
    QComboBox* cboSeparator1 = nullptr;
    QComboBox* cboSeparator2 = nullptr;
    QComboBox* cboRenameSuffix = nullptr;
    QLineEdit* txtRenameGeneric = nullptr;
    QComboBox* cboRenameGeneric = nullptr;
    // Destination folder
    std::array<QRadioButton*, 2> optDestinationFolder{};
    QLineEdit* txtDestinationFolder = nullptr;
    QPushButton* cmdBrowseFolder = nullptr;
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
    void subEnableNamingControls(int index);
    void subEnableDestinationControls(int index);
    void subFillColorDepthList(const std::array<bool, 7>& codes);
    void subStoreColorDepth();
    void subStorePanelOptions();
    void subStoreNaming();
    // The message the counter text earns, or "" when it is a valid counter.
    QString fncCounterProblem(const QString& counter) const;

    void buildHeader(QWidget* parent);
    QWidget* buildFormatGroup();
    QWidget* buildNamingGroup();
    QWidget* buildDestinationGroup();
    QWidget* buildMetadataGroup();
    void wireEvents();

    int basketCount_;
};

}  // namespace pixmoor
