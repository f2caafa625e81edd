/*
 * Shows a fixed-size modal box filled from one VersionInfo. The constructor creates the labels at
 * fixed pixel positions and ends with Form_Load, which writes the texts into them, so the labels
 * must exist by then. A QLabel has no click signal, so the box filters the events of the link and
 * the picture and passes left-button releases to their handlers, which both end in opening the web
 * site.
 */
#include "core/forms/frmAbout.h"

#include "core/errors/modWWW.h"
#include "platform/app/AppInfo.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace pixmoor {
namespace {

QFont tahoma(double points, bool bold = false) {
    QFont font("Tahoma");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Works on a copy of the label's own palette, so its other colours stay as they were.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

frmAbout::VersionInfo frmAbout::programVersion() {
    VersionInfo v;
    v.title = app::kTitle;
    v.comments = app::kComments;
    v.major = app::kVersionMajor;
    v.minor = app::kVersionMinor;
    v.revision = app::kVersionRevision;
    v.legalCopyright = app::kCopyright;
    v.legalTrademarks = app::kTrademarks;
    v.companyName = app::kCompany;
    v.fileDescription = app::kDescription;
    v.webSite = app::kWebSite;
    return v;
}

// CustomizeWindowHint switches off the default title-bar buttons, which leaves a title without a
// close button; the box is closed with OK or the Esc key.
frmAbout::frmAbout(const VersionInfo& version, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      version_(version) {
    setModal(true);
    setWindowTitle("About");
    setFont(tahoma(8.25));
    setFixedSize(580, 345);

    lblTitle = new QLabel(this);
    lblTitle->setFont(tahoma(12, true));
    lblTitle->setGeometry(24, 20, 380, 24);
    lblEdition = new QLabel(this);
    lblEdition->setFont(tahoma(12));
    setTextColour(lblEdition, QColor(0xFF, 0, 0));
    lblEdition->setGeometry(24, 46, 380, 24);
    lblVersion = new QLabel(this);
    lblVersion->setFont(tahoma(8.25, true));
    lblVersion->setGeometry(24, 76, 380, 18);
    lblCopyright = new QLabel(this);
    lblCopyright->setWordWrap(true);
    lblCopyright->setGeometry(24, 104, 380, 48);
    lblCopyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTrademark = new QLabel(this);
    lblTrademark->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblTrademark->setWordWrap(true);
    // The right edge is 180 + 380 = 560, the same as that of the OK button at 470 + 90.
    lblTrademark->setGeometry(180, 250, 380, 32);
    lblCompany = new QLabel(this);
    lblCompany->setFont(tahoma(8.25, true));
    lblCompany->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblCompany->setGeometry(180, 284, 380, 18);
    lblDescription = new QLabel(this);
    lblDescription->hide();

    lblQuenlab = new QLabel(this);
    QFont link = tahoma(8.25, true);
    link.setUnderline(true);
    lblQuenlab->setFont(link);
    setTextColour(lblQuenlab, QColor(0, 0, 0xFF));
    lblQuenlab->setCursor(Qt::PointingHandCursor);
    // Only the position is set here; the size follows from the text in Form_Load.
    lblQuenlab->move(24, 170);
    lblQuenlab->installEventFilter(this);

    Image1 = new QLabel(this);
    Image1->setFrameShape(QFrame::Box);
    Image1->setGeometry(24, 196, 52, 52);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdOK->setGeometry(470, 310, 90, 26);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    Form_Load();
}

void frmAbout::Form_Load() {
    // Centres the box on the free area of its screen. With 1920 x 1040 free at the origin the
    // centres are (959, 519) and (289, 172), so the box moves to (670, 347). Without a screen it
    // stays where it is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    lblTitle->setText(version_.title);
    lblEdition->setText(version_.comments);
    lblVersion->setText("Version " + QString::number(version_.major) + "." +
                        QString::number(version_.minor) + "." +
                        QString::number(version_.revision));
    lblCopyright->setText(version_.legalCopyright);
    lblTrademark->setText(version_.legalTrademarks);
    lblCompany->setText(version_.companyName);
    lblDescription->setText(version_.fileDescription);
    lblQuenlab->setText(version_.webSite);
    lblQuenlab->adjustSize();  // sized to its text
    // A build that names no web site shows no link, and the picture opens nothing.
    const bool linked = !version_.webSite.isEmpty();
    lblQuenlab->setVisible(linked);
    Image1->setCursor(linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The picture is the program's icon.
    const QIcon icon = QApplication::windowIcon();
    // 48 pixels leave 2 on each side of the 52-pixel label for its box frame. A null icon leaves
    // the frame empty.
    if (!icon.isNull())
        Image1->setPixmap(icon.pixmap(48, 48));
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblQuenlab)
            lblQuenlab_Click();
        else if (watched == Image1)
            Image1_Click();
    }
    // The event is passed on even after a click was handled, so the label still gets it.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::lblQuenlab_Click() {
    if (!version_.webSite.isEmpty())
        modWWW::subOpenURL(version_.webSite);
}

void frmAbout::Image1_Click() {
    // Sharing the link's handler gives the picture the same test for an empty web site.
    lblQuenlab_Click();
}

void frmAbout::cmdOK_Click() {
    accept();
}

}  // namespace pixmoor
