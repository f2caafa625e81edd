// The ripple greeting template.
#include "plugins/greetings/Ripple/frmMain.h"
#include "plugins/greetings/runtime/modMain.h"

#include <QApplication>

// The exit code is Main's result: 1 after a reported run-time error, otherwise 0, even when no
// pack is found.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::greetings::modMain::Main(
        [] { return std::make_unique<pixmoor::greetings::RippleGreeting::frmMain>(); });
}
