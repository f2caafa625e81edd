/*
 * Shows an image's keywords in the add and delete list that IptcListDialog provides. subSetup
 * copies them from the box into the list widget, and subApply hands the edited widget to
 * modMetadataPane, so until then the edits exist in the widget alone.
 */
#include "metadata/frmIPTCKeywords.h"

#include "batch/BatchImageBox.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/MetadataDialogParts.h"
#include "metadata/modMetadataPane.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pixmoor {

frmIPTCKeywords::frmIPTCKeywords(QWidget* owner)
    : IptcListDialog(owner, QStringLiteral("Keywords")) {
    setObjectName(QStringLiteral("frmIPTCKeywords"));
    txtKeywordAdd = txtAdd_;
    cmdAddKeyword = cmdAdd_;
    lstKeywords = list_;
    cmdDelKeyword = cmdDel_;
    cmdOK = cmdOK_;
    cmdCancel = cmdCancel_;
    const std::pair<QWidget*, const char*> names[] = {
        {txtKeywordAdd, "txtKeywordAdd"}, {cmdAddKeyword, "cmdAddKeyword"},
        {lstKeywords, "lstKeywords"},     {cmdDelKeyword, "cmdDelKeyword"},
        {cmdOK, "cmdOK"},                 {cmdCancel, "cmdCancel"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
    // This form has no label or further row to add, so both extra places are null.
    subBuild(nullptr, nullptr);
    MetadataDialogParts::subCentre(*this, false);
}

void frmIPTCKeywords::subSetup(BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        // This test comes before the clear, so a call without an image leaves rows already in the
        // list untouched.
        if (!box.ImageLoaded())
            return;
        lstKeywords->clear();
        line = 20;
        const std::int32_t count = box.FFO_ListCount(ffoKeywords);
        for (std::int32_t i = 0; i < count; ++i)
            lstKeywords->addItem(box.FFO_ListItem(ffoKeywords, i));
    } catch (...) {
        // line tells the report which step failed, 10 or 20. Keywords added before the failure
        // stay in the list.
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("subSetup"));
    }
}

void frmIPTCKeywords::subApply() {
    modMetadataPane::subUpdateIPTC_Keywords(*lstKeywords);
}

}  // namespace pixmoor
