#pragma once

#include "batch/output/modSaveBatch.h"

#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pixmoor {

// The frames "Output naming scheme" and "Destination Folder" of the batch output dialogs,
// bound to the naming keys of one settings record: the naming options with their token,
// separator and counter lists, the destination options with the folder and its Browse button,
// their enabling rules, loading, storing and the counter check.
class NamingPanels {
public:
    explicit NamingPanels(modSaveBatch::NamingFields naming) : naming_(naming) {}
    virtual ~NamingPanels() = default;

    // A click on a naming or destination option stores its index in the record at once and
    // runs the enabling rule.
    void OptName_Click(int index);
    void optDestinationFolder_Click(int index);
    // The folder picker on the current folder text; a chosen folder replaces the text.
    void cmdBrowseFolder_Click();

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

protected:
    // The naming frame; its red examples end in `extension` ("Eg. sample.tif" for "tif").
    QGroupBox* buildNamingGroup(QWidget* parent, const QString& extension);
    // The destination frame; `overwrite`, when given, takes the row below the folder.
    QGroupBox* buildDestinationGroup(QWidget* parent, QCheckBox* overwrite = nullptr);
    // Connects the options and the Browse button to their handlers.
    void wireNamingEvents(QWidget* form);

    // Selects the stored options (running their rules) and fills the texts from the record.
    void subLoadNaming();
    // Stores the texts of the naming fields (suffix, prefix, separators, generic name and
    // counter) into the record, without the characters a file name cannot hold.
    void subStoreNaming();
    // Stores the folder text, with a trailing "/", as the destination folder.
    void subStoreDestinationFolder();
    // The message a counter text earns, or "" when it is a valid counter: empty, not one of
    // the two tokens and no whole number, or a number whose last value (one per image of a
    // basket of `basketCount`) passes 32 bits.
    static QString fncCounterProblem(const QString& counter, int basketCount);

    void subEnableNamingControls(int index);
    void subEnableDestinationControls(int index);

    modSaveBatch::NamingFields naming_;

private:
    QWidget* form_ = nullptr;
};

}  // namespace pixmoor
