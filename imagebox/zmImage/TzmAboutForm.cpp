/*
 * Builds a small modal dialog with three labels and an OK button stacked in one column, and runs
 * it from a static call. The button is connected to accept, which ends the exec loop started in
 * Execute.
 */
#include "imagebox/zmImage/TzmAboutForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pixmoor::imagebox {

// The widgets are created with the dialog as parent, so Qt deletes them with it and the raw member
// pointers need no cleanup.
TzmAboutForm::TzmAboutForm(QWidget* parent)
    : QDialog(parent),
      lblName(new QLabel(QStringLiteral("Zimbrel ImageBox"), this)),
      lblVersion(
          new QLabel(QStringLiteral("Version ") + QString::fromLatin1(QNZMLIB_VERSION), this)),
      lblLicence(new QLabel(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("TzmAboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    lblName->setObjectName(QStringLiteral("lblName"));
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblLicence->setObjectName(QStringLiteral("lblLicence"));
    lblLicence->setWordWrap(true);
    lblLicence->setText(QStringLiteral(
        "The imaging control of Pixmoor (libqnzmlib), distributed under the same terms as the "
        "program. It reads and writes images with libjpeg-turbo (IJG and BSD licences), libpng "
        "(libpng licence), libtiff (libtiff licence) and giflib (MIT licence), and draws with "
        "Qt (GNU LGPL v3)."));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // The default button also reacts to the Enter key.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(lblName), static_cast<QWidget*>(lblVersion),
                       static_cast<QWidget*>(lblLicence)})
        layout->addWidget(w);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    // Only the width is fixed; the word-wrapped licence text determines how much height is needed.
    setFixedWidth(360);
}

// Blocks until the dialog closes. The form lives on the stack, so it and its child widgets are
// gone on return.
void TzmAboutForm::Execute(QWidget* parent) {
    TzmAboutForm form(parent);
    form.exec();
}

}  // namespace pixmoor::imagebox
