// The Help menu's manual, found where the program keeps its data and opened in the browser as a
// file address (a clear message when it is missing), and the program's icon in its windows and
// in the About box.
#include "core/forms/frmAbout.h"
#include "platform/app/ProgramFolder.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QUrl>

namespace pixmoor::test {

class ManualBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

class HelpMenuTest : public MainWindowTest {
protected:
    void TearDown() override {
        app::setProgramFolder(savedFolder_);
        MainWindowTest::TearDown();
    }
    // Starts the program as if it lay in `folder`, opens "Help Manual" and closes it; the
    // addresses the browser was asked to open.
    QList<QUrl> openManualFrom(const QString& folder) {
        QDir().mkpath(folder);
        savedFolder_ = app::setProgramFolder(folder);
        auto window = start();
        ManualBrowser browser;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
        window->mnuAbout.at(5)->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        close(window);
        return browser.urls;
    }
    void writePage(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        writeAll(path, "<!DOCTYPE html><title>Help</title>");
    }

    QString savedFolder_;
};

TEST_F(HelpMenuTest, TheManualBesideTheProgramOpensAsAFileAddress) {
    const QString page = dir_.file("build/help/index.html");
    writePage(page);
    EXPECT_EQ(openManualFrom(dir_.file("build")), QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

// Installed, the program lies in bin/ and its data in share/pixmoor/ of the same prefix.
TEST_F(HelpMenuTest, AnInstalledProgramOpensTheManualOfItsPrefix) {
    const QString page = dir_.file("prefix/share/pixmoor/help/index.html");
    writePage(page);
    EXPECT_EQ(openManualFrom(dir_.file("prefix/bin")), QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(HelpMenuTest, AMissingManualIsToldWithThePlaceItBelongsIn) {
    QDir().mkpath(dir_.file("prefix/share/pixmoor"));
    EXPECT_TRUE(openManualFrom(dir_.file("prefix/bin")).isEmpty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("The Help manual could not be found.")) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(dir_.file("prefix/share/pixmoor/help/index.html")))
        << messages_[0].toStdString();
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(HelpMenuTest, TheWindowsAndTheAboutBoxShowTheProgramsIcon) {
    auto window = start();
    const QIcon icon = QApplication::windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32},
                                                   {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey());
    frmAbout box;
    ASSERT_FALSE(box.Image1->pixmap().isNull());
    EXPECT_EQ(box.Image1->pixmap().toImage(), icon.pixmap(48, 48).toImage());
    close(window);
}

}  // namespace
}  // namespace pixmoor::test

#include "HelpMenuTest.moc"
