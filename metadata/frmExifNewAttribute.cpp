/*
 * Lets the user pick an EXIF attribute that the given list lacks and enter its value, handing both
 * over through modMetadata's globals. subSetup fills the box and locks the inputs; a choice then
 * runs cmbAttribute_Click, which shows the text box or the date picker. For text, OK stays
 * disabled until txtValue_Change sees something other than blanks; for a date it is enabled at
 * once. The list is held by reference and must outlive the dialog.
 */
#include "metadata/frmExifNewAttribute.h"

#include "controls/datepicker/ucDateTimePicker.h"
#include "metadata/MetadataDialogParts.h"
#include "metadata/modMetadata.h"
#include "platform/vb/OleDate.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace pixmoor {

using namespace modMetadata;

frmExifNewAttribute::frmExifNewAttribute(const ui::ListView& exifList, QWidget* owner)
    : QDialog(owner), exifList_(exifList) {
    setObjectName(QStringLiteral("frmExifNewAttribute"));
    MetadataDialogParts::subStyleDialog(*this, QStringLiteral("Add New Attribute"));
    auto* top = new QWidget(this);
    auto* row = new QGridLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    lblAttribute = new QLabel(QStringLiteral("Select an Attribute"), top);
    lblAttribute->setObjectName(QStringLiteral("lblAttribute"));
    cmbAttribute = new QComboBox(top);
    cmbAttribute->setObjectName(QStringLiteral("cmbAttribute"));
    cmbAttribute->setEditable(false);
    row->addWidget(lblAttribute, 0, 0);
    row->addWidget(cmbAttribute, 1, 0);
    const MetadataDialogParts::ValueArea area = MetadataDialogParts::fncBuildValueArea(*this, top);
    lblValue = area.lblValue;
    txtValue = area.txtValue;
    ucDateTime = area.ucDateTime;
    Label1 = area.Label1;
    cmdOK = area.cmdOK;
    cmdCancel = area.cmdCancel;
    // The signal also comes with index -1 when the selection is cleared, which is no choice and
    // must not switch the inputs.
    connect(cmbAttribute, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cmbAttribute_Click();
    });
    connect(txtValue, &QPlainTextEdit::textChanged, this, &frmExifNewAttribute::txtValue_Change);
    connect(ucDateTime, &ucDateTimePicker::DateChanged, this,
            &frmExifNewAttribute::ucDateTime_DateChanged);
    connect(cmdOK, &QPushButton::clicked, this, &frmExifNewAttribute::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExifNewAttribute::cmdCancel_Click);
    MetadataDialogParts::subCentre(*this, false);
    subSetup();
}

void frmExifNewAttribute::subSetup() {
    {
        // Filling leaves no choice made: only the user's choice runs cmbAttribute_Click.
        const QSignalBlocker quiet(cmbAttribute);
        for (const QString& name : EditableExifAttributes)
            if (!name.isEmpty() && fncKeyNotInListView(exifList_, name))
                cmbAttribute->addItem(name);
        // Adding the first item to an empty box selects it, so the selection is cleared here while
        // signals are still blocked.
        cmbAttribute->setCurrentIndex(-1);
    }
    if (cmbAttribute->count() == 0) {
        cmbAttribute->addItem(QStringLiteral("No editable attribute to add!"));
        cmbAttribute->setCurrentIndex(0);
        cmbAttribute->setEnabled(false);
    }
    // These follow the placeholder on purpose: selecting it happens with signals on and runs
    // cmbAttribute_Click, which enables the text box. Locking the inputs earlier would be undone.
    txtValue->setEnabled(false);
    ucDateTime->setEnabled(false);
    cmdOK->setEnabled(false);
    txtValue->show();
    ucDateTime->hide();
    Label1->hide();
}

void frmExifNewAttribute::cmbAttribute_Click() {
    if (fncIsExifDateAttribute(cmbAttribute->currentText())) {
        ucDateTime->setDateSelected(vb::toOleDate(QDateTime::currentDateTime()));
        ucDateTime->setEnabled(true);
        ucDateTime->show();
        Label1->show();
        txtValue->hide();
        // The picker holds a day from the start, so there is nothing to wait for.
        cmdOK->setEnabled(true);
    } else {
        ucDateTime->hide();
        Label1->hide();
        txtValue->setEnabled(true);
        txtValue->show();
        cmdOK->setEnabled(false);
    }
}

void frmExifNewAttribute::txtValue_Change() {
    // Tests the trimmed text because cmdOK_Click stores it trimmed: three spaces would otherwise
    // be handed over as an empty value.
    cmdOK->setEnabled(!txtValue->toPlainText().trimmed().isEmpty());
}

void frmExifNewAttribute::ucDateTime_DateChanged() {
    // The time is taken when the day changes, not when OK is pressed.
    strTime = MetadataDialogParts::fncTimeNow();
}

void frmExifNewAttribute::cmdOK_Click() {
    QString value;
    if (!txtValue->isHidden()) {
        value = txtValue->toPlainText().trimmed();
    } else {
        // Covers a confirmation without any DateChanged before it; a time already noted is kept.
        if (strTime.isEmpty())
            strTime = MetadataDialogParts::fncTimeNow();
        value = MetadataDialogParts::fncDateValue(*ucDateTime, strTime);
    }
    // Name and value are written on OK alone; cancelling leaves both globals as they were and
    // resets just the flag.
    gstrAttributeValue = value;
    gstrAttributeName = cmbAttribute->currentText();
    gblnAttributeChanged = -1;
    done(QDialog::Accepted);
}

void frmExifNewAttribute::cmdCancel_Click() {
    gblnAttributeChanged = 0;
    done(QDialog::Rejected);
}

// Escape and the window's close button arrive here and must clear the flag like the Cancel button.
void frmExifNewAttribute::reject() {
    cmdCancel_Click();
}

}  // namespace pixmoor
