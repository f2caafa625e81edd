#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace pixmoor {

// What the keyword and category dialogs share: a text box and "Add" that append its text
// to a plain list (untrimmed, duplicates kept), "Delete" that removes the selected entry, and
// OK and Cancel. OK hides the dialog, hands the list on (subApply) and unloads it; Cancel
// unloads it. Tool-window border without control box, font Tahoma 8.25.
class IptcListDialog : public QDialog {
    Q_OBJECT
public:
    QListWidget* list() const { return list_; }

protected:
    IptcListDialog(QWidget* owner, const QString& caption);

    // The rows of the dialog: its caption label (may be nullptr), the add row, the list with
    // Delete, and `extra` (may be nullptr) above the OK and Cancel buttons.
    void subBuild(QLabel* caption, QWidget* extra);

    void subAdd();
    void subDelete();
    void subOK();
    // Hands the list to the main window's update.
    virtual void subApply() = 0;

    void reject() override;

    QLineEdit* txtAdd_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* cmdDel_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace pixmoor
