// Runs GoogleTest inside a QApplication so that widget, clipboard and event-loop code can be
// tested. Without a real display the offscreen platform is used.
#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    const bool wantsDisplay = qEnvironmentVariableIsSet("PIXMOOR_TEST_DISPLAY") &&
                              qEnvironmentVariableIsSet("DISPLAY");
    if (!wantsDisplay && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
