#pragma once

#include "metadata/IptcListDialog.h"

namespace pixmoor {

class BatchImageBox;

// "Keywords": the keywords of the previewed image. The caller fills it with subSetup and shows
// it modally; OK hands the list to modMetadataPane::subUpdateIPTC_Keywords.
class frmIPTCKeywords : public IptcListDialog {
    Q_OBJECT
public:
    explicit frmIPTCKeywords(QWidget* owner = nullptr);

    void subSetup(BatchImageBox& box);
    void cmdAddKeyword_Click() { subAdd(); }
    void cmdDelKeyword_Click() { subDelete(); }
    void cmdOK_Click() { subOK(); }
    void cmdCancel_Click() { reject(); }

    QLineEdit* txtKeywordAdd = nullptr;
    QPushButton* cmdAddKeyword = nullptr;
    QListWidget* lstKeywords = nullptr;
    QPushButton* cmdDelKeyword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void subApply() override;
};

}  // namespace pixmoor
