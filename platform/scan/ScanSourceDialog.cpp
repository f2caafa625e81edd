// The device selection dialog.
#include "platform/scan/ScanSourceDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pixmoor::scan {

ScanSourceDialog::ScanSourceDialog(const QStringList& sources, int current, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Select Source"));
    list_->addItems(sources);
    // A current index outside the list, such as -1 for none, falls back to the first row, so a
    // list with entries opens with one selected.
    if (current >= 0 && current < sources.size())
        list_->setCurrentRow(current);
    else if (!sources.isEmpty())
        list_->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
    // An empty list leaves nothing to select, and only Cancel stays usable.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!sources.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

int ScanSourceDialog::selectedIndex() const {
    return list_->currentRow();
}

// Blocks in exec(), whose nested event loop keeps handling other events, so a caller must expect
// that its own state may have changed on return.
int ScanSourceDialog::choose(const QStringList& sources, int current, const QString& title) {
    ScanSourceDialog dialog(sources, current, QApplication::activeWindow());
    // An empty title keeps the plain one from the constructor.
    if (!title.isEmpty())
        dialog.setWindowTitle(title + QStringLiteral(" - Select Source"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedIndex();
}

}  // namespace pixmoor::scan
