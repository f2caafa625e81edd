#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pixmoor {

// The error-report dialog: shows the last error of modGlobalErrorHandling and sends a report
// to the report server when the user asks for it.
class frmErrorReport : public QDialog {
    Q_OBJECT
public:
    explicit frmErrorReport(QWidget* owner = nullptr);

    // Copies the error globals into the labels (done when the dialog is made).
    void subFillReport();

    // The report request for the current globals and the typed e-mail and description.
    QString fncBuildRequest() const;

    void cmdSend_Click();
    void cmdCancel_Click();

    QLabel* lblHeading;
    QLabel* lblApplication;
    QLabel* lblTrappingString;
    QLabel* lblLineNumber;
    QLabel* lblRoutine;
    QLabel* lblSystemError;
    QLineEdit* txtEmail;
    QPlainTextEdit* txtUserDescription;
    QPushButton* cmdCancel;
    QPushButton* cmdSend;
};

}  // namespace pixmoor
