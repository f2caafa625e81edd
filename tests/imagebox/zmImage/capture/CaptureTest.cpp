// Capturing the screen and windows into the image control, on a real X display.
#include "imagebox/zmImage/TzmImage.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace pixmoor::imagebox;
using pixmoor::gdi::HandleRegistry;

namespace {

// A top-level window filled with one colour, shown at `geometry` and painted.
class SolidWindow : public QWidget {
public:
    SolidWindow(const QRect& geometry, const QColor& colour) {
        setWindowFlag(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setGeometry(geometry);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        QTest::qWait(200);
    }
};

bool HasDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

TEST(CaptureTest, CaptureScreenGivesAScreenSizedImage) {
    if (!HasDisplay())
        GTEST_SKIP() << "needs an X display";
    TzmImage c;
    c.CaptureScreen();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_TRUE(c.ImageLoaded());
    EXPECT_EQ(c.ImageWidth(), screen.width());
    EXPECT_EQ(c.ImageHeight(), screen.height());
    EXPECT_EQ(c.ColorFormat(), cf24bit);
    EXPECT_TRUE(c.ReleaseBMPHandle());
    EXPECT_EQ(c.LastFileName(), QString());
}

TEST(CaptureTest, CaptureWindowTakesTheVisiblePartOfTheWindow) {
    if (!HasDisplay())
        GTEST_SKIP() << "needs an X display";
    const QColor colour(30, 160, 90);
    SolidWindow window(QRect(-100, 60, 200, 80), colour);
    const int before = HandleRegistry::objectCount();

    TzmImage c;
    c.CaptureWindow(HandleRegistry::windowHandle(&window));
    ASSERT_TRUE(c.ImageLoaded());
    EXPECT_EQ(c.ImageWidth(), 100);
    EXPECT_EQ(c.ImageHeight(), 80);
    for (const QPoint p : {QPoint(0, 0), QPoint(99, 79), QPoint(50, 40)})
        EXPECT_EQ(c.Bitmap()->PixelColor(p.x(), p.y()), RGBColor(30, 160, 90))
            << p.x() << "," << p.y();
    // The captured bitmap was deleted once copied.
    EXPECT_EQ(HandleRegistry::objectCount(), before);

    // A window wholly off the screen, or no window: nothing changes.
    window.move(-500, 60);
    QTest::qWait(100);
    c.CaptureWindow(HandleRegistry::windowHandle(&window));
    c.CaptureWindow(0x7FFFFF00);
    EXPECT_EQ(c.ImageWidth(), 100);

    // With no image, a capture that gives nothing leaves the control empty.
    TzmImage empty;
    empty.CaptureWindow(HandleRegistry::windowHandle(&window));
    EXPECT_FALSE(empty.ImageLoaded());
}
