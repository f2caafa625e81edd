/*
 * Lets the user edit an image's supplemental categories and urgency in a dialog that builds on
 * IptcListDialog. The constructor gives the base class's widgets this form's own names, adds the
 * urgency row and hands both extras to the base for layout. subSetup has to run before the dialog
 * is shown, because the urgency choices are added there and not in the constructor. Edits stay in
 * the widgets until subApply passes them to modMetadataPane.
 */
#include "metadata/frmIPTCCategory.h"

#include "batch/BatchImageBox.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "metadata/MetadataDialogParts.h"
#include "metadata/modMetadataPane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pixmoor {

frmIPTCCategory::frmIPTCCategory(QWidget* owner)
    : IptcListDialog(owner, QStringLiteral("Add Supplementaty Categories")) {
    setObjectName(QStringLiteral("frmIPTCCategory"));
    lblSupCat = new QLabel(QStringLiteral("Supplemental Categories:"), this);
    // These members point at widgets the base class owns, so the form and the base act on the same
    // objects.
    txtSupCatAdd = txtAdd_;
    cmdAddSupCat = cmdAdd_;
    lstSupCats = list_;
    cmdDelSupCat = cmdDel_;
    cmdOK = cmdOK_;
    cmdCancel = cmdCancel_;
    auto* urgency = new QWidget(this);
    auto* row = new QHBoxLayout(urgency);
    row->setContentsMargins(0, 0, 0, 0);
    lblUrgency = new QLabel(QStringLiteral("Urgency:"), urgency);
    cboUrgency = new QComboBox(urgency);
    cboUrgency->setEditable(true);
    cboUrgency->setEditText(QStringLiteral("Urgency"));
    row->addWidget(lblUrgency);
    row->addWidget(cboUrgency);
    row->addStretch();
    const std::pair<QWidget*, const char*> names[] = {
        {lblSupCat, "lblSupCat"},       {txtSupCatAdd, "txtSupCatAdd"},
        {cmdAddSupCat, "cmdAddSupCat"}, {lstSupCats, "lstSupCats"},
        {cmdDelSupCat, "cmdDelSupCat"}, {lblUrgency, "lblUrgency"},
        {cboUrgency, "cboUrgency"},     {cmdOK, "cmdOK"},
        {cmdCancel, "cmdCancel"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
    subBuild(lblSupCat, urgency);
    MetadataDialogParts::subCentre(*this, true);
}

void frmIPTCCategory::subSetup(BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        // Clearing first lets a second call refill the form without doubling its rows.
        cboUrgency->clear();
        lstSupCats->clear();
        for (int level = 1; level <= 8; ++level)
            cboUrgency->addItem(QString::number(level));
        cboUrgency->addItem(QStringLiteral("None"));
        cboUrgency->setEditText(QStringLiteral("None"));
        line = 20;
        // Without an image the form stays usable, with an empty list and "None".
        if (!box.ImageLoaded())
            return;
        const std::int32_t count = box.FFO_ListCount(ffoSuppCat);
        for (std::int32_t i = 0; i < count; ++i)
            lstSupCats->addItem(box.FFO_ListItem(ffoSuppCat, i));
        line = 30;
        // Urgency 0 counts as unset and shows as "None", while 5 shows as "5". The box is
        // editable, so a stored number outside 1 to 8 still appears.
        const std::int32_t urgency = box.FFO_Urgency();
        cboUrgency->setEditText(urgency != 0 ? QString::number(urgency) : QStringLiteral("None"));
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("subSetup"));
    }
}

void frmIPTCCategory::subApply() {
    modMetadataPane::subUpdateIPTC_Category(*lstSupCats, cboUrgency->currentText());
}

}  // namespace pixmoor
