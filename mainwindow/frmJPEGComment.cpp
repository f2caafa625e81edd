/*
 * Builds a modal tool dialog around one text box and ends it in one of two ways: accepting leaves
 * the text as typed, cancelling empties it first. Escape and the close box reach the overridden
 * reject(), which passes them to the Cancel handler, so both routes clear the text. The caller
 * reads the text box after the dialog has closed, which works because the form is hidden and not
 * destroyed.
 */
#include "mainwindow/frmJPEGComment.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace pixmoor {

frmJPEGComment& frmJPEGComment::instance() {
    // The pointer is never deleted, so no widget destructor runs during static destruction, when
    // the application object may be gone.
    static frmJPEGComment* form = new frmJPEGComment();
    return *form;
}

frmJPEGComment::frmJPEGComment()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmJPEGComment"));
    setWindowTitle(QStringLiteral("JPEG Comment"));
    setModal(true);
    lblFile = new QLabel(QStringLiteral("Description of your candidate image"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons instead of typing a tab character into the comment.
    txtDescription->setTabChangesFocus(true);
    cmdAdd = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdAdd, &QPushButton::clicked, this, &frmJPEGComment::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJPEGComment::cmdCancel_Click);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblFile, 0, 0, 1, 3);
    layout->addWidget(txtDescription, 1, 0, 1, 3);
    layout->addWidget(cmdAdd, 2, 1);
    layout->addWidget(cmdCancel, 2, 2);
    layout->setColumnStretch(0, 1);
    resize(360, 200);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmJPEGComment::cmdAdd_Click() {
    accept();
}

void frmJPEGComment::cmdCancel_Click() {
    txtDescription->clear();
    // The base class must be named here: a plain reject() would call the override, which calls
    // this method again without end.
    QDialog::reject();
}

// Escape and the close box leave as Cancel does.
void frmJPEGComment::reject() {
    cmdCancel_Click();
}

}  // namespace pixmoor
