// Capture through the screen grabber that the session provides (the X server, or the desktop
// portal on Wayland), here a fake one: a shot that comes flows into the capture file and the
// basket, a grab that gives nothing shows the internal-error message once and keeps the
// preview, the basket and the capture folder as they were.
#include "core/settings/SettingsRecords.h"
#include "platform/screen/ScreenGrabber.h"
#include "platform/shell/ShellWindows.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/SideToolWindow.h"
#include "tools/fCaptureRectangle.h"
#include "tools/frmCapture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using namespace pixmoor;

namespace {

// Hands out `shot` (or nothing) for every area asked, and records the areas.
class FakeGrabber : public screen::ScreenGrabber {
public:
    QImage grab(const QRect& area) override {
        areas.push_back(area);
        return shot.isNull() ? QImage() : shot.copy(QRect(QPoint(), area.size()));
    }
    QImage shot;
    std::vector<QRect> areas;
};

class CaptureGrabTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto grabber = std::make_unique<FakeGrabber>();
        grabber_ = grabber.get();
        screen::setGrabber(std::move(grabber));
        gCapture.folderPath = folder_.path();
        gCapture.GenericName = QStringLiteral("Captured");
        gCapture.ScreenType = 1;  // Foreground: grabbed at once
        screen_ = QGuiApplication::primaryScreen()->geometry().size();
        // The preview shows a photo before the capture.
        const QString photo = preview_.file("photo.png");
        QImage(30, 20, QImage::Format_RGB32).save(photo);
        main_.ibMain.LoadFromFile(photo);
        main_.frmMain.show();
    }
    void TearDown() override {
        screen::setGrabber(nullptr);
        frmCapture::Unload();
        fCaptureRectangle::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList captureFiles() const {
        return QDir(folder_.path()).entryList(QDir::Files);
    }

    test::SideToolWindow main_;
    test::ScratchDir folder_;
    test::ScratchDir preview_;
    FakeGrabber* grabber_ = nullptr;
    QSize screen_;
};

TEST_F(CaptureGrabTest, TheGrabbersShotBecomesTheCapture) {
    grabber_->shot = QImage(screen_, QImage::Format_RGB32);
    grabber_->shot.fill(QColor(10, 200, 90));
    frmCapture::Default().cmdCapture_Click();
    ASSERT_EQ(grabber_->areas.size(), 1u);
    EXPECT_EQ(grabber_->areas[0], QRect(QPoint(), screen_));
    ASSERT_EQ(main_.lvPages.listItems().Count(), 1);
    const QImage capture(main_.lvPages.listItems().Item(1)->Tag());
    ASSERT_EQ(capture.size(), screen_);
    const QRgb middle = capture.pixel(screen_.width() / 2, screen_.height() / 2);
    EXPECT_NEAR(qGreen(middle), 200, 8);
    EXPECT_TRUE(main_.prompts.isEmpty());
}

TEST_F(CaptureGrabTest, AGrabThatGivesNothingSkipsTheCaptureWithOneMessage) {
    const QByteArray before = frmMainBaskets().gvarOriginalImage;
    struct Case {
        const char* name;
        void (frmCapture::*capture)();
    };
    const Case cases[] = {{"Whole Screen", &frmCapture::cmdCapture_Click},
                          {"Select Region", &frmCapture::CmdCustom_Click}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_.prompts.clear();
        shell::subSetWindowState(&main_.frmMain, shell::vbNormal);
        (frmCapture::Default().*c.capture)();
        ASSERT_EQ(main_.prompts.size(), 1);
        EXPECT_EQ(main_.prompts[0], "There was an internal error! Please try again!");
        EXPECT_TRUE(main_.reports.isEmpty());
        // Nothing was filed as a capture: the preview keeps the photo.
        EXPECT_EQ(main_.lvPages.listItems().Count(), 0);
        EXPECT_EQ(captureFiles(), QStringList());
        EXPECT_EQ(main_.ibMain.ImageWidth(), 30);
        EXPECT_EQ(frmMainBaskets().gvarOriginalImage, before);
        EXPECT_FALSE(fCaptureRectangle::Loaded()) << "no shot to mark";
        // The main window comes back as after every capture.
        EXPECT_TRUE(main_.frmMain.isVisible());
        EXPECT_EQ(shell::fncWindowState(&main_.frmMain), shell::vbMaximized);
    }
}

}  // namespace
