// Window states without a window manager (the offscreen platform has none): a minimised
// window stays off the screen until it is shown in another state.
#include "platform/shell/ShellWindows.h"

#include <gtest/gtest.h>
#include <QWidget>

using namespace pixmoor::shell;

TEST(ShellWindowsTest, WithoutAWindowManagerAMinimisedWindowStaysOffTheScreen) {
    ASSERT_FALSE(fncWindowManagerRunning());
    EXPECT_FALSE(fncShowDesktop());

    QWidget main;
    main.show();
    QWidget other;
    other.show();
    subMinimizeAllWindows();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(fncWindowState(&main), vbMinimized);

    // Shown while minimised: still off the screen, until it is maximised.
    subShowWindow(&main);
    EXPECT_FALSE(main.isVisible());
    subSetWindowState(&main, vbMaximized);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(fncWindowState(&main), vbMaximized);

    // A hidden window only takes the state; it shows when it is shown.
    subHideWindow(&other);
    subSetWindowState(&other, vbMaximized);
    EXPECT_FALSE(other.isVisible());
    subSetWindowState(&other, vbMinimized);
    subShowWindow(&other);
    EXPECT_FALSE(other.isVisible());
    subSetWindowState(&other, vbNormal);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(fncWindowState(&other), vbNormal);
}
