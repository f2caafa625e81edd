#pragma once

#include "metadata/IptcListDialog.h"

class QComboBox;

namespace pixmoor {

class BatchImageBox;

// "Add Supplementaty Categories": the supplemental categories of the previewed image and its
// urgency ("1" to "8", "None", or typed text). The caller fills it with subSetup and shows it
// modally; OK hands the list and the urgency text to modMetadataPane::subUpdateIPTC_Category.
class frmIPTCCategory : public IptcListDialog {
    Q_OBJECT
public:
    explicit frmIPTCCategory(QWidget* owner = nullptr);

    void subSetup(BatchImageBox& box);
    void cmdAddSupCat_Click() { subAdd(); }
    void cmdDelSupCat_Click() { subDelete(); }
    void cmdOK_Click() { subOK(); }
    void cmdCancel_Click() { reject(); }

    QLabel* lblSupCat = nullptr;
    QLineEdit* txtSupCatAdd = nullptr;
    QPushButton* cmdAddSupCat = nullptr;
    QListWidget* lstSupCats = nullptr;
    QPushButton* cmdDelSupCat = nullptr;
    QLabel* lblUrgency = nullptr;
    QComboBox* cboUrgency = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void subApply() override;
};

}  // namespace pixmoor
