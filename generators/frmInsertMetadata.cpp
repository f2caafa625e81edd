/*
 * Fills a check list with the insertable metadata entries and reports which ones are ticked. The
 * constructor builds the controls and connects them before Form_Load fills and lays out the list.
 * OK and Cancel only end the modal run; the caller reads the ticks from the dialog afterwards, so
 * the object must outlive its exec call.
 */
#include "generators/frmInsertMetadata.h"

#include "generators/InsertableMetadataTags.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace pixmoor {
namespace {

constexpr int kPickerMinWidth = 200;
constexpr int kPickerMinHeight = 300;

}  // namespace

frmInsertMetadata::frmInsertMetadata(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Insertable metadata tags");
    setFont(QFont("Tahoma", 8));
    setModal(true);
    setSizeGripEnabled(true);

    chkSelectAll = new QCheckBox("Select All", this);
    chkSelectAll->move(8, 8);
    chkSelectAll->adjustSize();
    lstMetadata = new QListWidget(this);
    picOK = new QWidget(this);
    cmdCancel = new QPushButton("Cancel", picOK);
    cmdOK = new QPushButton("OK", picOK);
    cmdOK->setDefault(true);
    cmdCancel->setGeometry(0, 4, 75, 23);
    // The second button ends at 81 + 75 = 156, which leaves 8 of the strip's 164 pixels as the
    // right margin.
    cmdOK->setGeometry(81, 4, 75, 23);
    // The strip's bottom 8 pixels lie below the form's edge (see Form_Resize).
    picOK->resize(164, 39);

    connect(chkSelectAll, &QCheckBox::clicked, this, &frmInsertMetadata::chkSelectAll_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmInsertMetadata::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInsertMetadata::cmdCancel_Click);

    resize(320, 420);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

void frmInsertMetadata::Form_Load() {
    subFillTagList();
    Form_Resize();
}

void frmInsertMetadata::subFillTagList() {
    for (const QString& entry : InsertableMetadataTags::fncEntries()) {
        auto* item = new QListWidgetItem(entry, lstMetadata);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so the flag alone would
        // not be enough.
        item->setCheckState(Qt::Unchecked);
    }
}

void frmInsertMetadata::chkSelectAll_Click() {
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lstMetadata->count(); ++i)
        lstMetadata->item(i)->setCheckState(state);
}

void frmInsertMetadata::cmdOK_Click() {
    done(QDialog::Accepted);
}

void frmInsertMetadata::cmdCancel_Click() {
    // Ending the run does not leave this method: the ticks are cleared before exec returns to the
    // caller.
    done(QDialog::Rejected);
    for (int i = 0; i < lstMetadata->count(); ++i)
        lstMetadata->item(i)->setCheckState(Qt::Unchecked);
}

// Escape and closing the window arrive here, so they clear the ticks just as the button does.
void frmInsertMetadata::reject() {
    cmdCancel_Click();
}

QStringList frmInsertMetadata::fncSelectedEntries() const {
    QStringList entries;
    for (int i = 0; i < lstMetadata->count(); ++i)
        if (lstMetadata->item(i)->checkState() == Qt::Checked)
            entries << lstMetadata->item(i)->text();
    return entries;
}

void frmInsertMetadata::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmInsertMetadata::Form_Resize() {
    if (resizing_)
        return;
    // The resize below can raise a resize event that calls this method again; the flag makes that
    // inner call return at once.
    resizing_ = true;
    if (width() < kPickerMinWidth || height() < kPickerMinHeight)
        resize(std::max(width(), kPickerMinWidth), std::max(height(), kPickerMinHeight));
    const int top = chkSelectAll->y() + chkSelectAll->height();
    lstMetadata->setGeometry(8, top, std::max(0, width() - 16),
                             std::max(0, height() - picOK->height() - 16));
    // At a height of 420 the 39-pixel strip starts at 389 and ends at 428, so its unused bottom
    // lies outside while the buttons stay visible.
    picOK->move(width() - picOK->width(), height() - picOK->height() + 8);
    resizing_ = false;
}

}  // namespace pixmoor
