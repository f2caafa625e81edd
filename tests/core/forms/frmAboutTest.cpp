/*
 * Fills the About box from version records and checks its labels, then clicks its link and picture
 * to see which addresses it asks the desktop to open. A catcher registered as the desktop's
 * handler for a URL scheme records those requests, so no browser starts. The clicks are mouse
 * events sent straight to the widgets, which works even for a box that is never shown.
 */
#include "core/forms/frmAbout.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

using namespace pixmoor;

namespace {

// Receives the addresses the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, so the method must remain a slot called "open" and
    // the class needs its meta-object. From here on, https addresses arrive in this object instead
    // of a browser.
    UrlCatcher() { QDesktopServices::setUrlHandler("https", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

void click(QWidget* target) {
    // A point just inside the top left corner, so that the release still falls within the widget
    // and counts as a click.
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

}  // namespace

TEST(frmAbout, ShowsTheVersionInformationAndOpensTheSiteFromLinkAndPicture) {
    frmAbout::VersionInfo v;
    v.title = "Tarvik Pixmoor";
    v.comments = "Professional Edition";
    v.major = 3;
    v.minor = 1;
    v.revision = 600;
    v.legalCopyright = "Copyright (C) Korrin Imaging";
    v.legalTrademarks = "A trademark";
    v.companyName = "Korrin Imaging";
    v.fileDescription = "Batch processor";
    v.webSite = "https://www.korrin-imaging.invalid/";
    frmAbout box(v);
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.lblTitle->text(), "Tarvik Pixmoor");
    EXPECT_EQ(box.lblEdition->text(), "Professional Edition");
    EXPECT_EQ(box.lblVersion->text(), "Version 3.1.600");
    EXPECT_EQ(box.lblCopyright->text(), "Copyright (C) Korrin Imaging");
    EXPECT_EQ(box.lblTrademark->text(), "A trademark");
    EXPECT_EQ(box.lblCompany->text(), "Korrin Imaging");
    // The record does carry a description, yet its label has to stay hidden.
    EXPECT_TRUE(box.lblDescription->isHidden());
    EXPECT_EQ(box.lblQuenlab->text(), v.webSite);
    // The box has not been shown, so isVisible would be false for every child; isHidden tells
    // whether this label itself was hidden.
    EXPECT_FALSE(box.lblQuenlab->isHidden());

    UrlCatcher catcher;
    click(box.lblQuenlab);
    click(box.Image1);
    EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl(v.webSite), QUrl(v.webSite)}));

    v.comments.clear();
    frmAbout plain(v);
    EXPECT_TRUE(plain.lblEdition->text().isEmpty());
}

// A build that names no web site hides the link; the picture, the program's icon, then opens
// nothing.
TEST(frmAbout, WithoutAWebSiteTheLinkIsHiddenAndThePictureOpensNothing) {
    QPixmap square(48, 48);
    square.fill(Qt::darkGreen);
    const QIcon saved = QApplication::windowIcon();
    // The icon has to be in place before the box is built, and the saved one is put back at the
    // end because it belongs to the whole application.
    QApplication::setWindowIcon(QIcon(square));
    frmAbout::VersionInfo v;
    v.title = "Tarvik Pixmoor";
    frmAbout box(v);
    box.show();
    EXPECT_FALSE(box.lblQuenlab->isVisible());
    EXPECT_TRUE(box.Image1->isVisible());
    ASSERT_FALSE(box.Image1->pixmap().isNull());
    EXPECT_EQ(box.Image1->pixmap().toImage().pixelColor(24, 24), QColor(Qt::darkGreen));
    UrlCatcher catcher;
    // The catcher covers only https by itself. Taking the file scheme too also records an empty
    // address that was opened as a local path.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    click(box.Image1);
    box.lblQuenlab_Click();
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(catcher.opened.isEmpty());
    QApplication::setWindowIcon(saved);
}

TEST(frmAbout, ProgramVersionIsThisBuildsOwn) {
    const frmAbout::VersionInfo v = frmAbout::programVersion();
    EXPECT_FALSE(v.title.isEmpty());
    // The web site is a build option; when one is given it is a web address.
    EXPECT_TRUE(v.webSite.isEmpty() || v.webSite.startsWith("https://")) << v.webSite.toStdString();
    frmAbout box;
    EXPECT_TRUE(box.lblVersion->text().startsWith(
        QString("Version %1.%2.").arg(v.major).arg(v.minor)));
}

#include "frmAboutTest.moc"
