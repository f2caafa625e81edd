/*
 * Lets the user change one metadata value, as text or as a day, and reports the outcome through
 * modMetadata's globals. The constructor builds the controls and runs subSetup, so name and value
 * must be in the globals before the dialog is constructed, not just before it is shown. subSetup
 * hides either the text box or the picker, and cmdOK_Click later reads the mode back from that
 * instead of testing the name again.
 */
#include "metadata/frmExifEditAttribute.h"

#include "controls/datepicker/ucDateTimePicker.h"
#include "metadata/MetadataDialogParts.h"
#include "metadata/modMetadata.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace pixmoor {

using namespace modMetadata;

frmExifEditAttribute::frmExifEditAttribute(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmExifEditAttribute"));
    MetadataDialogParts::subStyleDialog(*this, QStringLiteral(" Edit Attribute"));
    auto* top = new QWidget(this);
    auto* row = new QGridLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    lblAttribute = new QLabel(QStringLiteral("Attribute"), top);
    lblAttribute->setObjectName(QStringLiteral("lblAttribute"));
    txtAttribute = new QLineEdit(top);
    txtAttribute->setObjectName(QStringLiteral("txtAttribute"));
    txtAttribute->setReadOnly(true);
    txtAttribute->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    row->addWidget(lblAttribute, 0, 0);
    row->addWidget(txtAttribute, 1, 0);
    const MetadataDialogParts::ValueArea area = MetadataDialogParts::fncBuildValueArea(*this, top);
    lblValue = area.lblValue;
    txtValue = area.txtValue;
    ucDateTime = area.ucDateTime;
    Label1 = area.Label1;
    cmdOK = area.cmdOK;
    cmdCancel = area.cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmExifEditAttribute::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExifEditAttribute::cmdCancel_Click);
    MetadataDialogParts::subCentre(*this, false);
    subSetup();
}

bool frmExifEditAttribute::fncDateMode() const {
    return fncIsIptcDateField(gstrAttributeName) || fncIsExifDateAttribute(gstrAttributeName);
}

void frmExifEditAttribute::subSetup() {
    txtAttribute->setText(gstrAttributeName);
    txtValue->setPlainText(gstrAttributeValue);
    if (!fncDateMode()) {
        txtValue->moveCursor(QTextCursor::End);
        txtValue->show();
        ucDateTime->hide();
        Label1->hide();
        return;
    }
    // Zero stands for no usable date from here on; cmdOK_Click tests the same value to decide
    // whether there is an old day to compare with.
    entryDate_ = 0;
    if (!gstrAttributeValue.isEmpty()) {
        try {
            entryDate_ = fncDateOfText(gstrAttributeValue);
        } catch (const vb::Err&) {
            // A value that is no date is treated as no value.
        }
    }
    if (entryDate_ != 0) {
        // The picker gets the day part alone; the time goes into strTime, and cmdOK_Click joins it
        // to the chosen day again.
        ucDateTime->setDateSelected(vb::toOleDate(vb::oleDatePart(entryDate_)));
        strTime = fncTimeText(entryDate_);
    } else {
        ucDateTime->setDateSelected(vb::toOleDate(QDateTime::currentDateTime()));
        strTime.clear();
    }
    ucDateTime->show();
    Label1->show();
    txtValue->hide();
}

void frmExifEditAttribute::cmdOK_Click() {
    // isHidden reports the explicit hide() from subSetup, whereas isVisible would also depend on
    // the dialog itself being on screen.
    if (!txtValue->isHidden()) {
        const QString text = txtValue->toPlainText().trimmed();
        if (text == gstrAttributeValue) {
            gblnAttributeChanged = 0;
        } else {
            gblnAttributeChanged = -1;
            gstrAttributeValue = text;
        }
    } else if (entryDate_ == 0) {
        // No old date to compare with: the chosen day is new, at the time of confirming.
        gblnAttributeChanged = -1;
        gstrAttributeValue =
            MetadataDialogParts::fncDateValue(*ucDateTime, MetadataDialogParts::fncTimeNow());
    } else if (fncDateText(entryDate_) == fncDateText(ucDateTime->DateSelected())) {
        // The same day was confirmed, so the old text stays exactly as it came and is not
        // rewritten in the picker's format.
        gblnAttributeChanged = 0;
    } else {
        gblnAttributeChanged = -1;
        gstrAttributeValue = MetadataDialogParts::fncDateValue(*ucDateTime, strTime);
    }
    done(QDialog::Accepted);
}

void frmExifEditAttribute::cmdCancel_Click() {
    // Clears a -1 that an earlier edit may have left, which the caller would otherwise take for a
    // new value.
    gblnAttributeChanged = 0;
    done(QDialog::Rejected);
}

// QDialog sends Escape and the window's close button here, so these also reset the flag.
// cmdCancel_Click ends with done(), not reject(), so there is no recursion.
void frmExifEditAttribute::reject() {
    cmdCancel_Click();
}

}  // namespace pixmoor
