/*
 * Builds the error dialog, fills it from the globals of modGlobalErrorHandling and, on Send, packs
 * those globals and the two typed fields into one request URL for modWWW. The globals must be set
 * before the dialog is made, because the constructor copies them into the labels as its last step.
 * The request reads the globals again instead of the labels, so it matches what the user saw only
 * if they have not changed in between. Both buttons end the dialog.
 */
#include "core/errors/frmErrorReport.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modWWW.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

const char* const kApology =
    "We are sorry for the incovenience. We have created an error report that you can send to "
    "us. We will treat this report as confidential and anonymous. To help us diagnose the cause "
    "of this error and improve this software, please describe what you were doing when this "
    "error occurred, and send this report to us.";
const char* const kSendingNote =
    "Sending this report to us will help resolve this bug/issue in upcoming release. It should "
    "take a few seconds to submit this error report online.";
const char* const kThanks =
    "Report send. Thank you very much for your time.\r\n\r\nIf you had provided us with a valid "
    "email address,\r\none of our support staff will attend to this error report,\r\nand you "
    "might get a responce from us";

// The font is copied from the label and only its weight is changed, so the family and size set on
// the dialog are kept.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Error texts can contain angle brackets; plain-text format shows them literally where the label
// might otherwise take them for markup. The text can be selected with the mouse so that the user
// can copy it.
QLabel* value(QWidget* parent, bool darkRed) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (darkRed)
        label->setStyleSheet("color: #C00000;");
    return label;
}

// Encodes one parameter value: "A&B" becomes "A%26B", so a value cannot end its parameter early or
// start another. The encoded bytes are plain ASCII, so the Latin-1 conversion loses nothing.
// Encode values singly, not the finished URL, or its separators would be escaped too.
QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

// The window hints ask for a title bar but no close button, which leaves the dialog's own buttons
// as the visible way out. Child widgets are owned by their Qt parents and need no delete.
frmErrorReport::frmErrorReport(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(" Send Error Report");
    setModal(true);
    setFont(QFont("Tahoma", 8));
    setFixedWidth(470);

    lblHeading = caption(QString(), this);
    auto* label4 = new QLabel(kApology, this);
    label4->setWordWrap(true);

    auto* shape1 = new QFrame(this);
    shape1->setFrameShape(QFrame::Box);
    auto* details = new QGridLayout(shape1);
    lblApplication = value(shape1, false);
    lblTrappingString = value(shape1, true);
    lblLineNumber = value(shape1, true);
    lblRoutine = value(shape1, true);
    lblSystemError = value(shape1, true);
    details->addWidget(caption("Application:", shape1), 0, 0);
    details->addWidget(lblApplication, 0, 1, 1, 3);
    details->addWidget(caption("Trapping String:", shape1), 1, 0);
    details->addWidget(lblTrappingString, 1, 1, 1, 3);
    details->addWidget(caption("Line:", shape1), 2, 0);
    details->addWidget(lblLineNumber, 2, 1);
    details->addWidget(caption("Routine:", shape1), 2, 2);
    details->addWidget(lblRoutine, 2, 3);
    details->addWidget(caption("System error:", shape1), 3, 0);
    details->addWidget(lblSystemError, 3, 1, 1, 3);
    // Line and routine share a row while the other values span columns 1 to 3; the stretch gives
    // the spare width to the routine name, not the short line number.
    details->setColumnStretch(3, 1);

    txtEmail = new QLineEdit(this);
    txtUserDescription = new QPlainTextEdit(this);
    txtUserDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtUserDescription->setFixedHeight(90);

    cmdCancel = new QPushButton("&Cancel", this);
    cmdSend = new QPushButton("&Send", this);
    // Enter in the e-mail field therefore sends the report, while in the description box it starts
    // a new line.
    cmdSend->setDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &frmErrorReport::cmdCancel_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmErrorReport::cmdSend_Click);

    // The closing note stands in white on a dark band, the dialog's picture.
    auto* label3 = new QLabel(kSendingNote, this);
    label3->setWordWrap(true);
    label3->setMargin(8);
    label3->setStyleSheet(
        "color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3b73, "
        "stop:1 #4a6fb5);");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSend);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(label4);
    layout->addWidget(shape1);
    layout->addWidget(
        new QLabel("Your Email address [Optional, but if you want feedback, input one]", this));
    layout->addWidget(txtEmail);
    layout->addWidget(new QLabel("Describe the steps leading to this error: [Optional]", this));
    layout->addWidget(txtUserDescription);
    layout->addLayout(buttons);
    layout->addWidget(label3);
    // The dialog takes the size its layout asks for and the user cannot resize it, so its size
    // follows the label texts, including those set below.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come after all the labels exist, since it writes to them.
    subFillReport();
}

void frmErrorReport::subFillReport() {
    using namespace modGlobalErrorHandling;
    // Uses the name of the running executable without its last suffix: "/opt/viewer.bin" gives
    // "viewer".
    lblHeading->setText(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                        " has encountered a problem");
    lblApplication->setText(gstrMessageTitle + " " + gstrErrorVersion);
    lblLineNumber->setText(QString::number(gintErrorLine));
    lblRoutine->setText(gstrErrorRoutine);
    lblSystemError->setText(gstrErrorText);
    // Shows the copy that the error handler took, not gstrTrappingString itself, which later work
    // on this thread may overwrite.
    lblTrappingString->setText(gstrErrorMessage);
}

QString frmErrorReport::fncBuildRequest() const {
    using namespace modGlobalErrorHandling;
    // The path added below starts with its own slash, so trailing ones are removed first: "host//"
    // becomes "host". An empty server ends the loop at once.
    QString server = gstrReportServer;
    while (server.endsWith(u'/'))
        server.chop(1);
    // Fields left blank are still sent, as parameters with no value. Line breaks in the
    // description travel as "%0A".
    return server + "/email/reportError.asp?" + "ApplicationName=" + encoded(gstrMessageTitle) +
           "&EmailFrom=" + encoded(txtEmail->text().trimmed()) +
           "&ApplicationVersion=" + encoded(gstrErrorVersion) +
           "&RoutineName=" + encoded(gstrErrorRoutine) +
           "&ErrorLineNumber=" + encoded(QString::number(gintErrorLine)) +
           "&StringMessage=" + encoded(gstrErrorMessage) + "&Error=" + encoded(gstrErrorText) +
           "&UserDescription=" + encoded(txtUserDescription->toPlainText());
}

void frmErrorReport::cmdSend_Click() {
    // Sending never reports a failure of its own: whatever happens, the dialog closes.
    try {
        const QString request = fncBuildRequest();
        // The dialog leaves the screen before the request starts, so it does not stand there while
        // sending is under way.
        hide();
        modWWW::fncSendURL(request, kThanks);
    } catch (...) {
        // The exception must stop here, because this slot is called from Qt's event handling,
        // which does not support exceptions passing through it. The accept() below is reached
        // either way.
        qWarning("The error report could not be sent.");
    }
    accept();
}

void frmErrorReport::cmdCancel_Click() {
    reject();
}

}  // namespace pixmoor
