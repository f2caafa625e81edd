#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pixmoor {

class ucDateTimePicker;

// " Edit Attribute": the value of one EXIF attribute or IPTC field, as free text or, for the
// EXIF date attributes and the IPTC date fields, as a day in the date picker that keeps the
// time of day of the old value. Input and result travel through modMetadata's exchange
// globals: the caller sets gstrAttributeName and gstrAttributeValue, shows the dialog modally
// (exec) and reads gblnAttributeChanged (-1: a new value is in gstrAttributeValue).
class frmExifEditAttribute : public QDialog {
    Q_OBJECT
public:
    // The form loaded (Form_Load runs subSetup), centred on its owner.
    explicit frmExifEditAttribute(QWidget* owner = nullptr);

    void subSetup();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblAttribute = nullptr;
    QLineEdit* txtAttribute = nullptr;
    QLabel* lblValue = nullptr;
    QPlainTextEdit* txtValue = nullptr;
    ucDateTimePicker* ucDateTime = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The time of day kept from the entry value ("h:mm:ss AM/PM"), "" when it had none.
    QString strTime;

protected:
    void reject() override;

private:
    bool fncDateMode() const;

    // The entry value as a date, 0 when it was empty or no date.
    double entryDate_ = 0;
};

}  // namespace pixmoor
