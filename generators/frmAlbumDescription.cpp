/*
 * Lets the user edit the text kept in sub-item 5 of the basket's selected row. subShowDescription
 * finds the row, fills the text box and runs the dialog modally, while the constructor names the
 * row in the label through Form_Load. No row pointer is kept: opening, labelling and Add each call
 * descriptionRow again, so all three depend on the selection staying put, which the modal dialog
 * helps to ensure. Add cleans the text and writes it back, whereas Cancel, Escape and closing the
 * window leave the row untouched.
 */
#include "generators/frmAlbumDescription.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "generators/AlbumResources.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

constexpr int kDescriptionColumn = 5;
constexpr std::int16_t kDoubleQuote = 34;

// The basket row the dialog describes: the selected row of a basket that has rows.
ui::ListItemPtr descriptionRow() {
    // A missing list and an empty one both give a null row, which the callers take as nothing to
    // describe.
    ui::ListView* pages = frmMainBaskets().lvPages;
    if (!pages || pages->listItems().Count() == 0)
        return nullptr;
    return pages->SelectedItem();
}

}  // namespace

frmAlbumDescription::frmAlbumDescription(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Add description");
    setFont(QFont("Tahoma", 8));
    setModal(true);

    lblFile = new QLabel("Description of your candidate image", this);
    lblFile->setAttribute(Qt::WA_TranslucentBackground);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* note = new QLabel(
        "Note: Don't use double quote (\") in the description if you plan to save the image basket", this);
    note->setWordWrap(true);
    note->setAttribute(Qt::WA_TranslucentBackground);
    cmdAdd = new QPushButton("Add", this);
    cmdAdd->setDefault(true);
    cmdAdd->setAutoDefault(true);
    cmdCancel = new QPushButton("Cancel", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(txtDescription, 1);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The size is fixed before the move because rect() supplies the half width and half height
    // that centre the dialog on its owner.
    setFixedSize(360, 240);
    if (owner)
        move(owner->geometry().center() - rect().center());

    // Zeroing the code drops a typed double quote. Pasted text does not come in as single key
    // presses, so cmdAdd_Click strips quotes again.
    ui::onKeyPress(txtDescription, [](std::int16_t& keyAscii) {
        if (keyAscii == kDoubleQuote)
            keyAscii = 0;
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmAlbumDescription::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAlbumDescription::cmdCancel_Click);
    Form_Load();
}

void frmAlbumDescription::subShowDescription(QWidget* owner) {
    try {
        const ui::ListItemPtr row = descriptionRow();
        if (!row)
            return;
        // The constructor fills only the label, so the stored description has to be set here
        // before exec.
        frmAlbumDescription dialog(owner);
        dialog.txtDescription->setPlainText(row->SubItems(kDescriptionColumn));
        dialog.exec();
    } catch (...) {
        // Nothing to report: the description stays as it was.
    }
}

void frmAlbumDescription::Form_Load() {
    if (const ui::ListItemPtr row = descriptionRow())
        lblFile->setText(QStringLiteral("Description of the image - '") + row->Text() + QLatin1Char('\''));
}

void frmAlbumDescription::cmdAdd_Click() {
    hide();
    QString text = txtDescription->toPlainText();
    // Both characters are removed, not replaced: Tom & "Jo" is stored as Tom, two spaces, Jo.
    text.remove(QLatin1Char('"'));
    text.remove(QLatin1Char('&'));
    try {
        if (const ui::ListItemPtr row = descriptionRow())
            row->setSubItems(kDescriptionColumn, text);
    } catch (...) {
        // A basket without the description column keeps nothing.
    }
    done(QDialog::Accepted);
}

void frmAlbumDescription::cmdCancel_Click() {
    done(QDialog::Rejected);
}

// Ends through done(), which does not call reject() again, so there is no recursion.
void frmAlbumDescription::reject() {
    cmdCancel_Click();
}

// The picture is loaded at the first paint and then shared by later dialogs. The labels have
// translucent backgrounds so that it shows through them.
void frmAlbumDescription::paintEvent(QPaintEvent* event) {
    // The background picture: the blue cell gradient stretched over the form.
    static const QImage background = AlbumResources::fncPicture(QStringLiteral("BLUE_CELL.GIF"));
    QPainter painter(this);
    if (!background.isNull())
        painter.drawImage(rect(), background);
    QDialog::paintEvent(event);
}

}  // namespace pixmoor
