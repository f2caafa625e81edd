/*
 * Runs a small modal editor for a list of texts. The constructor creates the controls and connects
 * the buttons but places nothing; subBuild then lays them out and fixes the size, so a derived
 * dialog has to call it before showing. Edits change only the list widget until OK passes control
 * to the derived class's subApply.
 */
#include "metadata/IptcListDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pixmoor {

IptcListDialog::IptcListDialog(QWidget* owner, const QString& caption) : QDialog(owner) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(caption);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setModal(true);
    txtAdd_ = new QLineEdit(this);
    txtAdd_->setToolTip(QStringLiteral("A new entry: type it and press Add"));
    cmdAdd_ = new QPushButton(QStringLiteral("Add"), this);
    list_ = new QListWidget(this);
    cmdDel_ = new QPushButton(QStringLiteral("Delete"), this);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // Neither button is the default: Enter in the text box adds nothing by itself.
    for (QPushButton* button : {cmdAdd_, cmdDel_, cmdOK_, cmdCancel_})
        button->setAutoDefault(false);
    connect(cmdAdd_, &QPushButton::clicked, this, &IptcListDialog::subAdd);
    connect(cmdDel_, &QPushButton::clicked, this, &IptcListDialog::subDelete);
    connect(cmdOK_, &QPushButton::clicked, this, &IptcListDialog::subOK);
    connect(cmdCancel_, &QPushButton::clicked, this, &IptcListDialog::reject);
}

// Call it once per dialog: a widget takes only one top-level layout.
void IptcListDialog::subBuild(QLabel* caption, QWidget* extra) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    if (caption)
        layout->addWidget(caption);
    auto* grid = new QGridLayout;
    grid->addWidget(txtAdd_, 0, 0);
    grid->addWidget(cmdAdd_, 0, 1);
    grid->addWidget(list_, 1, 0);
    grid->addWidget(cmdDel_, 1, 1, Qt::AlignTop);
    layout->addLayout(grid);
    if (extra)
        layout->addWidget(extra);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    setFixedSize(300, 260);
}

void IptcListDialog::subAdd() {
    // Only an empty text is refused; a single blank is added as an entry.
    if (txtAdd_->text().isEmpty())
        return;
    list_->addItem(txtAdd_->text());
    txtAdd_->clear();
}

void IptcListDialog::subDelete() {
    const int row = list_->currentRow();
    // The current row is -1 in an empty list, and a current entry need not be selected, so both
    // are tested. takeItem gives up ownership of the item, hence the delete.
    if (row >= 0 && list_->item(row)->isSelected())
        delete list_->takeItem(row);
}

// The dialog is hidden but still alive during subApply, so the list can be read there; done then
// ends the modal loop.
void IptcListDialog::subOK() {
    hide();
    subApply();
    done(QDialog::Accepted);
}

// Escape arrives here as well as Cancel, and subApply is not called.
void IptcListDialog::reject() {
    done(QDialog::Rejected);
}

}  // namespace pixmoor
