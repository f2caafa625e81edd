#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pixmoor {

// "JPEG Comment": the text of a JPEG file's comment. The caller puts the current comment into
// txtDescription, shows the dialog modally and reads txtDescription afterwards: "Add" keeps
// the text, "Cancel" (also Escape and the close box) empties it. The form is hidden, never
// unloaded, so the text stays for the caller; one form serves the whole run.
class frmJPEGComment : public QDialog {
    Q_OBJECT
public:
    // The form, made on first use and kept until the program ends.
    static frmJPEGComment& instance();

    void cmdAdd_Click();
    void cmdCancel_Click();

    QLabel* lblFile = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;

private:
    frmJPEGComment();
};

}  // namespace pixmoor
