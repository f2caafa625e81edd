#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace pixmoor {

// "Insertable metadata tags": the 65 metadata entries of a web album, each with a check box.
// The album dialog shows it modally (exec) and then reads which entries are ticked; OK keeps
// the ticks, Cancel clears them. Made afresh for each use, so nothing starts ticked.
class frmInsertMetadata : public QDialog {
    Q_OBJECT
public:
    explicit frmInsertMetadata(QWidget* owner = nullptr);

    void Form_Load();
    void subFillTagList();
    void chkSelectAll_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_Resize();

    // The ticked entries, in list order.
    QStringList fncSelectedEntries() const;

    QCheckBox* chkSelectAll = nullptr;
    QListWidget* lstMetadata = nullptr;
    QWidget* picOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    bool resizing_ = false;
};

}  // namespace pixmoor
