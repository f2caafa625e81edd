#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pixmoor {

namespace ui {
class ListItem;
}

// "Add description": edits the album description (sub-item 5, column "Description") of the
// basket row selected in frmMain.lvPages. The main window makes it, puts the row's
// description into txtDescription and shows it modally (exec); subShowDescription does all
// three. Add stores the text without double quotes and "&"; Cancel keeps the description.
class frmAlbumDescription : public QDialog {
    Q_OBJECT
public:
    explicit frmAlbumDescription(QWidget* owner = nullptr);

    // When the basket has rows and one is selected: shows the dialog for that row over
    // `owner`. Errors are ignored.
    static void subShowDescription(QWidget* owner);

    void Form_Load();
    void cmdAdd_Click();
    void cmdCancel_Click();

    QLabel* lblFile = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
};

}  // namespace pixmoor
