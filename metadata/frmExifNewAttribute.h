#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pixmoor {

class ucDateTimePicker;

namespace ui {
class ListView;
}

// "Add New Attribute": one user-editable EXIF attribute that the EXIF list does not hold yet
// (no row keyed by its name), with a text value or, for the date attributes, a day of the date
// picker and the time of day. OK sets modMetadata's gstrAttributeName, gstrAttributeValue and
// gblnAttributeChanged = -1; Cancel sets gblnAttributeChanged = 0. Shown modally (exec).
class frmExifNewAttribute : public QDialog {
    Q_OBJECT
public:
    // The form loaded (Form_Load runs subSetup) over the EXIF list of the metadata pane.
    explicit frmExifNewAttribute(const ui::ListView& exifList, QWidget* owner = nullptr);

    void subSetup();
    void cmbAttribute_Click();
    void txtValue_Change();
    void ucDateTime_DateChanged();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblAttribute = nullptr;
    QComboBox* cmbAttribute = nullptr;
    QLabel* lblValue = nullptr;
    QPlainTextEdit* txtValue = nullptr;
    ucDateTimePicker* ucDateTime = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The time of day of the new date value ("h:mm:ss AM/PM"), "" until the day changes.
    QString strTime;

protected:
    void reject() override;

private:
    const ui::ListView& exifList_;
};

}  // namespace pixmoor
